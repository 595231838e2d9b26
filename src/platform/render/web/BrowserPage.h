#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace Platform {

// What the game needs of the page it runs in: its storage, its frames, its size and its vibration. The
// saves live in the browser's storage (IndexedDB) mounted as a folder: MountSaves reads it back before
// the game starts, Flush writes the folder back after each save. Frames come from the browser's
// animation frames; the page keeps running (its code answers events) after the program's main returns.
class BrowserPage {
public:
    // Mounts the browser's storage at `folder`, loads what it holds, then calls `ready` (from a later
    // turn of the page's event loop). A storage that cannot be read is logged, and the game starts on an
    // empty folder.
    static void MountSaves(const std::string& folder, std::function<void()> ready);
    // Starts writing the mounted folders back to the browser's storage (in the background of the page).
    static void Flush();
    // Calls `frame` once per animation frame until it returns false.
    static void RunFrames(std::function<bool()> frame);
    // The page's inner size in CSS pixels.
    static glm::ivec2 ViewportSize();
    // A vibration of this many milliseconds where the browser can vibrate; nothing elsewhere.
    static void Vibrate(int milliseconds);
};

} // namespace Platform

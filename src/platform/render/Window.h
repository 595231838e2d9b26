#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"

struct SDL_Window;

namespace Platform {

struct WindowSettings {
    std::string title; // given by the program
    int width = 1280;  // in window points; the drawable may be larger on high-DPI screens
    int height = 720;
    bool vsync = true;
    // Frames per second Present() holds to when vsync is off or refused; 0 leaves the loop unpaced.
    int frameCap = 60;
    // The top left corner in desktop points; unset, or off every display, centres the window.
    std::optional<glm::ivec2> position;
    // Covers the whole display (the desktop's own mode, so nothing switches modes).
    bool fullScreen = false;
    // A gamepad mapping database (SDL's controller database text) read besides the built-in mappings,
    // when the file is there; empty reads none.
    std::filesystem::path gamepadMappings;
};

// The game's one window with its OpenGL 3.3 core context, current on the creating thread. Events come
// out as InputEvents in drawable pixels. The phone's lifecycle notices may arrive on another thread;
// they are caught as flags and handed out by the next PollEvents. Gamepads are opened as they connect
// (those connected at the start arrive as connecting first) and closed as they go.
class Window {
public:
    // Throws Error with the window system's reason when the window or the context cannot be made.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The folder of the running program as the window system finds it (needs no window); empty when it
    // cannot tell.
    static std::filesystem::path ExecutableFolder();

    glm::ivec2 DrawableSize() const;
    bool FullScreen() const { return m_FullScreen; }
    // False, and a log line with the window system's reason, when the change is refused.
    bool SetFullScreen(bool on);
    // Where the window lies when it is not full screen, in desktop points: while full screen, where it
    // was before.
    glm::ivec2 WindowedPosition() const;
    glm::ivec2 WindowedSize() const;
    bool VsyncActive() const { return m_VsyncActive; }

    // Appends the events that arrived since the last call; the caller clears the list.
    void PollEvents(std::vector<InputEvent>& out);
    // Shows the frame just drawn, then waits until the driver has finished the frame before it, so at
    // most two frames are in flight (a software driver otherwise queues every frame the loop outruns it
    // by, and its memory grows without end); then waits out the frame cap when vsync does not pace.
    void Present();
    // How long the last Present waited for the display (the swap, when vsync paces it) or for the frame
    // cap: time the frame was not working, which a frame-time measure leaves out.
    double LastPaceMilliseconds() const { return m_LastPaceMilliseconds; }

    // Called by the event filter, on whatever thread delivers the notice.
    void NoteWillEnterBackground() { m_WillEnterBackground.store(true); }
    void NoteTerminating() { m_Terminating.store(true); }

private:
    glm::vec2 PointsToPixels() const;
    // Fills in a gamepad event; false drops the event (a pad this window never opened, a button or axis
    // the game does not read).
    bool TranslatePad(const void* sdlEvent, InputEvent& input);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_VsyncActive = false;
    bool m_FullScreen = false;
    glm::ivec2 m_WindowedPosition{0};
    glm::ivec2 m_WindowedSize{0};
    int m_FrameCap = 0;
    std::uint64_t m_LastPresent = 0;
    double m_LastPaceMilliseconds = 0.0;
    // One fence per frame in flight (GLsync handles), the oldest waited on before another is queued.
    static constexpr std::size_t FramesInFlight = 2;
    std::array<void*, FramesInFlight> m_FrameFences{};
    std::size_t m_NextFence = 0;
    // The open gamepads (SDL_GameController handles).
    std::vector<void*> m_Pads;
    std::atomic<bool> m_WillEnterBackground{false};
    std::atomic<bool> m_Terminating{false};
};

} // namespace Platform

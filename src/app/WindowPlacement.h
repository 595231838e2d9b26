#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

// Where the player left the game's window: its position and size when not full screen, and whether it was
// full screen, kept in Settings.json beside the game's own settings, so the next start opens it the same
// way. A value out of range is the settings' default, as for every setting.
struct WindowPlacement {
    std::optional<glm::ivec2> position;
    glm::ivec2 size{1280, 720};
    bool fullScreen = false;

    // None when no size was stored yet. Names the data folder as the session will (the game's name, the
    // --data-dir override), since the window opens before the session is made.
    static std::optional<WindowPlacement> Load(std::string_view application,
                                               const std::optional<std::filesystem::path>& dataDir);
    // A failed write is logged: the game's progress does not hang on where its window was.
    void Store() const;
};

/*
 * Carries the window's geometry between runs as five integer settings. Load points the data folder
 * at the right place, then rebuilds a placement from the keys it finds; Store writes the same keys
 * back, so the names and the 0-or-1 full-screen coding must match in both.
 */
#include "app/WindowPlacement.h"

#include <array>
#include <string>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Settings.h"

namespace {

// The coordinates of the desktop reach this far from its origin either way.
constexpr int Farthest = 1 << 16;
constexpr int Smallest = 64;
constexpr int Largest = 8192;

} // namespace

std::optional<WindowPlacement> WindowPlacement::Load(std::string_view application,
                                                     const std::optional<std::filesystem::path>& dataDir) {
    using Platform::Settings;
    // The folder is chosen before the first key is looked up, because the settings are read from
    // there.
    Platform::DataFolder::SetApplication(std::string(application), std::string(application));
    if (dataDir)
        Platform::DataFolder::SetOverride(*dataDir);
    if (!Settings::HasKey("WindowWidth") || !Settings::HasKey("WindowHeight"))
        return std::nullopt;
    WindowPlacement placement;
    // Each side is checked by itself: a stored width of 40 is under Smallest and becomes 1280,
    // while a height of 900 beside it stays.
    placement.size = {Settings::GetInt("WindowWidth", 1280, Smallest, Largest),
                      Settings::GetInt("WindowHeight", 720, Smallest, Largest)};
    // One coordinate without the other leaves the position empty.
    if (Settings::HasKey("WindowX") && Settings::HasKey("WindowY"))
        placement.position = glm::ivec2(Settings::GetInt("WindowX", 0, -Farthest, Farthest),
                                        Settings::GetInt("WindowY", 0, -Farthest, Farthest));
    placement.fullScreen = Settings::GetInt("WindowFullScreen", 0, 0, 1) == 1;
    return placement;
}

void WindowPlacement::Store() const {
    const glm::ivec2 at = position.value_or(glm::ivec2(0));
    const std::array<Platform::Settings::Value, 5> values = {{{"WindowX", at.x},
                                                              {"WindowY", at.y},
                                                              {"WindowWidth", size.x},
                                                              {"WindowHeight", size.y},
                                                              {"WindowFullScreen", fullScreen ? 1 : 0}}};
    try {
        // An error ends the loop, so the values after the failing one are not set.
        for (const Platform::Settings::Value& value : values)
            Platform::Settings::SetInt(value.key, value.value);
    } catch (const Platform::Error& error) {
        Platform::Debug::LogWarningf("The window's place is not kept: {}", error.what());
    }
}

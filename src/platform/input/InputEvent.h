#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace Platform {

// The few keys the game and its debug tools listen to; everything else arrives as Unknown.
enum class Key : std::uint8_t {
    Unknown,
    Escape,
    Back, // the phone's back button
    Enter,
    Space,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    B, // the bag
    O, // the settings
    F12,
    FullScreen, // F11 or Alt+Enter
};

enum class PointerKind : std::uint8_t { Mouse, Touch };

// One input or window event, independent of the window system. Pointer positions are in drawable
// pixels with the origin at the top left, the same space as the 2D overlay.
struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        CloseRequested,
        Resized,
        Minimized,
        Restored,
        FocusLost,
        FocusGained,
        WillEnterBackground,
        Terminating,
    };

    Type type = Type::PointerMove;
    PointerKind pointerKind = PointerKind::Mouse;
    // The mouse button (0 left, 1 middle, 2 right) or the touch finger; ids of the two kinds never meet.
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Unknown;
    bool repeat = false;
    // The new drawable size in pixels, for Resized.
    glm::ivec2 size{0};
};

} // namespace Platform

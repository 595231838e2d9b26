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

// A gamepad's buttons by their place on the pad (A the bottom face button, B the right one), whatever
// the pad prints on them; the rest arrive as Unknown.
enum class PadButton : std::uint8_t {
    Unknown,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};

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
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadStick, // the left stick moved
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
    // The gamepad of a Pad event: an id that stays its own while it is connected.
    std::int32_t pad = 0;
    PadButton padButton = PadButton::Unknown;
    // The left stick's deflection, each axis -1 to 1, x to the right and y up, as the pad reports it
    // (no dead zone).
    glm::vec2 stick{0.0f};
};

} // namespace Platform

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"

// Timed inputs for a headless run, one a line, in the order they happen:
//   <seconds> tap <x> <y>         a finger press and release at a screen point (pixels, y down)
//   <seconds> click <name>        a click on the shown element of that name ("TrailItem3/BuyButton")
//   <seconds> background          a tap in the open middle of the screen
//   <seconds> key <name>          a key press (Escape, Back, Enter, Space, Left, Right, Up, Down, W, A, S, D)
//   <seconds> joystick <x> <y>    the joystick "Joystick" held at these axes (each -1 to 1; 0 0 lets go)
//   <seconds> gamepad attach      a software gamepad connects to the window (gamepad lines need one)
//   <seconds> gamepad detach      it disconnects
//   <seconds> gamepad press <b>   its button pressed, released a frame later (A, B, X, Y, Back, Start,
//                                 LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight)
//   <seconds> gamepad stick <x> <y>  its left stick held there (each -1 to 1, y up; 0 0 lets go)
// Blank lines and text after '#' are ignored. Times are game seconds, never decreasing; an input at
// time t is fed before the first frame that ends at or after t.
class InputScript {
public:
    enum class Kind { Tap, Click, Background, Key, Joystick, Gamepad };

    struct Entry {
        double time = 0.0;
        Kind kind = Kind::Tap;
        glm::vec2 value{0.0f};
        std::string name;
        Platform::Key key = Platform::Key::Unknown;
        Platform::PadButton padButton = Platform::PadButton::Unknown; // for a gamepad press
        int line = 0;
    };

    // Throws an error naming the source, the line and the problem. Takes time linear in the text.
    static InputScript Parse(std::string_view text, std::string_view sourceName);
    // Reads the file as the saves are read, through the file layer: a regular file of at most its read
    // limit (1 MiB), taken without waiting on a pipe or a device; anything else is an error naming it.
    static InputScript Load(const std::filesystem::path& file);
    static Platform::Key KeyFromName(std::string_view name);
    static Platform::PadButton PadButtonFromName(std::string_view name);
    // The script's name of a gamepad button; empty for Unknown.
    static std::string_view PadButtonName(Platform::PadButton button);

    const std::vector<Entry>& Entries() const { return m_Entries; }
    const std::string& SourceName() const { return m_SourceName; }

private:
    std::vector<Entry> m_Entries;
    std::string m_SourceName;
};

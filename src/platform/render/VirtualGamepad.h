#pragma once

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"

namespace Platform {

// A gamepad made of software that the window system takes for a connected one: it arrives at the
// window as any pad does, through the same mappings and events, so tests and scripted runs play with a
// pad on a machine that has none. Connected while it lives; needs a Window (which starts the gamepads).
class VirtualGamepad {
public:
    // Throws Error with the window system's reason when the pad cannot be attached.
    VirtualGamepad();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Takes effect when the window next polls its events.
    void SetButton(PadButton button, bool down);
    // Each axis -1 to 1, x to the right and y up.
    void SetStick(glm::vec2 axes);

private:
    void* m_Joystick = nullptr; // the SDL_Joystick opened on it, through which its state is set
};

} // namespace Platform

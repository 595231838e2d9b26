#pragma once

#include "platform/world/Engine.h"

namespace Platform {
class OnScreenJoystick;
}

namespace MyGame {

// The race's on-screen joystick "Joystick" on a canvas of its own: an invisible area over the lower part
// of the screen, where a press anywhere makes the stick appear under the thumb (or the mouse) and a drag
// steers it. The stick is a translucent base ring with a white knob, both far above the 48 dp touch
// minimum at the 1280x720 reference. The canvas lies below the race HUD (sort order SortOrder), so the HUD's
// buttons take their presses first; the arrows and WASD steer the same axes in the window.
//
// Wiring: call Build once while building the competition scene; the steering component reads the axes
// by name. Keep the stick switched off (SetInteractable(false)) until steering is allowed: it then reads
// (0, 0), hides, and ignores presses.
class ArenaJoystick {
public:
    static constexpr int SortOrder = -10;
    // The area covers the screen's full width and this fraction of its height, from the bottom.
    static constexpr float AreaHeight = 0.6f;
    // Canvas units at the reference resolution: base and knob diameters, and the drag that pushes fully.
    static constexpr float BaseSize = 220.0f;
    static constexpr float KnobSize = 110.0f;
    static constexpr float Range = 80.0f;

    static Platform::OnScreenJoystick& Build(Platform::Engine& engine);
};

} // namespace MyGame

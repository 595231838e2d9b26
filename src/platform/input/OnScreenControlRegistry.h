#pragma once

#include <string_view>
#include <vector>

#include "platform/world/EngineService.h"

namespace Platform {

class OnScreenAction;
class OnScreenJoystick;

// The engine's list of the on-screen controls that its scenes hold, in the order they woke. Controls
// enter when they wake and leave when they go; OnScreenControls answers the game's queries from here.
// Lookups compare names over a handful of controls and allocate nothing.
class OnScreenControlRegistry : public EngineService {
public:
    OnScreenControlRegistry();

    // An active control of the name first, else one that is at least not on its way out; null if none.
    OnScreenAction* FindAction(std::string_view name) const;
    OnScreenJoystick* FindJoystick(std::string_view name) const;

    void Add(OnScreenAction& action);
    void Remove(const OnScreenAction& action);
    void Add(OnScreenJoystick& joystick);
    void Remove(const OnScreenJoystick& joystick);

    // Controls keep their own per-frame state; the list has nothing to step.
    void FrameStep(float) override {}

private:
    std::vector<OnScreenAction*> m_Actions;
    std::vector<OnScreenJoystick*> m_Joysticks;
};

} // namespace Platform

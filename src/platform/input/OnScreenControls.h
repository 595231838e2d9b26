#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/base/ActionList.h"

namespace Platform {

class OnScreenAction;
class OnScreenJoystick;

// The on-screen controls of the loaded scenes, found by name. Game code reads them here rather than
// holding the elements: an action ("Background") reports its clicks, a joystick ("Joystick") its two
// axes. When two controls share a name, the one that is active wins. Asking for a name that no control
// carries is an error, so a misspelt name fails at once. The controls are listed by the running engine
// (Engine::Controls()), so they go with it.
class OnScreenControls {
public:
    static OnScreenAction* FindAction(std::string_view name);
    static OnScreenJoystick* FindJoystick(std::string_view name);
    static OnScreenAction& Action(std::string_view name);
    static OnScreenJoystick& Joystick(std::string_view name);

    // Whether the action took a click that belongs to the current frame (see OnScreenAction).
    static bool WasClickedThisFrame(std::string_view name);
    // Runs the listener at every click of the action, when the click happens.
    static void Subscribe(std::string_view name, ActionList::Action listener);
    // The joystick's axes: x to the right, y up the screen, each in [-1, 1].
    static glm::vec2 Axes(std::string_view name);

private:
    friend class OnScreenAction;
    friend class OnScreenJoystick;

    static void Register(OnScreenAction& action);
    static void Unregister(const OnScreenAction& action);
    static void Register(OnScreenJoystick& joystick);
    static void Unregister(const OnScreenJoystick& joystick);
};

} // namespace Platform

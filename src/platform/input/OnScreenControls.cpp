/*
 * Static front for the running engine's control registry, with no state of its own. Game queries
 * go through Action or Joystick, which turn a failed lookup into an error, while the Find
 * functions pass the null on. Controls use the private Register and Unregister to enter and leave
 * the list.
 */
#include "platform/input/OnScreenControls.h"

#include <string>

#include "platform/base/Error.h"
#include "platform/input/OnScreenAction.h"
#include "platform/input/OnScreenControlRegistry.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/world/Engine.h"

namespace Platform {

// The name is looked up afresh at each call, so a control that wakes, goes or is disabled affects
// the next query.
OnScreenAction* OnScreenControls::FindAction(std::string_view name) {
    return Engine::Current().Controls().FindAction(name);
}

OnScreenJoystick* OnScreenControls::FindJoystick(std::string_view name) {
    return Engine::Current().Controls().FindJoystick(name);
}

OnScreenAction& OnScreenControls::Action(std::string_view name) {
    OnScreenAction* action = FindAction(name);
    if (!action)
        throw Error("No on-screen action is named '" + std::string(name) + "'");
    return *action;
}

OnScreenJoystick& OnScreenControls::Joystick(std::string_view name) {
    OnScreenJoystick* joystick = FindJoystick(name);
    if (!joystick)
        throw Error("No on-screen joystick is named '" + std::string(name) + "'");
    return *joystick;
}

bool OnScreenControls::WasClickedThisFrame(std::string_view name) {
    return Action(name).WasClickedThisFrame();
}

// The listener joins the one action found now; another control that later answers to the same name
// does not inherit it.
void OnScreenControls::Subscribe(std::string_view name, ActionList::Action listener) {
    Action(name).OnClick().AddListener(std::move(listener));
}

glm::vec2 OnScreenControls::Axes(std::string_view name) {
    return Joystick(name).Axes();
}

void OnScreenControls::Register(OnScreenAction& action) {
    Engine::Current().Controls().Add(action);
}

// This reaches the engine that is current at the time of the call, so the control must leave under
// the same engine it registered with.
void OnScreenControls::Unregister(const OnScreenAction& action) {
    Engine::Current().Controls().Remove(action);
}

void OnScreenControls::Register(OnScreenJoystick& joystick) {
    Engine::Current().Controls().Add(joystick);
}

void OnScreenControls::Unregister(const OnScreenJoystick& joystick) {
    Engine::Current().Controls().Remove(joystick);
}

} // namespace Platform

#include "platform/input/OnScreenControls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/world/GameObject.h"
#include "platform/input/OnScreenAction.h"
#include "platform/input/OnScreenJoystick.h"

namespace Platform {

namespace {

std::vector<OnScreenAction*>& Actions() {
    static std::vector<OnScreenAction*> actions;
    return actions;
}

std::vector<OnScreenJoystick*>& Joysticks() {
    static std::vector<OnScreenJoystick*> joysticks;
    return joysticks;
}

// An active control of the name first, else one that is at least not on its way out.
template <typename T> T* FindNamed(const std::vector<T*>& controls, std::string_view name) {
    T* fallback = nullptr;
    for (T* control : controls) {
        if (control->ControlName() != name || control->GetGameObject().IsDestroying())
            continue;
        if (control->IsActiveAndEnabled())
            return control;
        if (!fallback)
            fallback = control;
    }
    return fallback;
}

template <typename T> void Remove(std::vector<T*>& controls, const T* control) {
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

} // namespace

OnScreenAction* OnScreenControls::FindAction(std::string_view name) {
    return FindNamed(Actions(), name);
}

OnScreenJoystick* OnScreenControls::FindJoystick(std::string_view name) {
    return FindNamed(Joysticks(), name);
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

void OnScreenControls::Subscribe(std::string_view name, ActionList::Action listener) {
    Action(name).OnClick().AddListener(std::move(listener));
}

glm::vec2 OnScreenControls::Axes(std::string_view name) {
    return Joystick(name).Axes();
}

void OnScreenControls::Register(OnScreenAction& action) {
    Actions().push_back(&action);
}

void OnScreenControls::Unregister(const OnScreenAction& action) {
    Remove(Actions(), &action);
}

void OnScreenControls::Register(OnScreenJoystick& joystick) {
    Joysticks().push_back(&joystick);
}

void OnScreenControls::Unregister(const OnScreenJoystick& joystick) {
    Remove(Joysticks(), &joystick);
}

} // namespace Platform

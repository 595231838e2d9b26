/*
 * Holds plain pointers to the on-screen controls and answers lookups by name with a linear search.
 * The engine creates the registry on first request and keeps it in its service slot. It does not
 * own the controls, so each must be removed before it is destroyed.
 */
#include "platform/input/OnScreenControlRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/input/OnScreenAction.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

// Returns the first active match in waking order. An inactive match is only remembered, so with
// two of one name, the first disabled and the second active, the second is returned.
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

// Closes the gap while keeping the others in order, which decides ties in FindNamed. A control
// that is not listed changes nothing.
template <typename T> void Erase(std::vector<T*>& controls, const T* control) {
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

} // namespace

// The engine's accessor lives with the service, whose wing sits above the engine's.
OnScreenControlRegistry& Engine::Controls() {
    std::unique_ptr<EngineService>& service = m_Services[ControlSlot];
    if (!service)
        service = std::make_unique<OnScreenControlRegistry>();
    // The cast is unchecked, so nothing but this registry may be stored in ControlSlot.
    return static_cast<OnScreenControlRegistry&>(*service);
}

OnScreenControlRegistry::OnScreenControlRegistry() {
    m_Actions.reserve(16);
    m_Joysticks.reserve(16);
}

OnScreenAction* OnScreenControlRegistry::FindAction(std::string_view name) const {
    return FindNamed(m_Actions, name);
}

OnScreenJoystick* OnScreenControlRegistry::FindJoystick(std::string_view name) const {
    return FindNamed(m_Joysticks, name);
}

void OnScreenControlRegistry::Add(OnScreenAction& action) {
    m_Actions.push_back(&action);
}

void OnScreenControlRegistry::Remove(const OnScreenAction& action) {
    Erase(m_Actions, &action);
}

void OnScreenControlRegistry::Add(OnScreenJoystick& joystick) {
    m_Joysticks.push_back(&joystick);
}

void OnScreenControlRegistry::Remove(const OnScreenJoystick& joystick) {
    Erase(m_Joysticks, &joystick);
}

} // namespace Platform

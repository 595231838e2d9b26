#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

void Button::SetInteractable(bool interactable) {
    m_Interactable = interactable;
    if (!interactable)
        m_Pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableInHierarchy(GetTransform());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    m_TargetGraphic = graphic;
    m_TargetChosen = true;
    ApplyTint();
}

void Button::SetColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled) {
    m_NormalColor = normal;
    m_PressedColor = pressed;
    m_DisabledColor = disabled;
    ApplyTint();
}

glm::vec4 Button::CurrentTint() const {
    if (!IsInteractable())
        return m_DisabledColor;
    return m_Pressed ? m_PressedColor : m_NormalColor;
}

void Button::OnEnable() {
    // The owner may have set the state while the parent was coming on and this button was still off,
    // when the state read as disabled.
    ChooseDefaultTarget(false);
    ApplyTint();
}

void Button::Start() {
    ChooseDefaultTarget(true);
    ApplyTint();
}

void Button::ChooseDefaultTarget(bool final) {
    if (m_TargetChosen)
        return;
    m_TargetGraphic = GetGameObject().GetComponent<Graphic>();
    m_TargetChosen = final || m_TargetGraphic;
}

void Button::OnDisable() {
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEvent&) {
    m_Pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    m_OnClick.Invoke();
}

void Button::ApplyTint() {
    // Only drawing reads the tint: a run nobody draws leaves it as it stands.
    if (!GetGameObject().GetEngine().Presenting())
        return;
    if (Graphic* graphic = m_TargetGraphic.Get())
        graphic->SetStateTint(CurrentTint());
}

} // namespace Platform

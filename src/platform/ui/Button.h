#pragma once

#include <utility>

#include <glm/vec4.hpp>

#include "platform/base/ActionList.h"
#include "platform/base/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

// A clickable element. It is interactable when its own switch is on and every canvas group up the tree
// lets it be; only then do presses and clicks count. A click runs the click listeners. The target
// graphic (by default the graphic on the button's own object) is tinted for the button's state:
// normal, pressed, or disabled. The tint follows every change at once, also while the button comes on
// with its parent and before its first step: a window may draw a frame between a click and the next step.
// In a run nobody draws (Engine::Presenting) the tint, which only drawing reads, is not kept, and the
// button leaves the update pass.
class Button : public PointerHandler {
public:
    Button() {
        MarkKind(ComponentKind::Button);
        UpdateOnlyWhenDrawn();
    }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const override;
    bool IsPressed() const { return m_Pressed; }

    ActionList& OnClick() { return m_OnClick; }
    void AddListener(ActionList::Action action) { m_OnClick.AddListener(std::move(action)); }
    // Runs the click listeners as a click would, whatever the state.
    void Click() { m_OnClick.Invoke(); }

    Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    glm::vec4 NormalColor() const { return m_NormalColor; }
    glm::vec4 PressedColor() const { return m_PressedColor; }
    glm::vec4 DisabledColor() const { return m_DisabledColor; }
    void SetColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled);
    // The tint that the current state gives the target graphic.
    glm::vec4 CurrentTint() const;

protected:
    void OnEnable() override;
    void Start() override;
    // Canvas groups change without telling the button: follow them every frame.
    void Update(float) override { ApplyTint(); }
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    // Takes the graphic on the button's own object when none was set; a graphic added after the button
    // is still found at Start.
    void ChooseDefaultTarget(bool final);
    void ApplyTint();

    bool m_Interactable = true;
    bool m_Pressed = false;
    ActionList m_OnClick;
    Ref<Graphic> m_TargetGraphic;
    bool m_TargetChosen = false;
    glm::vec4 m_NormalColor{1.0f};
    glm::vec4 m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

template <> inline constexpr ComponentKind ComponentKindOf<Button> = ComponentKind::Button;

} // namespace Platform

#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/base/Object.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class RectTransform;

// A named on-screen joystick with two axes, x to the right and y up the screen, each in [-1, 1]. A drag
// that starts in its area steers it: the stick's centre is where the finger went down, and moving
// MovementRange canvas units away pushes it fully (the pair is held inside the unit circle). Releasing
// the drag centres it. Outside a drag the axes are whatever SetAxes last gave (the keyboard sets them);
// a drag in progress wins over them. Only the first pointer that went down in the area steers.
//
// It floats: the area is usually a large invisible image (the lower part of the screen), and the visible
// stick, a base and a knob given by SetVisuals, appears centred where the finger lands, the knob following
// the axes, and hides again on release (a run nobody draws, Engine::Presenting, shows and hides them
// without placing them). The enable switch (SetInteractable) lets game code hold the stick
// at rest, for example while a countdown runs: switched off it reads (0, 0) whatever the finger or the
// keys do, shows nothing, and swallows presses on its area.
class OnScreenJoystick : public PointerHandler {
public:
    ~OnScreenJoystick() override;

    const std::string& ControlName() const;
    void SetControlName(std::string name) { m_ControlName = std::move(name); }
    float MovementRange() const { return m_MovementRange; }
    // A range must be positive and finite.
    void SetMovementRange(float range);

    glm::vec2 Axes() const;
    // Each axis is clamped to [-1, 1]; values that are not numbers are refused.
    void SetAxes(glm::vec2 axes);
    bool IsDragging() const { return m_Dragging; }

    // The enable switch, on by default. Switching it off lets go of a drag in progress.
    bool IsInteractable() const override { return m_Interactable; }
    void SetInteractable(bool interactable);

    // The floating look: elements of the area (children of its object) shown only during a drag, the base
    // centred where the drag began and the knob at the base's centre plus the axes times MovementRange.
    // Either may be null; both are hidden at once.
    void SetVisuals(RectTransform* base, RectTransform* knob);

    // The axes that held steering keys give: each direction pushes fully, and a diagonal is held inside
    // the unit circle like a drag; opposite keys cancel.
    static glm::vec2 AxesForKeys(bool left, bool right, bool up, bool down);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void EndDrag();
    void PlaceVisuals();

    std::string m_ControlName;
    float m_MovementRange = 100.0f;
    glm::vec2 m_DirectAxes{0.0f};
    glm::vec2 m_DragAxes{0.0f};
    glm::vec2 m_DragOrigin{0.0f};
    int m_DragPointer = 0;
    bool m_Dragging = false;
    bool m_Registered = false;
    bool m_Interactable = true;
    Ref<RectTransform> m_Base;
    Ref<RectTransform> m_Knob;
};

} // namespace Platform

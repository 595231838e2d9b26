#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/ui/PointerHandler.h"

namespace Platform {

// A named on-screen joystick with two axes, x to the right and y up the screen, each in [-1, 1]. A drag
// that starts in its area steers it: the stick's centre is where the finger went down, and moving
// MovementRange canvas units away pushes it fully (the pair is held inside the unit circle). Releasing
// the drag centres it. Outside a drag the axes are whatever SetAxes last gave (the keyboard sets them);
// a drag in progress wins over them. Only the first pointer that went down in the area steers.
class OnScreenJoystick : public PointerHandler {
public:
    ~OnScreenJoystick() override;

    const std::string& ControlName() const;
    void SetControlName(std::string name) { m_ControlName = std::move(name); }
    float MovementRange() const { return m_MovementRange; }
    // A range must be positive and finite.
    void SetMovementRange(float range);

    glm::vec2 Axes() const { return m_Dragging ? m_DragAxes : m_DirectAxes; }
    // Each axis is clamped to [-1, 1]; values that are not numbers are refused.
    void SetAxes(glm::vec2 axes);
    bool IsDragging() const { return m_Dragging; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    std::string m_ControlName;
    float m_MovementRange = 100.0f;
    glm::vec2 m_DirectAxes{0.0f};
    glm::vec2 m_DragAxes{0.0f};
    glm::vec2 m_DragOrigin{0.0f};
    int m_DragPointer = 0;
    bool m_Dragging = false;
    bool m_Registered = false;
};

} // namespace Platform

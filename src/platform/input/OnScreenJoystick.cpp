/*
 * Turns one pointer's drag into a pair of axes and keeps the floating visuals in step. A press
 * records the pointer and the centre, drags by that pointer update the axes, and release,
 * disabling or switching off all end in EndDrag. Drag axes and directly set axes are stored apart,
 * and Axes picks between them at each read. PlaceVisuals runs after each change of the drag state,
 * so the visuals follow from the fields alone.
 */
#include "platform/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/input/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

OnScreenJoystick::~OnScreenJoystick() {
    // Awake can throw before registering, so only a stick that reached the list is taken off it.
    if (m_Registered)
        OnScreenControls::Unregister(*this);
}

const std::string& OnScreenJoystick::ControlName() const {
    return m_ControlName.empty() ? Name() : m_ControlName;
}

void OnScreenJoystick::SetMovementRange(float range) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // range is a divisor in OnPointerDrag, so zero must not get in.
    if (!(range > 0.0f && std::isfinite(range)))
        throw Error("Joystick '" + ControlName() + "' cannot have the movement range " +
                    std::to_string(range));
    m_MovementRange = range;
}

glm::vec2 OnScreenJoystick::Axes() const {
    if (!m_Interactable)
        return glm::vec2(0.0f);
    return m_Dragging ? m_DragAxes : m_DirectAxes;
}

// The direct axes are kept while the stick is off, so they are read again as soon as it is
// switched back on.
void OnScreenJoystick::SetInteractable(bool interactable) {
    m_Interactable = interactable;
    if (!interactable)
        EndDrag();
}

void OnScreenJoystick::SetVisuals(RectTransform* base, RectTransform* knob) {
    m_Base = Ref<RectTransform>(base);
    m_Knob = Ref<RectTransform>(knob);
    PlaceVisuals();
}

glm::vec2 OnScreenJoystick::AxesForKeys(bool left, bool right, bool up, bool down) {
    const glm::vec2 axes(static_cast<float>(right) - static_cast<float>(left),
                         static_cast<float>(up) - static_cast<float>(down));
    // Right and up together give (1, 1) of length 1.41, scaled to about (0.71, 0.71). No keys give
    // length 0, which skips the division.
    const float length = glm::length(axes);
    return length > 1.0f ? axes / length : axes;
}

void OnScreenJoystick::SetAxes(glm::vec2 axes) {
    if (std::isnan(axes.x) || std::isnan(axes.y))
        throw Error("Joystick '" + ControlName() + "' cannot take axes that are not numbers");
    // Infinite values end up at -1 or 1. Unlike a drag, the pair is held to the square, so (1, 1)
    // stays as it is.
    m_DirectAxes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void OnScreenJoystick::Awake() {
    // The pointer handlers use this rectangle without checking it, so its absence has to stop the
    // stick here.
    if (!GetTransform().As<RectTransform>())
        throw Error("Joystick '" + ControlName() +
                    "' needs a layout rectangle: create its object with CreateUIObject");
    OnScreenControls::Register(*this);
    m_Registered = true;
}

// A stick disabled in mid-drag would otherwise stay deflected if the release never reached it.
void OnScreenJoystick::OnDisable() {
    EndDrag();
}

void OnScreenJoystick::EndDrag() {
    m_Dragging = false;
    m_DragAxes = glm::vec2(0.0f);
    PlaceVisuals();
}

// The visuals are children of the area, so a point in the area's frame is their local position. Where
// they sit is only seen: a run nobody draws shows and hides them without placing them.
void OnScreenJoystick::PlaceVisuals() {
    const bool place = m_Dragging && GetGameObject().GetEngine().Presenting();
    if (RectTransform* base = m_Base.Get()) {
        base->GetGameObject().SetActive(m_Dragging);
        if (place)
            base->SetLocalPosition(glm::vec3(m_DragOrigin, 0.0f));
    }
    if (RectTransform* knob = m_Knob.Get()) {
        knob->GetGameObject().SetActive(m_Dragging);
        if (place)
            knob->SetLocalPosition(glm::vec3(m_DragOrigin + m_DragAxes * m_MovementRange, 0.0f));
    }
}

void OnScreenJoystick::OnPointerDown(const PointerEvent& event) {
    // A second finger must not move the centre or take over the drag.
    if (m_Dragging || !m_Interactable)
        return;
    const std::optional<glm::vec2> local =
        GetTransform().As<RectTransform>()->ScreenPointToLocalPoint(event.position);
    if (!local)
        return;
    m_Dragging = true;
    m_DragPointer = event.pointerId;
    m_DragOrigin = *local;
    m_DragAxes = glm::vec2(0.0f);
    PlaceVisuals();
}

void OnScreenJoystick::OnPointerDrag(const PointerEvent& event) {
    if (!m_Dragging || event.pointerId != m_DragPointer)
        return;
    const std::optional<glm::vec2> local =
        GetTransform().As<RectTransform>()->ScreenPointToLocalPoint(event.position);
    // A point that cannot be mapped into the area leaves the last axes in force.
    if (!local)
        return;
    // With a range of 100, an offset of (30, 40) gives (0.3, 0.4); (300, 400) gives (3, 4) of
    // length 5, cut back to (0.6, 0.8).
    glm::vec2 axes = (*local - m_DragOrigin) / m_MovementRange;
    const float length = glm::length(axes);
    if (length > 1.0f)
        axes /= length;
    m_DragAxes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
    PlaceVisuals();
}

void OnScreenJoystick::OnPointerUp(const PointerEvent& event) {
    if (!m_Dragging || event.pointerId != m_DragPointer)
        return;
    EndDrag();
}

} // namespace Platform

#pragma once

#include <glm/vec4.hpp>

#include "platform/world/Component.h"

namespace Platform {

class RectTransform;

// What the user interface draws on an element: a colour, a tint that a button applies for its state,
// and whether the element takes pointer hits. The drawn colour is Color × StateTint, its alpha then
// multiplied by the canvas groups up the tree.
class Graphic : public Component {
public:
    glm::vec4 Color() const { return m_Color; }
    void SetColor(glm::vec4 color) { m_Color = color; }
    glm::vec4 StateTint() const { return m_StateTint; }
    void SetStateTint(glm::vec4 tint) { m_StateTint = tint; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target);

    // The element's layout rectangle; throws when the object was made without one.
    RectTransform& GetRectTransform() const;

protected:
    explicit Graphic(bool raycastTarget) : m_RaycastTarget(raycastTarget) {
        MarkKind(ComponentKind::Graphic);
    }
    void Awake() override;

private:
    glm::vec4 m_Color{1.0f};
    glm::vec4 m_StateTint{1.0f};
    bool m_RaycastTarget;
};

template <> inline constexpr ComponentKind ComponentKindOf<Graphic> = ComponentKind::Graphic;

} // namespace Platform

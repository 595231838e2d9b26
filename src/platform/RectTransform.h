#pragma once

#include <glm/vec2.hpp>

#include "platform/Transform.h"

namespace Platform {

// The layout rectangle of a user-interface element: anchors (fractions of the parent rectangle), a pivot
// (fraction of its own size), the anchored position of the pivot relative to the anchor point, and a
// size added to the anchors' span.
class RectTransform : public Transform {
public:
    glm::vec2 AnchorMin() const { return m_AnchorMin; }
    glm::vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
        m_AnchorMin = anchorMin;
        m_AnchorMax = anchorMax;
    }
    glm::vec2 Pivot() const { return m_Pivot; }
    void SetPivot(glm::vec2 pivot) { m_Pivot = pivot; }
    glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { m_AnchoredPosition = position; }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(glm::vec2 size) { m_SizeDelta = size; }

    RectTransform* AsRect() override { return this; }

private:
    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f};
};

} // namespace Platform

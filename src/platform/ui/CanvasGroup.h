#pragma once

#include "platform/world/Component.h"

namespace Platform {

// Opacity and input switches for an element and everything under it. Groups nest: the effective alpha
// is the product of every enabled group up the tree, an element is interactable only if every group up
// the tree is, and it takes pointer hits only if every group up the tree blocks raycasts.
class CanvasGroup : public Component {
public:
    CanvasGroup() { MarkKind(ComponentKind::CanvasGroup); }
    float Alpha() const { return m_Alpha; }
    // Clamped to [0, 1]; a value that is not a number is refused.
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);

    // The combined state of every enabled group from the element up to its root.
    static float EffectiveAlpha(const Transform& element);
    static bool InteractableInHierarchy(const Transform& element);
    static bool BlocksRaycastsInHierarchy(const Transform& element);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

template <> inline constexpr ComponentKind ComponentKindOf<CanvasGroup> = ComponentKind::CanvasGroup;

} // namespace Platform

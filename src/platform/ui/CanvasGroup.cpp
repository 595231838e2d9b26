/*
 * Combines the group switches along the path from an element to its root. Each query walks the
 * parents afresh and keeps nothing, so a changed switch, a disabled group or a moved element
 * counts at the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

// A disabled group is treated as if it were absent, so the walks pass over it and carry on
// upwards.
const CanvasGroup* EnabledGroup(const Transform& t) {
    const CanvasGroup* group = t.GetGameObject().GetComponent<CanvasGroup>();
    return group && group->Enabled() ? group : nullptr;
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) {
    // Checked before the clamp, whose comparisons are all false for NaN and would not bring it
    // into range.
    if (std::isnan(alpha))
        throw Error("Canvas group '" + Name() + "' cannot take an alpha that is not a number");
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    m_BlocksRaycasts = blocks;
    NoteInterfaceChange();
}

float CanvasGroup::EffectiveAlpha(const Transform& element) {
    float alpha = 1.0f;
    // The element's own group counts too: 0.5 here under a parent group of 0.5 gives 0.25. With no
    // enabled group the result stays 1.
    for (const Transform* t = &element; t; t = t->Parent())
        if (const CanvasGroup* group = EnabledGroup(*t))
            alpha *= group->m_Alpha;
    return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const Transform& element) {
    for (const Transform* t = &element; t; t = t->Parent())
        if (const CanvasGroup* group = EnabledGroup(*t); group && !group->m_Interactable)
            return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const Transform& element) {
    for (const Transform* t = &element; t; t = t->Parent())
        if (const CanvasGroup* group = EnabledGroup(*t); group && !group->m_BlocksRaycasts)
            return false;
    return true;
}

} // namespace Platform

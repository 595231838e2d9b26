/*
 * Ties a graphic to its layout rectangle and reports changes of its hit switch.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/Error.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/GameObject.h"

namespace Platform {

RectTransform& Graphic::GetRectTransform() const {
    RectTransform* rect = GetTransform().As<RectTransform>();
    if (!rect)
        throw Error("The graphic on '" + Name() +
                    "' needs a layout rectangle: create its object with CreateUIObject");
    return *rect;
}

void Graphic::SetRaycastTarget(bool target) {
    m_RaycastTarget = target;
    NoteInterfaceChange();
    // RectTransform::HoldsHitTargets reads this switch and keeps its answer per hit tree stamp, so
    // a change has to be noted.
    NoteHitTreeChange();
}

void Graphic::Awake() {
    // Called only for its throw when the rectangle is missing.
    GetRectTransform();
}

} // namespace Platform

/*
 * Gives a graphic its layout rectangle and refuses objects that have none.
 */
#include "platform/Graphic.h"

#include "platform/Error.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Platform {

RectTransform& Graphic::GetRectTransform() const {
    RectTransform* rect = GetTransform().AsRect();
    if (!rect)
        throw Error("The graphic on '" + Name() +
                    "' needs a layout rectangle: create its object with CreateUIObject");
    return *rect;
}

void Graphic::Awake() {
    // Called just for its throw, so a wrongly built object fails on waking.
    GetRectTransform();
}

} // namespace Platform

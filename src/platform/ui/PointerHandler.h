#pragma once

#include "platform/ui/PointerEvent.h"
#include "platform/world/Component.h"

namespace Platform {

class UIInput;

// An element that answers pointers. UIInput sends a press to the handler nearest above the element hit
// (itself included); moves of that pointer then go to the same handler until it is released, and a
// release over the same handler while it is still interactable is a click.
class PointerHandler : public Component {
public:
    PointerHandler() { MarkKind(ComponentKind::PointerHandler); }
    // Whether a press may start here now; a handler that is not interactable still takes the hit, so
    // what lies beneath it gets nothing.
    virtual bool IsInteractable() const { return true; }

protected:
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

private:
    friend class UIInput;
};

template <> inline constexpr ComponentKind ComponentKindOf<PointerHandler> = ComponentKind::PointerHandler;

} // namespace Platform

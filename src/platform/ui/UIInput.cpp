#include "platform/ui/UIInput.h"

#include <optional>
#include <string>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

// An element's placement on its canvas, worked out from its parent's when first asked for, so a walk
// down the tree pays only for the elements on the way to one that takes hits.
struct LazyPlacement {
    const RectTransform& element;
    const LazyPlacement* parent;
    mutable std::optional<RectTransform::Placement> placement;

    const RectTransform::Placement& Get() const {
        if (!placement)
            placement = parent ? element.PlacementUnder(parent->Get()) : element.PlacementOnCanvas();
        return *placement;
    }
};

// The topmost hit in the subtree: children (last first) lie above their parent.
Graphic* HitIn(const RectTransform& t, const LazyPlacement* parent, glm::vec2 point, bool blocks) {
    const GameObject& object = t.GetGameObject();
    if (!object.ActiveSelf() || object.IsDestroying())
        return nullptr;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled())
        blocks = blocks && group->BlocksRaycasts();
    const LazyPlacement placement{t, parent, std::nullopt};
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const RectTransform* child = (*it)->As<RectTransform>())
            if (Graphic* hit = HitIn(*child, &placement, point, blocks))
                return hit;
    if (!blocks)
        return nullptr;
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && graphic->Enabled() && graphic->RaycastTarget() && t.Contains(point, placement.Get()))
        return graphic;
    return nullptr;
}

// Whether the path's parts name t and, from the end, its parents.
bool MatchesPath(const Transform& t, std::string_view path) {
    const Transform* current = &t;
    while (!path.empty()) {
        if (!current)
            return false;
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (current->Name() != name)
            return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        current = current->Parent();
    }
    return true;
}

// leaf is the path's last part, which an element's own name must be before its parents are looked at.
RectTransform* FindIn(RectTransform& t, std::string_view path, std::string_view leaf) {
    const GameObject& object = t.GetGameObject();
    if (!object.ActiveSelf() || object.IsDestroying())
        return nullptr;
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (RectTransform* child = (*it)->As<RectTransform>())
            if (RectTransform* found = FindIn(*child, path, leaf))
                return found;
    return object.Name() == leaf && MatchesPath(t, path) ? &t : nullptr;
}

PointerHandler* NearestHandler(const Transform& element) {
    for (const Transform* t = &element; t; t = t->Parent()) {
        if (PointerHandler* handler = t->GetGameObject().GetComponent<PointerHandler>();
            handler && handler->IsActiveAndEnabled())
            return handler;
        if (t->GetGameObject().GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

} // namespace

UIInput::UIInput(Engine& engine) : m_Engine(engine) {
    m_Canvases.reserve(16);
}

bool UIInput::PointerDown(int pointerId, glm::vec2 screenPoint) {
    if (Pointer* previous = FindPointer(pointerId))
        Release(*previous, screenPoint, false);
    Pointer* pointer = nullptr;
    for (Pointer& candidate : m_Pointers)
        if (!candidate.used) {
            pointer = &candidate;
            break;
        }
    if (!pointer) {
        Debug::LogWarningf("Pointer {} ignored: {} pointers are already down", pointerId, MaxPointers);
        return false;
    }
    Graphic* hit = Raycast(screenPoint);
    if (!hit)
        return false;
    pointer->used = true;
    pointer->id = pointerId;
    pointer->pressPosition = screenPoint;
    pointer->pressed.Reset();
    PointerHandler* handler = HandlerFor(*hit);
    if (handler && handler->IsInteractable()) {
        pointer->pressed = handler;
        handler->OnPointerDown({pointerId, screenPoint, screenPoint});
    }
    return true;
}

void UIInput::PointerMove(int pointerId, glm::vec2 screenPoint) {
    Pointer* pointer = FindPointer(pointerId);
    if (!pointer)
        return;
    if (PointerHandler* handler = pointer->pressed.Get())
        handler->OnPointerDrag({pointerId, screenPoint, pointer->pressPosition});
}

void UIInput::PointerUp(int pointerId, glm::vec2 screenPoint) {
    if (Pointer* pointer = FindPointer(pointerId))
        Release(*pointer, screenPoint, true);
}

void UIInput::CancelAll() {
    for (Pointer& pointer : m_Pointers)
        if (pointer.used)
            Release(pointer, pointer.pressPosition, false);
}

Graphic* UIInput::Raycast(glm::vec2 screenPoint) {
    Canvas::FindRootCanvases(m_Engine, m_Canvases);
    for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it)
        if (Graphic* hit = HitIn((*it)->GetRectTransform(), nullptr, screenPoint, true))
            return hit;
    return nullptr;
}

PointerHandler* UIInput::HandlerFor(const Graphic& hit) {
    return NearestHandler(hit.GetTransform());
}

RectTransform* UIInput::FindByName(std::string_view path) {
    if (path.empty())
        return nullptr;
    const std::size_t slash = path.rfind('/');
    const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
    Canvas::FindRootCanvases(m_Engine, m_Canvases);
    for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it)
        if (RectTransform* found = FindIn((*it)->GetRectTransform(), path, leaf))
            return found;
    return nullptr;
}

bool UIInput::ClickElement(std::string_view path) {
    RectTransform* element = FindByName(path);
    if (!element)
        throw Error("No active user-interface element matches '" + std::string(path) + "'");
    return ClickElement(*element, path);
}

bool UIInput::ClickElement(RectTransform& element, std::string_view path) {
    PointerHandler* expected = NearestHandler(element);
    const glm::vec2 centre = element.ScreenRect().Center();
    m_LastClicked.Reset();
    PointerDown(ScriptedPointerId, centre);
    PointerUp(ScriptedPointerId, centre);
    const bool reached = expected && m_LastClicked == expected;
    if (!reached)
        Debug::LogWarningf("The scripted click on '{}' did not reach it{}", path,
                           m_LastClicked ? " (" + m_LastClicked->Name() + " took it)" : std::string());
    return reached;
}

UIInput::Pointer* UIInput::FindPointer(int pointerId) {
    for (Pointer& pointer : m_Pointers)
        if (pointer.used && pointer.id == pointerId)
            return &pointer;
    return nullptr;
}

void UIInput::Release(Pointer& pointer, glm::vec2 screenPoint, bool allowClick) {
    pointer.used = false;
    PointerHandler* handler = pointer.pressed.Get();
    pointer.pressed.Reset();
    if (!handler)
        return;
    const PointerEvent event{pointer.id, screenPoint, pointer.pressPosition};
    handler->OnPointerUp(event);
    if (!allowClick || !handler->IsInteractable())
        return;
    Graphic* hit = Raycast(screenPoint);
    if (hit && HandlerFor(*hit) == handler) {
        m_LastClicked = handler;
        handler->OnPointerClick(event);
    }
}

} // namespace Platform

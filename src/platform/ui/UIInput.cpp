#include "platform/ui/UIInput.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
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

// An element in a walk down the tree: its layout and the canvas it lies on, brought up to date from its
// parent's when first asked for, so the walk pays only for the elements on the way to one that takes hits.
struct WalkedElement {
    const RectTransform& element;
    const WalkedElement* parent;
    mutable const RectTransform::Layout* layout = nullptr;
    mutable const Canvas* canvas = nullptr;

    // Fills canvas as well as layout, so canvas means nothing until this has run. The parent's
    // Layout() runs first, which makes parent->canvas ready to inherit. An element whose layout
    // names no canvas takes its parent's, and the root of a walk falls back to GetCanvas().
    const RectTransform::Layout& Layout() const {
        if (!layout) {
            if (parent) {
                layout = &element.LayoutUnder(parent->Layout(), true);
                canvas = layout->canvas ? layout->canvas : parent->canvas;
            } else {
                layout = &element.CurrentLayout(true);
                canvas = layout->canvas ? layout->canvas : element.GetCanvas();
            }
        }
        return *layout;
    }
};

// Whether a walk goes into the element: switched on and not being destroyed.
bool Walked(const Transform& t) {
    const GameObject& object = t.GetGameObject();
    return object.ActiveSelf() && !object.IsDestroying();
}

// Whether a hit test goes into the element: walked, and it or something under it has a graphic taking hits.
bool MayHold(const RectTransform& t) {
    return Walked(t) && t.HoldsHitTargets();
}

// The topmost hit in the subtree of t, which MayHold: children (last first) lie above their parent. Nothing
// under a canvas group that lets rays through is hit, nor in a subtree without a graphic taking hits, so
// such a subtree is left at once.
Graphic* HitIn(const RectTransform& t, const WalkedElement* parent, glm::vec2 point) {
    const GameObject& object = t.GetGameObject();
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>();
        group && group->Enabled() && !group->BlocksRaycasts())
        return nullptr;
    const WalkedElement walked{t, parent};
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const RectTransform* child = (*it)->As<RectTransform>(); child && MayHold(*child))
            if (Graphic* hit = HitIn(*child, &walked, point))
                return hit;
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && graphic->Enabled() && graphic->RaycastTarget()) {
        const RectTransform::Layout& layout = walked.Layout();
        if (t.Contains(point, walked.canvas, layout))
            return graphic;
    }
    return nullptr;
}

// Where the path's last part begins after a slash, or npos: most paths are one name, which a forward
// search leaves at once.
std::size_t LastSlash(std::string_view path) {
    return path.find('/') == std::string_view::npos ? std::string_view::npos : path.rfind('/');
}

// Whether the path's parts name t and, from the end, its parents.
bool MatchesPath(const Transform& t, std::string_view path) {
    const Transform* current = &t;
    while (!path.empty()) {
        if (!current)
            return false;
        const std::size_t slash = LastSlash(path);
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (current->Name() != name)
            return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        current = current->Parent();
    }
    return true;
}

// Whether a walk of the root canvases reaches t: t and each parent up to one of the roots are layout
// rectangles switched on and not being destroyed. Only an element holding a canvas can be a root.
bool Reached(const Transform& t, const std::vector<Canvas*>& roots) {
    for (const Transform* current = &t; current && current->As<RectTransform>() && Walked(*current);
         current = current->Parent())
        if (current->GetGameObject().GetComponent<Canvas>() &&
            std::any_of(roots.begin(), roots.end(),
                        [current](const Canvas* root) { return &root->GetTransform() == current; }))
            return true;
    return false;
}

// One path looked for in a walk: leaf is its last part, which an element's own name must be before its
// parents are looked at.
struct NameSearch {
    std::string_view path;
    std::string_view leaf;
    RectTransform** found = nullptr;
};

// Gives every search still open the first match in the walk of t's subtree, t walked (children last
// first, then the element itself, as HitIn goes); returns how many are still open.
std::size_t FindIn(RectTransform& t, std::span<NameSearch> searches, std::size_t open) {
    const GameObject& object = t.GetGameObject();
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend() && open > 0; ++it)
        if (RectTransform* child = (*it)->As<RectTransform>(); child && Walked(*child))
            open = FindIn(*child, searches, open);
    const std::string& name = object.Name();
    // A null *found marks a search as open, so a match met earlier in the walk is not overwritten.
    // Two searches for the same path both get this element.
    for (NameSearch& search : searches)
        if (open > 0 && !*search.found && name == search.leaf && MatchesPath(t, search.path)) {
            *search.found = &t;
            --open;
        }
    return open;
}

PointerHandler* NearestHandler(const Transform& element) {
    for (const Transform* t = &element; t; t = t->Parent()) {
        if (PointerHandler* handler = t->GetGameObject().GetComponent<PointerHandler>();
            handler && handler->IsActiveAndEnabled())
            return handler;
        // Comes after the handler test, so a handler on the canvas's own object still counts, but
        // nothing above the nearest canvas is asked, even when that canvas is nested in another.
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
    // An id that is still down is let go first: its handler gets OnPointerUp but no click, and its
    // slot is free for the new press.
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
    // The slot is taken even when there is no handler or it is not interactable. pressed then
    // stays empty, so later moves and the release reach nobody, yet the caller learns that the
    // interface took the pointer.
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
    // No new raycast: the drag goes to the handler that was pressed, even when the point has left
    // it.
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
    const std::uint64_t stamp = m_Engine.InterfaceStamp();
    // The point compared by its bits: the walk's arithmetic is then the very same.
    if (m_LastHit.valid && m_LastHit.stamp == stamp &&
        std::memcmp(&m_LastHit.point, &screenPoint, sizeof screenPoint) == 0)
        return m_LastHit.hit;
    Graphic* hit = nullptr;
    Canvas::FindRootCanvases(m_Engine, m_Canvases);
    for (auto it = m_Canvases.rbegin(); !hit && it != m_Canvases.rend(); ++it)
        if (const RectTransform& root = (*it)->GetRectTransform(); MayHold(root))
            hit = HitIn(root, nullptr, screenPoint);
    m_LastHit = {stamp, true, screenPoint, hit};
    return hit;
}

PointerHandler* UIInput::HandlerFor(const Graphic& hit) {
    return NearestHandler(hit.GetTransform());
}

RectTransform* UIInput::FindByName(std::string_view path) {
    RectTransform* found = nullptr;
    FindByNames({&path, 1}, {&found, 1});
    return found;
}

void UIInput::FindByNames(std::span<const std::string_view> paths, std::span<RectTransform*> found) {
    if (paths.size() > MaxSearches || found.size() != paths.size())
        throw Error("UIInput::FindByNames: " + std::to_string(paths.size()) + " paths for " +
                    std::to_string(found.size()) + " results (at most " + std::to_string(MaxSearches) +
                    " at once)");
    // The engine keeps the objects of each name looked for: those the walk would reach are the answers.
    // A name the walk reaches more than once is left to the walk, which knows which comes first, and so
    // is a name the engine keeps no list for.
    std::array<NameSearch, MaxSearches> searches{};
    std::size_t open = 0;
    bool rootsFound = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        found[i] = nullptr;
        if (paths[i].empty())
            continue;
        const std::size_t slash = LastSlash(paths[i]);
        const std::string_view leaf = slash == std::string_view::npos ? paths[i] : paths[i].substr(slash + 1);
        RectTransform* match = nullptr;
        const std::optional<std::span<GameObject* const>> named = m_Engine.ObjectsNamed(leaf);
        bool several = !named;
        for (GameObject* object : named.value_or(std::span<GameObject* const>{})) {
            RectTransform* t = object->GetTransform().As<RectTransform>();
            if (!t || !MatchesPath(*t, paths[i]))
                continue;
            if (!rootsFound) {
                Canvas::FindRootCanvases(m_Engine, m_Canvases);
                rootsFound = true;
            }
            if (!Reached(*t, m_Canvases))
                continue;
            several = match != nullptr;
            if (several)
                break;
            match = t;
        }
        if (several)
            searches[open++] = {paths[i], leaf, &found[i]};
        else
            found[i] = match;
    }
    const std::span<NameSearch> live(searches.data(), open);
    if (open > 0 && !rootsFound)
        Canvas::FindRootCanvases(m_Engine, m_Canvases);
    for (auto it = m_Canvases.rbegin(); open > 0 && it != m_Canvases.rend(); ++it)
        if (RectTransform& root = (*it)->GetRectTransform(); Walked(root))
            open = FindIn(root, live, open);
}

bool UIInput::ClickElement(std::string_view path) {
    RectTransform* element = FindByName(path);
    if (!element)
        throw Error("No active user-interface element matches '" + std::string(path) + "'");
    return ClickElement(*element, path);
}

bool UIInput::ClickElement(RectTransform& element, std::string_view path) {
    // Looked up before the click, since the handlers that the click runs may change the tree.
    PointerHandler* expected = NearestHandler(element);
    const glm::vec2 centre = element.ScreenRect().Center();
    m_LastClicked.Reset();
    PointerDown(ScriptedPointerId, centre);
    PointerUp(ScriptedPointerId, centre);
    // An element with no handler counts as not reached, even when m_LastClicked is empty too.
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
    // The slot is emptied before the handler is called, so a handler that presses or cancels
    // pointers meets this one as already released.
    pointer.used = false;
    PointerHandler* handler = pointer.pressed.Get();
    pointer.pressed.Reset();
    if (!handler)
        return;
    const PointerEvent event{pointer.id, screenPoint, pointer.pressPosition};
    handler->OnPointerUp(event);
    // Asked after OnPointerUp, which may itself have switched the handler off.
    if (!allowClick || !handler->IsInteractable())
        return;
    Graphic* hit = Raycast(screenPoint);
    // Compares handlers, not graphics: a press on a button's label and a release on its background
    // still make a click if both lead to the same handler.
    if (hit && HandlerFor(*hit) == handler) {
        m_LastClicked = handler;
        handler->OnPointerClick(event);
    }
}

} // namespace Platform

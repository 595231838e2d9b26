/*
 * Derives each element's rectangle, position and frame from its anchors and its parent's layout,
 * and answers canvas, screen and hit queries from them. A query enters at CurrentLayout, which
 * climbs to the root and then refreshes on the way back down; a downward walk uses LayoutUnder
 * with the parent's layout already in hand. Refresh compares what the kept layout was worked out
 * from with the present values and calls WorkOut or WorkOutMatrix only when needed. Serial numbers
 * carry a change from parent to child.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {
// Objects created for the user interface get a layout rectangle. This file is linked wherever interface
// objects are laid out; without it, making one fails loudly (Transform::MakeUI).
struct UIMakerRegistration {
    // Runs during static initialization, through the global object below, so the maker is
    // registered as a side effect of linking.
    UIMakerRegistration() {
        Transform::RegisterUIMaker(
            []() -> std::unique_ptr<Transform> { return std::make_unique<RectTransform>(); });
    }
} g_UIMakerRegistration;
} // namespace

glm::vec3 RectTransform::LocalPosition() const {
    return glm::vec3(LocalPositionIn(ParentRect()), m_LocalZ);
}

void RectTransform::SetLocalPosition(glm::vec3 position) {
    // Shifts the anchored position by the distance between the wanted and the present place,
    // leaving anchors, pivot and size alone. Only z is stored directly, as the layout is flat.
    m_AnchoredPosition += glm::vec2(position) - LocalPositionIn(ParentRect());
    m_LocalZ = position.z;
    Edited();
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Parent() ? Parent()->As<RectTransform>() : nullptr;
    return parent ? parent->CurrentLayout(false).rect : Rect{};
}

Rect RectTransform::LocalRect() const {
    return CurrentLayout(false).rect;
}

Rect RectTransform::CanvasOwnRect(glm::vec2 pivot, glm::vec2 canvasSize) {
    return {-pivot.x * canvasSize.x, -pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    // The anchors' span scales with the parent and the size delta is added on top: in a parent
    // 1280 wide, anchors 0 to 1 with a delta of -40 give 1240. With pivot 0.5 the rectangle then
    // starts at x = -620.
    const glm::vec2 size = parentRect.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPositionIn(const Rect& parentRect) const {
    // The pivot picks the point between the anchors: 0.25 to 0.75 with pivot 0.5 gives 0.5. In a
    // parent running from -640 to 640 that is x = 0, and an anchored position of 10 puts the pivot
    // at 10.
    const glm::vec2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return parentRect.Min() + parentRect.Size() * anchor + m_AnchoredPosition;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = this; t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>())
            return canvas;
    return nullptr;
}

Rect RectTransform::CanvasRect() const {
    const Canvas& canvas = RequireCanvas();
    const Layout& layout = CurrentLayout(true);
    const Rect& local = layout.rect;
    // All four corners are needed, since under rotation any of them can be the outermost: a 100x50
    // element turned by 90 degrees has a 50x100 box.
    const glm::vec2 corners[4] = {
        local.Min(), {local.x + local.width, local.y}, local.Max(), {local.x, local.y + local.height}};
    // Frames are relative to the canvas's pivot; this moves the result to its lower left corner.
    const glm::vec2 offset = canvas.GetRectTransform().Pivot() * canvas.Size();
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = glm::vec2(layout.toCanvas * glm::vec4(corner, 0.0f, 1.0f)) + offset;
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Rect::FromMinMax(min, max);
}

Rect RectTransform::ScreenRect() const {
    const Canvas& canvas = RequireCanvas();
    const Rect inCanvas = CanvasRect();
    const float scale = canvas.ScaleFactor();
    const float screenHeight = static_cast<float>(canvas.ScreenSize().y);
    // The top edge in y up becomes the rectangle's y in y down. With scale 2 and screen height
    // 1440, a box at y 100 with height 50 starts at 1440 - 300 = 1140.
    return {inCanvas.x * scale, screenHeight - (inCanvas.y + inCanvas.height) * scale, inCanvas.width * scale,
            inCanvas.height * scale};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint) const {
    const Canvas& canvas = RequireCanvas();
    return CanvasPointToLocal(canvas, CurrentLayout(true).toCanvas, screenPoint);
}

std::optional<glm::vec2> RectTransform::CanvasPointToLocal(const Canvas& canvas, const glm::mat4& toCanvas,
                                                           glm::vec2 screenPoint) {
    // Only the plane of the canvas matters: invert the 2D part of the placement.
    const glm::vec2 ax(toCanvas[0]), ay(toCanvas[1]), origin(toCanvas[3]);
    const float determinant = ax.x * ay.y - ax.y * ay.x;
    // The negated test also turns a NaN determinant into an empty result, before anything is
    // divided by it.
    if (!(std::abs(determinant) > 1e-12f))
        return std::nullopt;
    const glm::vec2 d = canvas.ScreenToCanvas(screenPoint) - origin;
    // Solves d = local.x * ax + local.y * ay by Cramer's rule.
    return glm::vec2((d.x * ay.y - d.y * ay.x) / determinant, (ax.x * d.y - ax.y * d.x) / determinant);
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    return Contains(screenPoint, GetCanvas(), CurrentLayout(true));
}

bool RectTransform::HoldsHitTargets() const {
    const std::uint64_t stamp = GetGameObject().GetEngine().HitTreeStamp();
    if (m_HitTargetsStamp == stamp)
        return m_HoldsHitTargets;
    // Every child is worked out, so each element of the tree is visited once a stamp.
    bool holds = false;
    // Looks at the components whether enabled or not, as the answer must hold for the whole stamp.
    for (const auto& component : GetGameObject().Components())
        if (const Graphic* graphic = ComponentCast<Graphic>(component.get());
            graphic && graphic->RaycastTarget())
            holds = true;
    // A child that is no layout rectangle ends the search on its branch, even if rectangles lie
    // beneath it.
    for (const Transform* child : Children())
        if (const RectTransform* rect = child->As<RectTransform>(); rect && rect->HoldsHitTargets())
            holds = true;
    m_HoldsHitTargets = holds;
    m_HitTargetsStamp = stamp;
    return holds;
}

bool RectTransform::Contains(glm::vec2 screenPoint, const Canvas* canvas, const Layout& layout) const {
    if (!canvas)
        RequireCanvas(); // throws, naming the element
    const std::optional<glm::vec2> local = CanvasPointToLocal(*canvas, layout.toCanvas, screenPoint);
    return local && layout.rect.Contains(*local);
}

glm::mat4 RectTransform::LocalToCanvasMatrix() const {
    return CurrentLayout(true).toCanvas;
}

namespace {

template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

// parent is the parent's current layout, or null when the parent is no layout rectangle. A canvas's size
// follows from the screen size and its settings, compared by their bits.
inline void RectTransform::Refresh(const Canvas* canvas, const Layout* parent, bool withMatrix) const {
    // Both setter edits and transform changes feed this one number, so a single comparison covers
    // them.
    const std::uint64_t own = ChangeCount() + m_Edits;
    const std::uint64_t parentSerial = parent ? parent->serial : 0;
    // A parent that has been worked out has a serial of at least 1, so a parentSerial of 0 stands
    // for no parent rectangle.
    if (m_Layout.serial == 0 || m_Layout.own != own || m_Layout.parentSerial != parentSerial ||
        m_Layout.canvas != canvas ||
        (canvas && !(SameBits(m_Layout.screen, GetGameObject().GetEngine().ScreenSize()) &&
                     SameBits(m_Layout.reference, canvas->ReferenceResolution()) &&
                     SameBits(m_Layout.match, canvas->MatchWidthOrHeight()))))
        WorkOut(canvas, parent, own, parentSerial);
    // The matrix is made only on request; a layout first asked for without it gains it here, with
    // its serial unchanged.
    if (withMatrix && !m_Layout.hasMatrix)
        WorkOutMatrix(canvas, parent);
}

const RectTransform::Layout& RectTransform::CurrentLayout(bool withMatrix) const {
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    const RectTransform* parent = Parent() ? Parent()->As<RectTransform>() : nullptr;
    // A canvas's frame is its own: it needs no frame from above.
    const Layout* above = parent ? &parent->CurrentLayout(withMatrix && !canvas) : nullptr;
    // The parent must be current before this call, because its serial decides whether this
    // element's layout still holds.
    Refresh(canvas, above, withMatrix);
    return m_Layout;
}

const RectTransform::Layout& RectTransform::LayoutUnder(const Layout& parent, bool withMatrix) const {
    const RectTransform* parentRect = Parent() ? Parent()->As<RectTransform>() : nullptr;
    // Compares addresses, not contents: the caller has to pass the reference to the parent's kept
    // layout, and a copy is refused.
    if (!parentRect || &parentRect->m_Layout != &parent)
        throw Error("The user-interface element '" + Name() + "' was laid out under another's layout");
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    // WorkOutMatrix multiplies by the parent's matrix without checking that it is up to date, so
    // this has to be caught first.
    if (withMatrix && !canvas && !parent.hasMatrix)
        throw Error("The user-interface element '" + Name() + "' needs its parent's frame first");
    Refresh(canvas, &parent, withMatrix);
    return m_Layout;
}

void RectTransform::WorkOut(const Canvas* canvas, const Layout* parent, std::uint64_t own,
                            std::uint64_t parentSerial) const {
    const Rect parentRect = parent ? parent->rect : Rect{};
    Layout& layout = m_Layout;
    layout.canvas = canvas;
    if (canvas) {
        layout.screen = GetGameObject().GetEngine().ScreenSize();
        layout.reference = canvas->ReferenceResolution();
        layout.match = canvas->MatchWidthOrHeight();
    }
    // A canvas takes its rectangle from the screen and ignores its anchors and size delta.
    layout.rect = canvas ? CanvasOwnRect(m_Pivot, canvas->Size()) : LocalRectIn(parentRect);
    layout.localPosition = LocalPositionIn(parentRect);
    // The old matrix was built from the previous position, so it is dropped and rebuilt when next
    // asked for.
    layout.hasMatrix = false;
    layout.own = own;
    layout.parentSerial = parentSerial;
    // Children compare this number with the one they stored, so raising it makes them work out
    // their layouts again at their next query.
    ++layout.serial;
}

void RectTransform::WorkOutMatrix(const Canvas* canvas, const Layout* parent) const {
    Layout& layout = m_Layout;
    // A canvas or a root is the origin of its tree's frame, so its own position, rotation and
    // scale are left out.
    if (canvas || !Parent()) {
        layout.toCanvas = glm::mat4(1.0f);
    } else {
        // Applied right to left: scale, then rotation, both about the pivot, then the move into
        // the parent's frame.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(layout.localPosition, m_LocalZ)) *
                                glm::toMat4(LocalRotation()) * glm::scale(glm::mat4(1.0f), LocalScale());
        layout.toCanvas = parent ? parent->toCanvas * local : local;
    }
    layout.hasMatrix = true;
}

const Canvas& RectTransform::RequireCanvas() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas)
        throw Error("The user-interface element '" + Name() + "' is on no canvas");
    return *canvas;
}

} // namespace Platform

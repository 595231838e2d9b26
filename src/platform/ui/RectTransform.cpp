#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/ui/Canvas.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {
// Objects created for the user interface get a layout rectangle. This file is linked wherever interface
// objects are laid out; without it, making one fails loudly (Transform::MakeUI).
struct UIMakerRegistration {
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
    m_AnchoredPosition += glm::vec2(position) - LocalPositionIn(ParentRect());
    m_LocalZ = position.z;
}

Rect RectTransform::LocalRect() const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>())
        return CanvasOwnRect(*canvas);
    return LocalRectIn(ParentRect());
}

Rect RectTransform::CanvasOwnRect(const Canvas& canvas) const {
    const glm::vec2 size = canvas.Size();
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    const glm::vec2 size = parentRect.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPositionIn(const Rect& parentRect) const {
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
    const glm::mat4 toCanvas = LocalToCanvasMatrix();
    const Rect local = LocalRect();
    const glm::vec2 corners[4] = {
        local.Min(), {local.x + local.width, local.y}, local.Max(), {local.x, local.y + local.height}};
    const glm::vec2 offset = canvas.GetRectTransform().Pivot() * canvas.Size();
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = glm::vec2(toCanvas * glm::vec4(corner, 0.0f, 1.0f)) + offset;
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
    return {inCanvas.x * scale, screenHeight - (inCanvas.y + inCanvas.height) * scale, inCanvas.width * scale,
            inCanvas.height * scale};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint) const {
    return CanvasPointToLocal(RequireCanvas(), LocalToCanvasMatrix(), screenPoint);
}

std::optional<glm::vec2> RectTransform::CanvasPointToLocal(const Canvas& canvas, const glm::mat4& toCanvas,
                                                           glm::vec2 screenPoint) {
    // Only the plane of the canvas matters: invert the 2D part of the placement.
    const glm::vec2 ax(toCanvas[0]), ay(toCanvas[1]), origin(toCanvas[3]);
    const float determinant = ax.x * ay.y - ax.y * ay.x;
    if (!(std::abs(determinant) > 1e-12f))
        return std::nullopt;
    const glm::vec2 d = canvas.ScreenToCanvas(screenPoint) - origin;
    return glm::vec2((d.x * ay.y - d.y * ay.x) / determinant, (ax.x * d.y - ax.y * d.x) / determinant);
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    return Contains(screenPoint, PlacementOnCanvas());
}

bool RectTransform::Contains(glm::vec2 screenPoint, const Placement& placement) const {
    if (!placement.canvas)
        RequireCanvas(); // throws, naming the element
    const std::optional<glm::vec2> local =
        CanvasPointToLocal(*placement.canvas, placement.toCanvas, screenPoint);
    return local && placement.rect.Contains(*local);
}

glm::mat4 RectTransform::LocalToCanvasMatrix() const {
    if (GetGameObject().GetComponent<Canvas>() || !Parent())
        return glm::mat4(1.0f);
    const glm::mat4 local = LocalMatrixIn(ParentRect());
    const RectTransform* parent = Parent()->As<RectTransform>();
    return parent ? parent->LocalToCanvasMatrix() * local : local;
}

glm::mat4 RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    return glm::translate(glm::mat4(1.0f), glm::vec3(LocalPositionIn(parentRect), m_LocalZ)) *
           glm::toMat4(LocalRotation()) * glm::scale(glm::mat4(1.0f), LocalScale());
}

RectTransform::Placement RectTransform::PlacementOnCanvas() const {
    return {GetCanvas(), LocalToCanvasMatrix(), LocalRect()};
}

RectTransform::Placement RectTransform::PlacementUnder(const Placement& parent) const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>())
        return {canvas, glm::mat4(1.0f), CanvasOwnRect(*canvas)};
    return {parent.canvas, parent.toCanvas * LocalMatrixIn(parent.rect), LocalRectIn(parent.rect)};
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Parent() ? Parent()->As<RectTransform>() : nullptr;
    return parent ? parent->LocalRect() : Rect{};
}

const Canvas& RectTransform::RequireCanvas() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas)
        throw Error("The user-interface element '" + Name() + "' is on no canvas");
    return *canvas;
}

} // namespace Platform

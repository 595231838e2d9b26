#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/base/Rect.h"
#include "platform/world/Transform.h"

namespace Platform {

class Canvas;

// The layout rectangle of a user-interface element: anchors (fractions of the parent rectangle), a pivot
// (fraction of its own size), the anchored position of the pivot relative to the anchor point, and a
// size added to the anchors' span. Units are canvas units, y up. The local position follows from these
// and the parent's rectangle, so an anchored element keeps its place when the screen changes shape;
// setting the local (or world) position moves the anchored position to match. The world frame of a
// user-interface tree is the frame of its root, the canvas.
class RectTransform : public Transform {
public:
    // The tag that Transform::As<RectTransform>() recognises.
    static constexpr char Kind = 0;

    RectTransform() : Transform(&Kind) {}

    glm::vec2 AnchorMin() const { return m_AnchorMin; }
    glm::vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
        m_AnchorMin = anchorMin;
        m_AnchorMax = anchorMax;
    }
    void SetAnchorMin(glm::vec2 anchorMin) { m_AnchorMin = anchorMin; }
    void SetAnchorMax(glm::vec2 anchorMax) { m_AnchorMax = anchorMax; }
    glm::vec2 Pivot() const { return m_Pivot; }
    void SetPivot(glm::vec2 pivot) { m_Pivot = pivot; }
    glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { m_AnchoredPosition = position; }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(glm::vec2 size) { m_SizeDelta = size; }

    glm::vec3 LocalPosition() const override;
    void SetLocalPosition(glm::vec3 position) override;

    // The rectangle in its own frame, relative to the pivot (what a width or height is read from). The
    // canvas's own rectangle is the whole canvas.
    Rect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    // The same, laid out against a given parent rectangle: for walks that go down the tree.
    Rect LocalRectIn(const Rect& parentRect) const;
    glm::vec2 LocalPositionIn(const Rect& parentRect) const;

    // The canvas this element is laid out on (the nearest one up the tree, itself included), or null.
    Canvas* GetCanvas() const;
    // The bounding box of the element (scale and rotation included) in canvas units, measured from the
    // canvas's lower left corner, y up. Throws when the element is on no canvas.
    Rect CanvasRect() const;
    // The same in screen pixels: origin at the top left, y down.
    Rect ScreenRect() const;
    // The screen point in this element's own frame (relative to its pivot); empty when the element is
    // flattened to nothing by a zero scale. Throws when the element is on no canvas.
    std::optional<glm::vec2> ScreenPointToLocalPoint(glm::vec2 screenPoint) const;
    bool Contains(glm::vec2 screenPoint) const;
    // From this element's frame into its canvas's frame (the canvas's own placement left out).
    glm::mat4 LocalToCanvasMatrix() const;

    // Where the element lies: its canvas, its frame in the canvas's frame and its own rectangle, as
    // GetCanvas, LocalToCanvasMatrix and LocalRect give them. Worked out from the parent's placement, a
    // walk down the tree pays one step per element instead of a walk back up for each.
    struct Placement {
        const Canvas* canvas = nullptr;
        glm::mat4 toCanvas{1.0f};
        Rect rect;
    };
    Placement PlacementOnCanvas() const;
    // From the placement of this element's parent, a RectTransform.
    Placement PlacementUnder(const Placement& parent) const;
    // Contains, with the element's placement at hand.
    bool Contains(glm::vec2 screenPoint, const Placement& placement) const;

private:
    Rect ParentRect() const;
    glm::mat4 LocalMatrixIn(const Rect& parentRect) const;
    Rect CanvasOwnRect(const Canvas& canvas) const;
    static std::optional<glm::vec2> CanvasPointToLocal(const Canvas& canvas, const glm::mat4& toCanvas,
                                                       glm::vec2 screenPoint);
    const Canvas& RequireCanvas() const;

    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f};
    float m_LocalZ = 0.0f;
};

} // namespace Platform

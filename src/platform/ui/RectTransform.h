#pragma once

#include <cstdint>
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
//
// The element keeps its layout (rectangle, local position, frame in the canvas's frame) from the first
// query until something it follows changes: its own values (every setter here and every change its
// transform counts), its parent's kept layout, or for a canvas the canvas's size. A query brings its
// parents' layouts up to date first and works out only what changed, by the same arithmetic, so a kept
// value is the very one a fresh derivation gives.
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
        Edited();
    }
    void SetAnchorMin(glm::vec2 anchorMin) {
        m_AnchorMin = anchorMin;
        Edited();
    }
    void SetAnchorMax(glm::vec2 anchorMax) {
        m_AnchorMax = anchorMax;
        Edited();
    }
    glm::vec2 Pivot() const { return m_Pivot; }
    void SetPivot(glm::vec2 pivot) {
        m_Pivot = pivot;
        Edited();
    }
    glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) {
        m_AnchoredPosition = position;
        Edited();
    }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(glm::vec2 size) {
        m_SizeDelta = size;
        Edited();
    }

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

    // The kept layout: LocalRect, the local position in the plane, and, once asked for, the frame in the
    // canvas's frame (LocalToCanvasMatrix); with the element's own canvas, if it has one, and what it was
    // worked out from.
    struct Layout {
        const Canvas* canvas = nullptr;
        Rect rect;
        glm::vec2 localPosition{0.0f};
        bool hasMatrix = false;
        glm::mat4 toCanvas{1.0f};

        std::uint64_t own = 0; // the element's edits and its transform's changes
        std::uint64_t parentSerial = 0;
        // With its own canvas: what the canvas's size follows.
        glm::ivec2 screen{0};
        glm::vec2 reference{0.0f};
        float match = 0.0f;
        std::uint64_t serial = 0; // 0 until first worked out; grows each time it is worked out again
    };
    // The layout brought up to date, the parents' first; withMatrix includes the frame.
    const Layout& CurrentLayout(bool withMatrix) const;
    // The same in a walk down the tree that holds the parent's current layout, brought up to date in the
    // walk (with its frame when this one's is asked for). Throws when parent is not the parent's layout.
    const Layout& LayoutUnder(const Layout& parent, bool withMatrix) const;
    // Contains, with the element's layout (its frame included) and the canvas it lies on at hand; throws
    // when there is no canvas.
    bool Contains(glm::vec2 screenPoint, const Canvas* canvas, const Layout& layout) const;
    // Whether the element or one under it (layout rectangles all the way) has a graphic whose hit switch
    // is on, whatever is switched on, enabled or being destroyed: a hit test leaves a subtree without one
    // at once. Kept until the engine's hit tree stamp moves.
    bool HoldsHitTargets() const;

private:
    void Edited() {
        ++m_Edits;
        NoteLayoutChange();
    }
    Rect ParentRect() const;
    void Refresh(const Canvas* canvas, const Layout* parent, bool withMatrix) const;
    void WorkOut(const Canvas* canvas, const Layout* parent, std::uint64_t own,
                 std::uint64_t parentSerial) const;
    void WorkOutMatrix(const Canvas* canvas, const Layout* parent) const;
    static Rect CanvasOwnRect(glm::vec2 pivot, glm::vec2 canvasSize);
    static std::optional<glm::vec2> CanvasPointToLocal(const Canvas& canvas, const glm::mat4& toCanvas,
                                                       glm::vec2 screenPoint);
    const Canvas& RequireCanvas() const;

    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f};
    float m_LocalZ = 0.0f;
    std::uint64_t m_Edits = 0;
    mutable Layout m_Layout;
    // HoldsHitTargets and the hit tree stamp it was worked out at (0: never).
    mutable bool m_HoldsHitTargets = false;
    mutable std::uint64_t m_HitTargetsStamp = 0;
};

} // namespace Platform

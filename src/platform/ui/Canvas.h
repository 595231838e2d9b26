#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/world/Component.h"

namespace Platform {

class Engine;
class RectTransform;

// The root of a user-interface layout. Elements are laid out in canvas units against a reference
// resolution; the canvas scales them to the actual screen, weighing the width ratio against the height
// ratio by MatchWidthOrHeight (0 follows the width, 1 the height, 0.5 both equally in log space), so
// the same layout holds on portrait and landscape screens. The canvas always covers the whole screen:
// its own anchors and placement are ignored. Canvases draw in ascending SortOrder; equal orders draw in
// creation order. Screen pixels have their origin at the top left with y down; canvas units run y up.
class Canvas : public Component {
public:
    Canvas() { MarkKind(ComponentKind::Canvas); }
    static constexpr glm::vec2 DefaultReferenceResolution{1280.0f, 720.0f};

    // The active root canvases of the loaded scenes in drawing order (a canvas under another canvas is
    // part of that one). Fills out, keeping its capacity, so a caller that reuses it allocates nothing.
    static void FindRootCanvases(const Engine& engine, std::vector<Canvas*>& out);

    glm::vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution);
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order);

    // The drawable size in pixels of the screen the canvas covers: its engine's (Engine::ScreenSize).
    glm::ivec2 ScreenSize() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's extent in canvas units: the screen size divided by the scale factor.
    glm::vec2 Size() const;
    RectTransform& GetRectTransform() const;

    // Between the canvas's own frame (canvas units, y up, origin at the canvas pivot) and the screen.
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;

protected:
    void Awake() override;

private:
    // The scale and extent as worked out for one screen size. Layout asks for them on every query and the
    // scale takes logarithms, so they are kept until the screen size or a setting changes.
    struct Scaling {
        glm::ivec2 screen{-1};
        float scale = 1.0f;
        glm::vec2 size{0.0f};
    };
    const Scaling& CurrentScaling() const;

    glm::vec2 m_ReferenceResolution = DefaultReferenceResolution;
    float m_MatchWidthOrHeight = 0.5f;
    int m_SortOrder = 0;
    mutable Scaling m_Scaling;
};

template <> inline constexpr ComponentKind ComponentKindOf<Canvas> = ComponentKind::Canvas;

} // namespace Platform

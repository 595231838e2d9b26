/*
 * Turns the screen size into a scale and an extent in canvas units, and maps points between screen
 * pixels and the canvas's own frame. ScaleFactor, Size and both point conversions go through
 * CurrentScaling, which keeps its result until the screen size differs or a scaling setter throws
 * it away. Those setters check a value before storing it, so a refused one leaves the canvas as it
 * was.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

glm::ivec2 Canvas::ScreenSize() const {
    return GetGameObject().GetEngine().ScreenSize();
}

void Canvas::FindRootCanvases(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    engine.FindObjectsOfType(out);
    // GetCanvas on the parent searches the whole chain above, so a canvas nested several levels
    // down is dropped too. The search starts at the parent because from the canvas itself it would
    // find that same canvas.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Canvas* canvas) {
                                 const Transform* parent = canvas->GetTransform().Parent();
                                 const RectTransform* parentRect =
                                     parent ? parent->As<RectTransform>() : nullptr;
                                 return parentRect && parentRect->GetCanvas();
                             }),
              out.end());
    // Insertion sort: stable, and it needs no buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->m_SortOrder > out[j]->m_SortOrder; --j)
            std::swap(out[j - 1], out[j]);
}

void Canvas::SetSortOrder(int order) {
    m_SortOrder = order;
    NoteInterfaceChange();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negative values.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f && std::isfinite(resolution.x) &&
          std::isfinite(resolution.y)))
        throw Error("Canvas '" + Name() + "' cannot have the reference resolution " +
                    std::to_string(resolution.x) + "x" + std::to_string(resolution.y));
    m_ReferenceResolution = resolution;
    // The default screen of -1 matches no real screen size, so the next query works the scaling
    // out again.
    m_Scaling = Scaling{};
    NoteInterfaceChange();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (!(match >= 0.0f && match <= 1.0f))
        throw Error("Canvas '" + Name() + "' matches width or height by a factor in [0, 1], not " +
                    std::to_string(match));
    m_MatchWidthOrHeight = match;
    m_Scaling = Scaling{};
    NoteInterfaceChange();
}

const Canvas::Scaling& Canvas::CurrentScaling() const {
    const glm::ivec2 screenSize = ScreenSize();
    if (screenSize != m_Scaling.screen) {
        const glm::vec2 screen(screenSize);
        const float logWidth = std::log2(screen.x / m_ReferenceResolution.x);
        const float logHeight = std::log2(screen.y / m_ReferenceResolution.y);
        m_Scaling.screen = screenSize;
        // Blending the logarithms gives a weighted geometric mean of the two ratios. With
        // reference 1280x720, screen 2560x720 and match 0.5, the logs are 1 and 0, the scale is
        // 2^0.5, about 1.41, and the size is about 1810x509.
        m_Scaling.scale = std::exp2(logWidth + (logHeight - logWidth) * m_MatchWidthOrHeight);
        m_Scaling.size = screen / m_Scaling.scale;
    }
    return m_Scaling;
}

float Canvas::ScaleFactor() const {
    return CurrentScaling().scale;
}

glm::vec2 Canvas::Size() const {
    return CurrentScaling().size;
}

RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rect = GetTransform().As<RectTransform>();
    if (!rect)
        throw Error("Canvas '" + Name() +
                    "' needs a layout rectangle: create its object with CreateUIObject");
    return *rect;
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    const Scaling& scaling = CurrentScaling();
    // Adding the pivot's share of the size moves the origin to the lower left corner, from where y
    // can be flipped. At scale 2 on a 2560x1440 screen with pivot 0.5, point (0, 0) becomes (640,
    // 360), then pixel (1280, 720).
    const glm::vec2 fromCorner = canvasPoint + GetRectTransform().Pivot() * scaling.size;
    return {fromCorner.x * scaling.scale,
            static_cast<float>(scaling.screen.y) - fromCorner.y * scaling.scale};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) const {
    const Scaling& scaling = CurrentScaling();
    const glm::vec2 fromCorner(screenPoint.x / scaling.scale,
                               (static_cast<float>(scaling.screen.y) - screenPoint.y) / scaling.scale);
    return fromCorner - GetRectTransform().Pivot() * scaling.size;
}

void Canvas::Awake() {
    // Called only for its throw, so a canvas without a layout rectangle fails here and not at a
    // later query.
    GetRectTransform();
}

} // namespace Platform

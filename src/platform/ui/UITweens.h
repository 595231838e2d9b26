#pragma once

#include <glm/vec2.hpp>

#include "platform/tween/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class RectTransform;

// Ready-made tweens of interface elements, on the tween engine of the element's own engine. Each one
// targets the component it touches, so it ends silently should that component go first; TransformTweens
// stops, finishes or rewinds them through that component.
class UITweens {
public:
    // The anchored position of a layout rectangle, or only its vertical part.
    static Tween AnchorMove(RectTransform& rect, glm::vec2 end, float duration);
    static Tween AnchorMoveY(RectTransform& rect, float endY, float duration);
    // The opacity of a group, or the alpha of a graphic's colour.
    static Tween Fade(CanvasGroup& group, float end, float duration);
    static Tween Fade(Graphic& graphic, float end, float duration);
};

} // namespace Platform

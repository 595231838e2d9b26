/*
 * Builds each tween from a getter, a setter, an end value and a duration, and hands it to the
 * tween engine that EngineOf finds for the component. The lambdas hold a bare pointer to that
 * component, so the closing Targeting call has to stay: it ties the tween to the object the
 * pointer needs alive.
 */
#include "platform/ui/UITweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/TransformTweens.h"

namespace Platform {

Tween UITweens::AnchorMove(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return TransformTweens::EngineOf(rect)
        .To<glm::vec2>([r] { return r->AnchoredPosition(); }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); },
                       end, duration)
        .Targeting(r);
}

Tween UITweens::AnchorMoveY(RectTransform& rect, float endY, float duration) {
    RectTransform* r = &rect;
    return TransformTweens::EngineOf(rect)
        .To<float>([r] { return r->AnchoredPosition().y; },
                   [r](float y) {
                       // Reads x afresh at each step, so a horizontal move made while the tween
                       // runs is kept.
                       r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                   },
                   endY, duration)
        .Targeting(r);
}

Tween UITweens::Fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return TransformTweens::EngineOf(group)
        .To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration)
        .Targeting(g);
}

Tween UITweens::Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return TransformTweens::EngineOf(graphic)
        .To<float>([g] { return g->Color().a; },
                   [g](float a) {
                       // Takes the current colour at each step and replaces only alpha, so a
                       // change of red, green or blue during the fade survives.
                       glm::vec4 color = g->Color();
                       color.a = a;
                       g->SetColor(color);
                   },
                   end, duration)
        .Targeting(g);
}

} // namespace Platform

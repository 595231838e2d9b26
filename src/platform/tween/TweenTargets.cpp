/*
 * Builds tweens of common component values by giving the shared tween engine a getter, a setter,
 * an end value and a duration, then naming the component as the tween's target. The callbacks
 * capture a raw pointer to the component, so they may run only while it lives; the target ties the
 * tween to that lifetime. The last three functions use the same target to control the running
 * tweens of one object together.
 */
#include "platform/tween/TweenTargets.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Transform.h"

namespace Platform {

Tween TweenTargets::Move(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return TweenEngine::Instance()
        .To<glm::vec3>([t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration)
        .Targeting(t);
}

Tween TweenTargets::MoveY(Transform& transform, float endY, float duration) {
    Transform* t = &transform;
    return TweenEngine::Instance()
        .To<float>([t] { return t->Position().y; },
                   [t](float y) {
                       // Only y belongs to this tween: x and z are read afresh at each write, so
                       // other code can move them meanwhile. With y at 5, a position of (1, 2, 3)
                       // becomes (1, 5, 3).
                       glm::vec3 position = t->Position();
                       position.y = y;
                       t->SetPosition(position);
                   },
                   endY, duration)
        .Targeting(t);
}

Tween TweenTargets::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    // Both callbacks work relative to the parent, so the object follows a parent that moves during
    // the tween, whereas Move writes a world position at each step.
    Transform* t = &transform;
    return TweenEngine::Instance()
        .To<glm::vec3>([t] { return t->LocalPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end,
                       duration)
        .Targeting(t);
}

Tween TweenTargets::AnchorMove(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return TweenEngine::Instance()
        .To<glm::vec2>([r] { return r->AnchoredPosition(); }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); },
                       end, duration)
        .Targeting(r);
}

Tween TweenTargets::AnchorMoveY(RectTransform& rect, float endY, float duration) {
    RectTransform* r = &rect;
    return TweenEngine::Instance()
        .To<float>([r] { return r->AnchoredPosition().y; },
                   [r](float y) {
                       // The current x is written back unchanged, so a separate horizontal change
                       // survives this tween.
                       r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                   },
                   endY, duration)
        .Targeting(r);
}

Tween TweenTargets::Scale(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return TweenEngine::Instance()
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end,
                       duration)
        .Targeting(t);
}

Tween TweenTargets::Scale(Transform& transform, float end, float duration) {
    // An end of 2 becomes (2, 2, 2). The start is still read per axis, so a scale of (1, 3, 1)
    // ends uniform.
    return Scale(transform, glm::vec3(end), duration);
}

Tween TweenTargets::LocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                                TweenEngine::RotateMode mode) {
    // The callbacks exchange quaternions while the end stays in Euler degrees; the engine's Rotate
    // turns the angles into a path according to mode.
    Transform* t = &transform;
    return TweenEngine::Instance()
        .Rotate([t] { return t->LocalRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); },
                endEulerDegrees, duration, mode)
        .Targeting(t);
}

Tween TweenTargets::Fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return TweenEngine::Instance()
        .To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration)
        .Targeting(g);
}

Tween TweenTargets::Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return TweenEngine::Instance()
        .To<float>([g] { return g->Color().a; },
                   [g](float a) {
                       // Takes the colour as it is now and replaces only its alpha, so a change of
                       // red, green or blue during the fade is kept.
                       glm::vec4 color = g->Color();
                       color.a = a;
                       g->SetColor(color);
                   },
                   end, duration)
        .Targeting(g);
}

Tween TweenTargets::PunchScale(Transform& transform, glm::vec3 amount, float duration, int vibrations,
                               float elasticity) {
    // The amount is an offset from the current scale and not an end value, so the scale returns to
    // where it began.
    Transform* t = &transform;
    return TweenEngine::Instance()
        .Punch<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, amount,
                          duration, vibrations, elasticity)
        .Targeting(t);
}

std::size_t TweenTargets::StopAll(const Object& target) {
    // The lookup goes by the object passed: a Transform reaches its move, scale and rotation
    // tweens, while a fade is reached through its CanvasGroup or Graphic.
    return TweenEngine::Instance().StopAllOn(&target);
}

std::size_t TweenTargets::FinishAll(const Object& target) {
    return TweenEngine::Instance().FinishAllOn(&target);
}

std::size_t TweenTargets::RewindAll(const Object& target) {
    return TweenEngine::Instance().RewindAllOn(&target);
}

} // namespace Platform

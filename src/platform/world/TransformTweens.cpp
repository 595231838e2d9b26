/*
 * Builds tweens that animate a transform through its own getters and setters. Each maker finds the
 * tween engine through the component's game object, hands it a pair of lambdas that read and write
 * one property, and tags the tween with the transform as its target. The bulk calls at the end
 * pass the component's address as the target to look for, so that tag is what ties the two halves
 * together.
 */
#include "platform/world/TransformTweens.h"

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

namespace Platform {

TweenEngine& TransformTweens::EngineOf(const Component& component) {
    return component.GetGameObject().GetEngine().Tweens();
}

Tween TransformTweens::Move(Transform& transform, glm::vec3 end, float duration) {
    // The lambdas are used after this call returns, so they copy this pointer; capturing the local
    // by reference would dangle.
    Transform* t = &transform;
    return EngineOf(transform)
        .To<glm::vec3>([t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration)
        .Targeting(t);
}

Tween TransformTweens::MoveY(Transform& transform, float endY, float duration) {
    Transform* t = &transform;
    return EngineOf(transform)
        .To<float>([t] { return t->Position().y; },
                   [t](float y) {
                       // Reads the position afresh on every write, so changes other code makes to
                       // x and z while the tween runs are kept.
                       glm::vec3 position = t->Position();
                       position.y = y;
                       t->SetPosition(position);
                   },
                   endY, duration)
        .Targeting(t);
}

// Works relative to the parent, so the object still follows a parent that moves during the tween.
Tween TransformTweens::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return EngineOf(transform)
        .To<glm::vec3>([t] { return t->LocalPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end,
                       duration)
        .Targeting(t);
}

Tween TransformTweens::Scale(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return EngineOf(transform)
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end,
                       duration)
        .Targeting(t);
}

Tween TransformTweens::Scale(Transform& transform, float end, float duration) {
    // The single value is repeated on each axis, so 2 ends at (2, 2, 2) whatever the starting
    // proportions.
    return Scale(transform, glm::vec3(end), duration);
}

Tween TransformTweens::LocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                                   TweenEngine::RotateMode mode) {
    Transform* t = &transform;
    return EngineOf(transform)
        .Rotate([t] { return t->LocalRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); },
                endEulerDegrees, duration, mode)
        .Targeting(t);
}

Tween TransformTweens::PunchScale(Transform& transform, glm::vec3 amount, float duration, int vibrations,
                                  float elasticity) {
    Transform* t = &transform;
    return EngineOf(transform)
        .Punch<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, amount,
                          duration, vibrations, elasticity)
        .Targeting(t);
}

std::size_t TransformTweens::StopAll(const Component& target) {
    return EngineOf(target).StopAllOn(&target);
}

std::size_t TransformTweens::FinishAll(const Component& target) {
    return EngineOf(target).FinishAllOn(&target);
}

std::size_t TransformTweens::RewindAll(const Component& target) {
    return EngineOf(target).RewindAllOn(&target);
}

} // namespace Platform

#pragma once

#include <cstddef>

#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {

class Component;
class Transform;

// Ready-made tweens of a transform, on the tween engine of the transform's own engine. Each one targets
// the transform, so it ends silently should the transform go first, and the Stop, Finish and Rewind
// helpers below reach it through its component. The interface's own (layout rectangles, fades) are in
// UITweens.
class TransformTweens {
public:
    // World and local position, or only the world height.
    static Tween Move(Transform& transform, glm::vec3 end, float duration);
    static Tween MoveY(Transform& transform, float endY, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
    // The local scale; the float form scales all three axes alike.
    static Tween Scale(Transform& transform, glm::vec3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // The local rotation, to Euler angles in degrees (z, then x, then y), the shortest way or as a full
    // turn through every angle in between.
    static Tween LocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                             TweenEngine::RotateMode mode = TweenEngine::RotateMode::Shortest);
    // Springs the local scale out by amount and back.
    static Tween PunchScale(Transform& transform, glm::vec3 amount, float duration, int vibrations = 10,
                            float elasticity = 1.0f);

    // Every tween on the component (any kind): ended where it is, ended at its end value with its
    // completion, or put back to its start. Each returns how many it reached.
    static std::size_t StopAll(const Component& target);
    static std::size_t FinishAll(const Component& target);
    static std::size_t RewindAll(const Component& target);

    // The tween engine of the component's engine.
    static TweenEngine& EngineOf(const Component& component);
};

} // namespace Platform

#pragma once

#include <cstddef>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
class Transform;

// Ready-made tweens of the values the game animates most, on the game's tween engine. Each one targets
// the component it touches, so it ends silently should that component go first, and the Stop, Finish
// and Rewind helpers below reach it through that component.
class TweenTargets {
public:
    // World and local position, or only the world height.
    static Tween Move(Transform& transform, glm::vec3 end, float duration);
    static Tween MoveY(Transform& transform, float endY, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
    // The anchored position of a layout rectangle, or only its vertical part.
    static Tween AnchorMove(RectTransform& rect, glm::vec2 end, float duration);
    static Tween AnchorMoveY(RectTransform& rect, float endY, float duration);
    // The local scale; the float form scales all three axes alike.
    static Tween Scale(Transform& transform, glm::vec3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // The local rotation, to Euler angles in degrees (z, then x, then y), the shortest way or as a full
    // turn through every angle in between.
    static Tween LocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                             TweenEngine::RotateMode mode = TweenEngine::RotateMode::Shortest);
    // The opacity of a group, or the alpha of a graphic's colour.
    static Tween Fade(CanvasGroup& group, float end, float duration);
    static Tween Fade(Graphic& graphic, float end, float duration);
    // Springs the local scale out by amount and back.
    static Tween PunchScale(Transform& transform, glm::vec3 amount, float duration, int vibrations = 10,
                            float elasticity = 1.0f);

    // Every tween on the object: ended where it is, ended at its end value with its completion, or put
    // back to its start. Each returns how many it reached.
    static std::size_t StopAll(const Object& target);
    static std::size_t FinishAll(const Object& target);
    static std::size_t RewindAll(const Object& target);
};

} // namespace Platform

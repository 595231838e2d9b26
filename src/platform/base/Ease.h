#pragma once

#include <cmath>
#include <numbers>

namespace Platform {

// The easing curves the game's animations use. Each maps the played fraction of a tween, 0 to 1, to the
// fraction of the way from the start value to the end value.
class Ease {
public:
    enum class Type { Linear, InSine, OutSine, OutQuad, InOutQuad, OutBack };

    // The curve tweens use when none is named.
    static constexpr Type Default = Type::OutQuad;
    // How far OutBack swings past the end value before settling.
    static constexpr float BackOvershoot = 1.70158f;

    // Pure. t is clamped to [0, 1] (NaN counts as 0); every curve gives exactly 0 at 0 and exactly 1 at 1.
    static float Evaluate(Type type, float t);
};

// Inline: every tween step eases once.
inline float Ease::Evaluate(Type type, float t) {
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    constexpr float halfPi = std::numbers::pi_v<float> * 0.5f;
    switch (type) {
    case Type::Linear:
        return t;
    case Type::InSine:
        return 1.0f - std::cos(t * halfPi);
    case Type::OutSine:
        return std::sin(t * halfPi);
    case Type::OutQuad:
        return t * (2.0f - t);
    case Type::InOutQuad: {
        if (t < 0.5f)
            return 2.0f * t * t;
        const float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * 0.5f;
    }
    case Type::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
    }
    }
    return t;
}

} // namespace Platform

/*
 * Shapes a tween's progress: the ends are settled first, so the curve formulas see only fractions
 * strictly between 0 and 1.
 */
#include "platform/Ease.h"

#include <cmath>
#include <numbers>

namespace Platform {

float Ease::Evaluate(Type type, float t) {
    // Written as a negation so that NaN, which fails every comparison, also lands here.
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
        // At t = 0.5, u is -0.5 and the result about 1.088, past the end.
        return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
    }
    }
    return t;
}

} // namespace Platform

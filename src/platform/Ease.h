#pragma once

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

} // namespace Platform

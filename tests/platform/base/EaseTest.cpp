/*
 * Checks the easing curves at inner points against hand-worked values, at and beyond both ends,
 * and for the overshoot of OutBack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Ease.h"

using Platform::Ease;

namespace {
constexpr Ease::Type AllTypes[] = {Ease::Type::Linear,  Ease::Type::InSine,    Ease::Type::OutSine,
                                   Ease::Type::OutQuad, Ease::Type::InOutQuad, Ease::Type::OutBack};
} // namespace

TEST(Ease, CurvesMatchTheirFormulasInside) {
    struct Case {
        Ease::Type type;
        float t;
        float expected;
    };
    // OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. InOutQuad is 2t^2 up to the
    // middle and mirrored after it: 0.25 gives 0.125 and 0.75 gives 0.875.
    const Case cases[] = {
        {Ease::Type::Linear, 0.3f, 0.3f},
        {Ease::Type::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
        {Ease::Type::OutSine, 0.5f, 0.70710678f}, // sin(pi/4)
        {Ease::Type::OutQuad, 0.5f, 0.75f},
        {Ease::Type::OutQuad, 0.25f, 0.4375f},
        {Ease::Type::InOutQuad, 0.25f, 0.125f},
        {Ease::Type::InOutQuad, 0.5f, 0.5f},
        {Ease::Type::InOutQuad, 0.75f, 0.875f},
        {Ease::Type::OutBack, 0.5f, 1.0876975f}, // 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-6f) << "type " << static_cast<int>(c.type);
}

TEST(Ease, EveryCurveHitsItsEndsExactlyAndClampsOutsideThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Ease::Type type : AllTypes) {
        EXPECT_EQ(Ease::Evaluate(type, 0.0f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(type, 1.0f), 1.0f);
        EXPECT_EQ(Ease::Evaluate(type, -0.5f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(type, 3.0f), 1.0f);
        // NaN compares false with both bounds, so a plain range check could let it through; the
        // answer has to be 0.
        EXPECT_EQ(Ease::Evaluate(type, nan), 0.0f);
    }
}

TEST(Ease, OutBackOvershootsThenSettles) {
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Ease::Evaluate(Ease::Type::OutBack, static_cast<float>(i) / 100.0f));
    // By the OutBack formula the peak is about 1.1, near t = 0.58, so steps of 0.01 land close to
    // it.
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    EXPECT_EQ(Ease::Default, Ease::Type::OutQuad);
}

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/frame/SceneScaleController.h"

namespace {

using Platform::SceneScaleController;

// A renderer on a fake clock: each frame costs a fixed part plus a part that goes with the scene's
// pixels, give or take a repeatable jitter.
struct FakeRenderer {
    double fixedMilliseconds = 0.0;
    double fillMilliseconds = 0.0; // at the full scale
    double jitter = 0.0;           // largest share a frame strays from its cost
    std::uint32_t state = 12345u;

    double FrameAt(float scale) {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(state >> 8) / double(1u << 24)) * 2.0 - 1.0;
        const double cost = fixedMilliseconds + fillMilliseconds * double(scale) * double(scale);
        return cost * (1.0 + jitter * noise);
    }
};

// The scales the controller picks for `frames` frames fed from the fake renderer.
std::vector<float> Play(SceneScaleController& controller, FakeRenderer& renderer, int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i)
        scales.push_back(controller.AddFrame(renderer.FrameAt(controller.Scale())));
    return scales;
}

int Changes(const std::vector<float>& scales, std::size_t from) {
    int changes = 0;
    for (std::size_t i = from + 1; i < scales.size(); ++i)
        changes += scales[i] != scales[i - 1] ? 1 : 0;
    return changes;
}

TEST(SceneScaleControllerTest, SettlesWithinTheBoundsAndStaysOnASteadyLoad) {
    struct Case {
        const char* name;
        FakeRenderer renderer;
        float lowest, highest; // where it settles
    };
    const std::vector<Case> cases{
        {"fast: stays full", {8.0, 5.0, 0.08}, 1.0f, 1.0f},
        {"over the budget by a fifth", {3.0, 15.0, 0.08}, 0.8f, 0.95f},
        {"mostly filling, far over", {2.0, 26.0, 0.08}, 0.6f, 0.75f},
        {"hopeless: the floor, never below", {40.0, 20.0, 0.08}, 0.5f, 0.5f},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SceneScaleController controller;
        const std::vector<float> scales = Play(controller, c.renderer, 60 * 20);
        for (const float scale : scales) {
            ASSERT_GE(scale, SceneScaleController::MinScale);
            ASSERT_LE(scale, SceneScaleController::MaxScale);
        }
        // Settled within two seconds, and not moved in the eighteen after.
        EXPECT_EQ(Changes(scales, 120), 0);
        EXPECT_GE(scales.back(), c.lowest);
        EXPECT_LE(scales.back(), c.highest);
        if (c.lowest < 1.0f && c.lowest > SceneScaleController::MinScale) {
            FakeRenderer quiet = c.renderer;
            quiet.jitter = 0.0;
            EXPECT_LE(quiet.FrameAt(scales.back()), SceneScaleController::Tuning{}.budgetMilliseconds);
        }
    }
}

TEST(SceneScaleControllerTest, GoesDownWhenSlowAndBackUpStepByStepWhenFast) {
    SceneScaleController controller;
    FakeRenderer renderer{2.0, 26.0, 0.05};
    const std::vector<float> slow = Play(controller, renderer, 240);
    EXPECT_LT(slow.back(), 0.8f);
    // Down in one move: the first window over the budget aims under it at once.
    EXPECT_LE(Changes(slow, 0), 2);

    renderer.fillMilliseconds = 8.0; // the heavy scene is gone
    const std::vector<float> fast = Play(controller, renderer, 600);
    EXPECT_EQ(fast.back(), 1.0f);
    for (std::size_t i = 1; i < fast.size(); ++i) {
        ASSERT_GE(fast[i], fast[i - 1]) << "frame " << i;
        ASSERT_LE(fast[i] - fast[i - 1], 0.05f + 1e-6f) << "frame " << i;
    }
}

// A load between two steps with a wide jitter: 12.3 ms at 0.8, under the budget, but 13.9 ms at 0.85,
// too near it for the step up. The scale stays put rather than swinging between the two sizes.
TEST(SceneScaleControllerTest, AJitteryLoadBetweenTwoStepsDoesNotSwing) {
    SceneScaleController controller;
    FakeRenderer renderer{0.0, 19.26, 0.2};
    const std::vector<float> scales = Play(controller, renderer, 60 * 60);
    EXPECT_EQ(Changes(scales, 120), 0);
    EXPECT_FLOAT_EQ(scales.back(), 0.8f);
}

TEST(SceneScaleControllerTest, IgnoresTimesThatAreNoTimesAndRefusesUnusableTuning) {
    SceneScaleController controller;
    for (int i = 0; i < 100; ++i) {
        controller.AddFrame(std::numeric_limits<double>::quiet_NaN());
        controller.AddFrame(-5.0);
        controller.AddFrame(std::numeric_limits<double>::infinity());
    }
    EXPECT_EQ(controller.Scale(), 1.0f);

    const auto tuned = [](auto change) {
        SceneScaleController::Tuning tuning;
        change(tuning);
        return tuning;
    };
    EXPECT_THROW(SceneScaleController(tuned([](auto& t) { t.budgetMilliseconds = 0.0; })), Platform::Error);
    EXPECT_THROW(SceneScaleController(tuned([](auto& t) { t.windowFrames = 0; })), Platform::Error);
    EXPECT_THROW(SceneScaleController(tuned([](auto& t) { t.step = 0.0f; })), Platform::Error);
    EXPECT_THROW(SceneScaleController(tuned([](auto& t) { t.step = 0.75f; })), Platform::Error);
    EXPECT_THROW(SceneScaleController(tuned([](auto& t) { t.headroom = std::nan(""); })), Platform::Error);
}

} // namespace

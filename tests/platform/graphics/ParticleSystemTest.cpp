#include <gtest/gtest.h>

#include "platform/graphics/ParticleSystem.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A burst stops, and says so, at the same frame whether or not anyone draws it, and draws the same random
// numbers on the way (what the game decides next depends on them).
TEST(ParticleSystemTest, ABurstEndsAtTheSameFrameWhetherOrNotAnyoneDrawsIt) {
    struct Outcome {
        long long stoppedAt = -1;
        int aliveMidway = 0;
        float nextRandom = 0.0f;
    };
    const auto play = [](bool presenting) {
        Platform::Engine engine;
        engine.SetPresenting(presenting);
        engine.GetRandom().Seed(7);
        Platform::ParticleSystem& burst =
            engine.CreateObject("Burst").AddComponent<Platform::ParticleSystem>();
        burst.Configure({.count = 12, .lifetime = 0.75f});
        Outcome outcome;
        burst.SetStopCallback([&] { outcome.stoppedAt = engine.FrameCount(); });
        for (int frame = 0; frame < 90; ++frame) {
            engine.Step(Frame);
            if (frame == 20)
                outcome.aliveMidway = burst.AliveCount();
        }
        outcome.nextRandom = engine.GetRandom().Range(0.0f, 1.0f);
        return outcome;
    };
    const Outcome drawn = play(true);
    const Outcome unseen = play(false);
    EXPECT_GT(drawn.stoppedAt, 0);
    EXPECT_EQ(unseen.stoppedAt, drawn.stoppedAt);
    EXPECT_EQ(drawn.aliveMidway, 12);
    EXPECT_EQ(unseen.aliveMidway, 12);
    EXPECT_EQ(unseen.nextRandom, drawn.nextRandom);
}

} // namespace

#include <string>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/world/Engine.h"
#include "support/LogCapture.h"

using namespace Platform;

namespace {
constexpr float Frame = 1.0f / 60.0f;
} // namespace

// The pose reads "isRunning" and "RunSpeed" every frame: declared late, they count from then on, and
// while one is missing every frame says so, however many frames have gone by.
TEST(Animator, ThePoseFollowsItsParametersWhenEverTheyAreDeclared) {
    Engine engine;
    Animator& animator = engine.CreateObject("Figure").AddComponent<Animator>();
    Testing::LogCapture log;
    engine.Step(Frame);
    engine.Step(Frame);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 2);
    EXPECT_EQ(animator.CurrentPose(), Animator::Pose::Idle);

    animator.AddParameter("isRunning", Animator::ParameterType::Bool);
    animator.SetBool("isRunning", true);
    engine.Step(Frame);
    EXPECT_EQ(animator.CurrentPose(), Animator::Pose::Run);
    // Running without a speed: the phase goes at its base pace, and the missing speed is told each frame.
    EXPECT_FLOAT_EQ(animator.RunPhase(), Frame * 0.6f);
    engine.Step(Frame);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 4);

    animator.AddParameter("RunSpeed", Animator::ParameterType::Float);
    animator.SetFloat("RunSpeed", 1.4f);
    const float before = animator.RunPhase();
    engine.Step(Frame);
    EXPECT_FLOAT_EQ(animator.RunPhase(), before + Frame * 2.0f);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 4);
    animator.SetBool("isRunning", false);
    engine.Step(Frame);
    EXPECT_EQ(animator.CurrentPose(), Animator::Pose::Idle);
}

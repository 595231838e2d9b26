/*
 * Checks how a camera manager moves a rig's field of view and offsets, by stepping an engine in
 * sixtieths of a second and reading the rig after each stretch. A test issues a request, runs part
 * or all of its tween and compares the value with the easing curve at that time. The number of
 * tweens on the rig is the second probe: it shows whether a request replaced a tween, ran beside
 * it or started none. The rig begins on the running offsets, so the part-way values are computed
 * from those constants.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/graphics/CameraRig.h"
#include "platform/tween/TweenEngine.h"
#include "platform/world/Engine.h"
#include "run/CameraManager.h"

using MyGame::CameraManager;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A main-mode rig at its running rest position, driven by the camera manager.
class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() {
        rig = &engine.CreateObject("VirtualCamera").AddComponent<Platform::CameraRig>();
        rig->SetFollowOffset(CameraManager::RunFollowOffset);
        rig->SetCameraOffset(CameraManager::RunCameraOffset);
        cameras = &engine.CreateObject("CameraManager").AddComponent<CameraManager>();
        cameras->SetVirtualCamera(rig);
    }

    void Run(float seconds) {
        // Rounds the frame count instead of cutting it off: 0.4 s over a sixtieth may come out
        // just under 24, and one frame too few would leave a tween short of its end value.
        for (int i = 0, frames = static_cast<int>(std::lround(seconds / Frame)); i < frames; ++i)
            engine.Step(Frame);
    }

    // Asks the current engine, so it counts correctly only while the fixture's engine is that one.
    std::size_t TweensOnRig() const { return Platform::Engine::Current().Tweens().CountOn(rig); }

    // Declared before the two pointers, which own nothing: the engine creates the components and
    // they live no longer than it does.
    Platform::Engine engine;
    Platform::CameraRig* rig = nullptr;
    CameraManager* cameras = nullptr;
};

// Compares axis by axis, so a failure names the axis that is off.
void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(CameraManagerTest, QuickTapsTurnTheViewBackFromWhereItIsWithoutAJump) {
    // Tap, stop after 0.1 s, tap again 0.15 s later: each switch replaces the running tween.
    const struct {
        bool focus;
        // Steps to run after the switch: 6 are 0.1 s and 9 are 0.15 s, both shorter than the tween
        // they start, while 60 give the last one ample time to finish.
        int frames;
    } switches[] = {{true, 6}, {false, 9}, {true, 60}};
    // Carried over from one switch to the next, so the first step after a switch is also measured
    // against the last value before it.
    float previous = rig->FieldOfView();
    for (const auto& s : switches) {
        cameras->FocusOnPlayer(s.focus);
        EXPECT_FLOAT_EQ(rig->FieldOfView(), previous) << "a switch moves nothing by itself";
        EXPECT_EQ(TweensOnRig(), 1u);
        for (int i = 0; i < s.frames; ++i) {
            engine.Step(Frame);
            // InOutQuad over 7 degrees in 0.4 s moves at most 35 degrees a second.
            EXPECT_LE(std::abs(rig->FieldOfView() - previous), 35.0f * Frame + 1e-3f);
            previous = rig->FieldOfView();
        }
    }
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 38.0f);
}

TEST_F(CameraManagerTest, TheBoostEndsBackAtFortyFiveOverOneSecond) {
    cameras->FocusOnPlayer(true);
    Run(0.4f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 38.0f);
    cameras->FocusOnPlayer(false);
    // Widening takes longer than the 0.4 s of narrowing, so after half a second the view must lie
    // strictly between 38 and 45.
    Run(0.5f);
    EXPECT_GT(rig->FieldOfView(), 38.0f);
    EXPECT_LT(rig->FieldOfView(), 45.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 45.0f);
}

TEST_F(CameraManagerTest, AFieldOfViewWithoutDurationIsSetAtOnceAndLeavesARunningTween) {
    cameras->UpdateFOV(50.0f, 0.0f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 50.0f);
    EXPECT_EQ(TweensOnRig(), 0u);

    cameras->FocusOnPlayer(true);
    Run(0.2f);
    // The immediate write does not cancel the tween started above. The 50 lasts only until the
    // next step, when the tween writes its own value again and goes on to 38.
    cameras->UpdateFOV(50.0f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 50.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 38.0f) << "the narrowing tween goes on writing";
}

TEST_F(CameraManagerTest, OpeningAndClosingTheBagQuicklyEndsOnTheRunningView) {
    cameras->CameraMoveUp(0.4f);
    Run(0.2f);
    EXPECT_GT(rig->FollowOffset().y, CameraManager::RunFollowOffset.y);
    cameras->ResetPos(0.4f);
    // The reset runs beside the upward move, with one tween for each call. The upward one began
    // 0.2 s earlier and ends first, leaving one; the reset then writes last, which is why the rig
    // ends on the running offsets.
    EXPECT_EQ(TweensOnRig(), 2u);
    Run(0.2f);
    EXPECT_EQ(TweensOnRig(), 1u);
    Run(0.2f);
    EXPECT_EQ(TweensOnRig(), 0u);
    ExpectVec(rig->FollowOffset(), CameraManager::RunFollowOffset);
    ExpectVec(rig->CameraOffset(), CameraManager::RunCameraOffset);
}

TEST_F(CameraManagerTest, BothOffsetsMoveOnOneCurve) {
    cameras->CameraMoveUp(0.4f);
    Run(0.1f);
    // The same fraction of the way for both offsets.
    const float follow = (rig->FollowOffset().y - CameraManager::RunFollowOffset.y) /
                         (CameraManager::BagFollowOffset.y - CameraManager::RunFollowOffset.y);
    const float camera = (rig->CameraOffset().y - CameraManager::RunCameraOffset.y) /
                         (CameraManager::BagCameraOffset.y - CameraManager::RunCameraOffset.y);
    EXPECT_NEAR(follow, camera, 1e-5f);
    // OutQuad at a quarter of the time: 1 - 0.75^2.
    EXPECT_NEAR(follow, 0.4375f, 1e-4f);
}

TEST_F(CameraManagerTest, OffsetsWithoutDurationAreSetInTheSameFrame) {
    // The duration defaults to zero, which writes the values directly and creates no tween, so no
    // step is needed before reading them.
    cameras->CameraMoveUp();
    ExpectVec(rig->FollowOffset(), CameraManager::BagFollowOffset);
    ExpectVec(rig->CameraOffset(), CameraManager::BagCameraOffset);
    EXPECT_EQ(TweensOnRig(), 0u);
    cameras->UpdateCameraOffset({1.0f, 2.0f, 3.0f});
    cameras->UpdateFollowOffset({4.0f, 5.0f, 6.0f});
    ExpectVec(rig->CameraOffset(), {1.0f, 2.0f, 3.0f});
    ExpectVec(rig->FollowOffset(), {4.0f, 5.0f, 6.0f});
}

TEST_F(CameraManagerTest, SingleOffsetsEaseInOutToTheirValue) {
    cameras->UpdateFollowOffset({0.0f, 10.0f, 0.0f}, 1.0f);
    Run(0.5f);
    // InOutQuad is half way at half the time.
    EXPECT_NEAR(rig->FollowOffset().y, (CameraManager::RunFollowOffset.y + 10.0f) / 2.0f, 1e-4f);
    Run(0.5f);
    ExpectVec(rig->FollowOffset(), {0.0f, 10.0f, 0.0f});
}

TEST_F(CameraManagerTest, ARigGoneMidTweenEndsTheTweenQuietly) {
    cameras->CameraMoveUp(0.4f);
    engine.Destroy(rig->GetGameObject());
    Run(0.5f);
    // Counts the records of the whole engine, because the rig pointer must not be used once its
    // object is destroyed. Zero shows that the orphaned tween gave its record back.
    EXPECT_EQ(Platform::Engine::Current().Tweens().RecordsInUse(), 0u);
}

} // namespace

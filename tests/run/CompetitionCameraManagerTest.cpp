/*
 * Checks the race camera: it takes a racer as its target and changes its follow offset at once or
 * over time. The rig is a plain component that the test hands over and reads back after stepping
 * the engine.
 */
#include <gtest/gtest.h>

#include "platform/graphics/CameraRig.h"
#include "platform/world/Engine.h"
#include "run/CompetitionCameraManager.h"
#include "support/ThrownMessage.h"

using MyGame::CompetitionCameraManager;

namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(CompetitionCameraManager, FollowsTheRacerAndClosesInForTheRush) {
    Platform::Engine engine;
    Platform::CameraRig& rig = engine.CreateObject("RaceCamera").AddComponent<Platform::CameraRig>();
    CompetitionCameraManager& cameras =
        engine.CreateObject("CompetitionCameraManager").AddComponent<CompetitionCameraManager>();
    cameras.SetVirtualCamera(&rig);
    Platform::Transform& racer = engine.CreateObject("Racer").GetTransform();

    cameras.SetUpPlayer(racer);
    // The one call sets both targets, so the rig moves with the racer and also looks at it.
    EXPECT_EQ(rig.Follow(), &racer);
    EXPECT_EQ(rig.LookAt(), &racer);

    cameras.UpdateFollowOffset(CompetitionCameraManager::RaceStartFollowOffset);
    EXPECT_EQ(rig.FollowOffset(), CompetitionCameraManager::RaceStartFollowOffset);

    cameras.UpdateFollowOffset(CompetitionCameraManager::RushFollowOffset,
                               CompetitionCameraManager::RushDuration);
    // Thirty frames are 0.5 s, half of the rush. The height is then midway between 12 and 4.5,
    // which is 8.25.
    for (int i = 0; i < 30; ++i)
        engine.Step(Frame);
    // InOutQuad is half way at half the time.
    EXPECT_NEAR(rig.FollowOffset().y, (12.0f + 4.5f) / 2.0f, 1e-4f);
    for (int i = 0; i < 30; ++i)
        engine.Step(Frame);
    // Compared exactly, without a tolerance: a finished tween must land on the constant itself.
    EXPECT_EQ(rig.FollowOffset(), CompetitionCameraManager::RushFollowOffset);
}

TEST(CompetitionCameraManager, WithoutARigSaysSo) {
    Platform::Engine engine;
    CompetitionCameraManager& cameras =
        engine.CreateObject("CompetitionCameraManager").AddComponent<CompetitionCameraManager>();
    // No rig was set, so even a change without duration has to throw instead of passing silently.
    EXPECT_NE(Testing::ThrownMessage([&] {
                  cameras.UpdateFollowOffset({0, 1, 0});
              }).find("no camera rig"),
              std::string::npos);
}

} // namespace

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "competition/CompetitionPlayer.h"
#include "competition/CompetitionPlayerController.h"
#include "platform/graphics/CameraRig.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "run/CompetitionCameraManager.h"

namespace {

using MyGame::CompetitionCameraManager;
using MyGame::CompetitionPlayer;
using MyGame::CompetitionPlayerController;

constexpr float Frame = 1.0f / 60.0f;

// The player's racer with its steering, the race camera and the stick "Joystick", in a bare engine.
struct Steering {
    Steering() {
        rig = &engine.CreateObject("RaceCamera").AddComponent<Platform::CameraRig>();
        CompetitionCameraManager& cameras =
            engine.CreateObject("CompetitionCameraManager").AddComponent<CompetitionCameraManager>();
        cameras.SetVirtualCamera(rig);
        Platform::GameObject& canvas = engine.CreateUIObject("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        stick = &engine.CreateUIObject("Joystick", &canvas.GetTransform())
                     .AddComponent<Platform::OnScreenJoystick>();
        stick->SetControlName("Joystick");
        Platform::GameObject& object = engine.CreateObject("You");
        object.AddComponent<Platform::CharacterMover>().SetCapsule({0, 0.5f, 0}, 0.3f, 1.0f);
        racer = &object.AddComponent<CompetitionPlayer>();
        racer->SetCompetitionBaseSpeed(4.0f);
        controller = &object.AddComponent<CompetitionPlayerController>();
        engine.Step(Frame);
    }
    glm::vec3 At() const { return racer->GetTransform().Position(); }

    Platform::Engine engine;
    Platform::CameraRig* rig = nullptr;
    Platform::OnScreenJoystick* stick = nullptr;
    CompetitionPlayer* racer = nullptr;
    CompetitionPlayerController* controller = nullptr;
};

TEST(CompetitionPlayerControllerTest, TheStickCountsOnlyOnceTheCollectionStageSwitchesItOn) {
    Steering s;
    EXPECT_EQ(s.rig->FollowOffset(), CompetitionCameraManager::RaceStartFollowOffset);
    s.stick->SetAxes({0.0f, 1.0f});
    s.engine.Step(Frame);
    EXPECT_EQ(s.At(), glm::vec3(0.0f));
    EXPECT_FALSE(s.racer->IsRunning());

    s.controller->IsActive = true;
    // A stick barely pushed walks at full speed, in its direction only: right moves along +x.
    s.stick->SetAxes({0.0001f, 0.0f});
    s.engine.Step(Frame);
    EXPECT_NEAR(s.At().x, 4.0f * Frame, 1e-5f);
    EXPECT_NEAR(s.At().z, 0.0f, 1e-6f);
    EXPECT_TRUE(s.racer->IsRunning());
    // It turns toward where it walks, Δt x 15 of the way each frame.
    for (int i = 0; i < 60; ++i)
        s.engine.Step(Frame);
    EXPECT_NEAR(s.racer->GetTransform().Forward().x, 1.0f, 1e-3f);

    // Let go: the running stops at once and the facing stays.
    s.stick->SetAxes({0.0f, 0.0f});
    const glm::vec3 rest = s.At();
    s.engine.Step(Frame);
    EXPECT_FALSE(s.racer->IsRunning());
    EXPECT_EQ(s.At(), rest);
    EXPECT_NEAR(s.racer->GetTransform().Forward().x, 1.0f, 1e-3f);
    EXPECT_EQ(CompetitionPlayerController::StickDirection({0.000005f, 0.0f}), glm::vec3(0.0f));
}

TEST(CompetitionPlayerControllerTest, InFlightTheRacerDriftsSidewaysWithinFourUnits) {
    Steering s;
    s.controller->IsActive = true;
    s.racer->SetCompetitionBaseFlySpeed(80.0f);
    // Taking off beyond the limit: the first flight frame brings it in.
    s.racer->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    s.racer->OnAreaEntered("JumpArea");
    s.engine.Step(Frame);
    EXPECT_FLOAT_EQ(s.At().x, 4.0f);
    // At rest within the limit x stays; pushed left and up it drifts by the direction's x only.
    s.racer->GetTransform().SetPosition({1.0f, s.At().y, s.At().z});
    s.engine.Step(Frame);
    EXPECT_FLOAT_EQ(s.At().x, 1.0f);
    s.stick->SetAxes({-1.0f, 1.0f});
    s.engine.Step(Frame);
    EXPECT_NEAR(s.At().x, 1.0f - 4.0f * Frame / std::sqrt(2.0f), 1e-5f);
    // Held right for long it stays at +4.
    s.stick->SetAxes({1.0f, 0.0f});
    for (int i = 0; i < 100 && s.racer->IsFlying(); ++i)
        s.engine.Step(Frame);
    EXPECT_FLOAT_EQ(s.At().x, 4.0f);
}

TEST(CompetitionPlayerControllerTest, DuringTheRushTheStickHasNoSayAndTheCameraClosesIn) {
    Steering s;
    s.controller->IsActive = true;
    s.stick->SetAxes({1.0f, 0.0f});
    s.racer->OnAreaEntered("RushArea");
    const glm::vec3 before = s.At();
    s.engine.Step(Frame);
    EXPECT_FLOAT_EQ(s.At().x, before.x);
    for (int i = 0; i < 61; ++i)
        s.engine.Step(Frame);
    EXPECT_EQ(s.rig->FollowOffset(), CompetitionCameraManager::RushFollowOffset);
}

} // namespace

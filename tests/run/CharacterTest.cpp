/*
 * Checks how a character turns run events into animator parameters and how it wears a trail. The
 * fixture builds a figure whose animator has the parameters the tests read, and a child transform
 * that serves as the trail slot. Some tests call the character and read the animator's values and
 * trigger counts. The others hand it trails and look at parent, pose, active state and lifetime.
 * Frames are stepped only where the destruction of an object has to take effect.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/base/EulerAngles.h"
#include "platform/world/Engine.h"
#include "run/Character.h"
#include "run/Trail.h"

using MyGame::Character;
using MyGame::Trail;
using Platform::Animator;

namespace {

// A figure with the named parameters of the animation contract and a trail slot on its back.
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        Platform::GameObject& body = engine.CreateObject("Figure");
        Animator& a = body.AddComponent<Animator>();
        a.AddParameter("RunSpeed", Animator::ParameterType::Float);
        a.AddParameter("isRunning", Animator::ParameterType::Bool);
        for (const char* trigger : {"JumpUp", "JumpDown", "AfterJump", "Victory1", "Victory2", "Victory3"})
            a.AddParameter(trigger, Animator::ParameterType::Trigger);
        slot = &engine.CreateObject("Back", &body.GetTransform()).GetTransform();
        // Away from the body's origin, so a trail placed on the body instead of the slot would be
        // noticed.
        slot->SetLocalPosition({0.0f, 0.6f, -0.2f});
        character = &body.AddComponent<Character>();
        character->SetTrailSlot(slot);
        animator = &a;
    }

    Trail& MakeTrail(const std::string& name) { return engine.CreateObject(name).AddComponent<Trail>(); }

    // Sums all three triggers, so a test can tell that a place fired its own trigger and no other
    // one besides.
    int VictoryCount() const {
        return animator->TriggerCount("Victory1") + animator->TriggerCount("Victory2") +
               animator->TriggerCount("Victory3");
    }

    Platform::Engine engine;
    Animator* animator = nullptr;
    Platform::Transform* slot = nullptr;
    Character* character = nullptr;
};

TEST_F(CharacterTest, RunSpeedIsATenthOfTheMoveSpeedUpToFour) {
    // The pairs surround the cap: 39 gives 3.9 just below it, 40 reaches 4 exactly, and 80 would
    // give 8 but is held at 4.
    const struct {
        float speed, runSpeed;
    } cases[] = {{0.0f, 0.0f}, {15.0f, 1.5f}, {39.0f, 3.9f}, {40.0f, 4.0f}, {80.0f, 4.0f}};
    for (const auto& c : cases) {
        character->SetMoveSpeed(c.speed);
        EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), c.runSpeed) << "speed " << c.speed;
    }
}

TEST_F(CharacterTest, VictoryFiresOnlyForThePodiumPlaces) {
    // Values on both sides of 1 to 3, including zero and a negative one, must be ignored without
    // firing anything.
    for (const int place : {0, 4, -1, 100})
        character->Victory(place);
    EXPECT_EQ(VictoryCount(), 0);
    character->Victory(2);
    EXPECT_EQ(animator->TriggerCount("Victory2"), 1);
    // The sum is still 1, so place 2 did not set off a second trigger as well.
    EXPECT_EQ(VictoryCount(), 1);
}

TEST_F(CharacterTest, NamedTriggersAndRunningReachTheAnimator) {
    character->JumpUp();
    character->JumpDown();
    character->AfterJump();
    character->SetRunning(true);
    EXPECT_EQ(animator->TriggerCount("JumpUp"), 1);
    EXPECT_EQ(animator->TriggerCount("JumpDown"), 1);
    EXPECT_EQ(animator->TriggerCount("AfterJump"), 1);
    EXPECT_TRUE(animator->GetBool("isRunning"));
}

TEST_F(CharacterTest, ATrailSitsOnTheSlotTiltedBack36Degrees) {
    Trail& trail = MakeTrail("Trail");
    // Moved away first, so the zero distance below proves that putting the trail on resets its
    // position and does not merely keep a lucky one.
    trail.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    character->SetUpTrail(&trail);
    EXPECT_EQ(character->GetTrail(), &trail);
    EXPECT_EQ(trail.GetTransform().Parent(), slot);
    EXPECT_FLOAT_EQ(glm::distance(trail.GetTransform().Position(), slot->Position()), 0.0f);
    // -36 degrees about the slot's x axis: the angles read back as (324, 0, 0) and the trail's forward
    // leans from the slot's forward toward its up.
    const glm::vec3 euler = Platform::QuatToEuler(trail.GetTransform().LocalRotation());
    EXPECT_NEAR(euler.x, 324.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    // Checks the sense of the tilt without relying on the Euler conversion: turning +z by -36
    // degrees about x gives (0, sin 36, cos 36), about (0, 0.588, 0.809). A turn the other way
    // would make y negative.
    const glm::vec3 forward = trail.GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    const float tilt = glm::radians(36.0f);
    EXPECT_NEAR(glm::distance(forward, glm::vec3(0.0f, std::sin(tilt), std::cos(tilt))), 0.0f, 1e-5f);
}

TEST_F(CharacterTest, ANewTrailDestroysTheOldOne) {
    Trail& first = MakeTrail("First");
    character->SetUpTrail(&first);
    // Taken while the first trail is alive. The reference tests false once its object is gone,
    // whereas the plain reference to the trail must not be touched after that.
    const Platform::Ref<Platform::GameObject> old(&first.GetGameObject());
    Trail& second = MakeTrail("Second");
    character->SetUpTrail(&second);
    // The old trail is expected to be gone after a frame, not right after the call, so the step
    // has to come before the check.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(old);
    EXPECT_EQ(character->GetTrail(), &second);
}

TEST_F(CharacterTest, TrailVisibilitySwitchesTheTrailAndIsHarmlessWithoutOne) {
    // Both calls come before a trail is set and must pass without effect.
    character->SetTrailVisible(true);
    character->SetTrailVisible(false);
    EXPECT_EQ(character->GetTrail(), nullptr);
    Trail& trail = MakeTrail("Trail");
    character->SetUpTrail(&trail);
    character->SetTrailVisible(false);
    EXPECT_FALSE(trail.GetGameObject().ActiveSelf());
    character->SetTrailVisible(true);
    EXPECT_TRUE(trail.GetGameObject().ActiveSelf());
}

} // namespace

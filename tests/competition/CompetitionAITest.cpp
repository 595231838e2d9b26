/*
 * Puts a computer-run racer on a flat walkable floor and checks how it picks items, walks to them,
 * heads for the start line and gives way to the rush. The opponent tests each build their own
 * Field, place the racer and any items through it, then call the driver's stage methods by hand
 * and step the engine so that the navigation agent moves the racer. No race manager takes part, so
 * only the test takes an item away or changes the stage. The last test leaves the floor out and
 * draws from the name lists alone.
 */
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "competition/CompetitionAI.h"
#include "competition/CompetitionPlayer.h"
#include "competition/NamesConfig.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::CompetitionAI;
using MyGame::CompetitionPlayer;

constexpr float Frame = 1.0f / 60.0f;

// An open floor of 60 x 60 units with one opponent on it; items are trigger spheres on the item layer.
struct Field {
    Field() {
        Platform::LayerTable::Define(9, std::string(MyGame::Constant::Layer::SpeedItemLayerName));
        Platform::NavigationWorld::Area area;
        area.floors = {{{-30.0f, -30.0f}, {30.0f, 30.0f}}};
        // The same 0.3 as the capsule radius in Opponent, which the first test expects of the
        // agent too.
        area.agentRadius = 0.3f;
        engine.Navigation().Build(area);
    }

    // The walking speed is set before the driver is added, and one frame is stepped so that the
    // new components have run once before a test reads them. The reference belongs to an object of
    // the engine: it must not be used after that object is destroyed or the Field is gone.
    CompetitionAI& Opponent(glm::vec3 at) {
        Platform::GameObject& object = engine.CreateObject("Opponent");
        object.GetTransform().SetPosition(at);
        object.AddComponent<Platform::CharacterMover>().SetCapsule({0, 0.5f, 0}, 0.3f, 1.0f);
        CompetitionPlayer& racer = object.AddComponent<CompetitionPlayer>();
        racer.SetCompetitionBaseSpeed(5.0f);
        CompetitionAI& ai = object.AddComponent<CompetitionAI>();
        engine.Step(Frame);
        return ai;
    }

    // The trigger sphere is centred 0.3 above the object's own position, and it is that position
    // the driver is expected to report as its target. No frame is stepped here, so a search made
    // straight afterwards has to find the new item.
    Platform::GameObject& Item(glm::vec3 at) {
        Platform::GameObject& object = engine.CreateObject("Item");
        object.SetLayer(MyGame::Constant::Layer::SpeedItemLayer());
        object.GetTransform().SetPosition(at);
        Platform::Collider& volume = object.AddComponent<Platform::Collider>();
        volume.SetSphere({0, 0.3f, 0}, 0.4f);
        volume.SetTrigger(true);
        return object;
    }

    // Runs the collection stage's calls for up to `seconds`, until the opponent has no target.
    void CollectUntilNoTarget(CompetitionAI& ai, float seconds) {
        // Ends either way, target dropped or time used up, without telling which, so a caller has
        // to check HasTarget itself. The driver decides before each step, and the step then moves
        // the racer.
        for (float t = 0.0f; t < seconds && ai.HasTarget(); t += Frame) {
            ai.CollectingUpdate();
            engine.Step(Frame);
        }
    }

    Platform::Engine engine;
};

TEST(CompetitionAITest, TheAgentTakesTheRacersWalkingSpeed) {
    Field field;
    CompetitionAI& ai = field.Opponent({0, 0, 0});
    const Platform::NavigationAgent& agent = *ai.MeshAgent();
    EXPECT_FLOAT_EQ(agent.Speed(), 5.0f);
    EXPECT_FLOAT_EQ(agent.Radius(), 0.3f);
    EXPECT_FLOAT_EQ(agent.AngularSpeed(), 1000.0f);
    EXPECT_FLOAT_EQ(agent.Acceleration(), 50.0f);
    EXPECT_FLOAT_EQ(agent.StoppingDistance(), 0.5f);
}

TEST(CompetitionAITest, ItWalksToAnItemInsideItsBoxStopsThereAndChoosesAgain) {
    Field field;
    CompetitionAI& ai = field.Opponent({0, 0, 0});
    // Nothing in the 30-unit box: it stands and searches again next time.
    field.Item({16.0f, 0.0f, 0.0f});
    // A 30-unit box reaches 15 units to each side, so from x = 0 the item at x = 16 is just
    // outside it. Once the racer stands near x = 6 the same item is about 10 units away.
    ai.CollectingUpdate();
    EXPECT_FALSE(ai.HasTarget());
    EXPECT_FALSE(ai.Racer()->IsRunning());

    Platform::GameObject& near = field.Item({6.0f, 0.0f, 4.0f});
    ai.CollectingUpdate();
    ASSERT_TRUE(ai.HasTarget());
    EXPECT_EQ(ai.TargetPos(), near.GetTransform().Position());
    EXPECT_TRUE(ai.Racer()->IsRunning());

    // Another racer takes it first: the opponent walks to the empty spot, stops, and drops the target.
    near.SetActive(false);
    // The spot is about 7.2 units away, some 1.5 s at speed 5, so 10 s is ample.
    field.CollectUntilNoTarget(ai, 10.0f);
    EXPECT_FALSE(ai.HasTarget());
    const glm::vec3 at = ai.Racer()->GetTransform().Position();
    // Measured on the ground plane. The agent may stop 0.5 short and a frame at speed 5 covers
    // about 0.08, which together stay under 0.6.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(6.0f, 4.0f)), 0.6f);
    // The far item is now within reach of the box.
    ai.CollectingUpdate();
    ASSERT_TRUE(ai.HasTarget());
    EXPECT_EQ(ai.TargetPos(), glm::vec3(16.0f, 0.0f, 0.0f));
}

TEST(CompetitionAITest, ClearingTheTargetStopsTheRacer) {
    Field field;
    CompetitionAI& ai = field.Opponent({0, 0, 0});
    field.Item({5.0f, 0.0f, 0.0f});
    ai.CollectingUpdate();
    field.engine.Step(Frame);
    // The step before this gets the racer under way, so the call has to end both the racer's
    // running state and the agent's movement.
    ai.ClearTarget();
    EXPECT_FALSE(ai.HasTarget());
    EXPECT_FALSE(ai.Racer()->IsRunning());
    EXPECT_TRUE(ai.MeshAgent()->IsStopped());
}

TEST(CompetitionAITest, TheStartLinePointLiesOnTheRacersOwnSide) {
    const glm::vec3 line(0.0f, 0.0f, 15.0f);
    // Zero counts as the right-hand side, and -0.01 shows that the sign alone decides, however
    // close to the middle the racer stands.
    for (const float x : {-3.0f, -0.01f, 0.0f, 2.0f}) {
        SCOPED_TRACE(x);
        Field field;
        for (int i = 0; i < 20; ++i) {
            CompetitionAI& ai = field.Opponent({x, 0.0f, 0.0f});
            ai.MoveToStartLine(line);
            const glm::vec3 goal = ai.MeshAgent()->Destination();
            EXPECT_FLOAT_EQ(goal.z, line.z);
            if (x < 0.0f) {
                EXPECT_LE(goal.x, 0.0f);
                EXPECT_GE(goal.x, -5.0f);
            } else {
                EXPECT_GE(goal.x, 0.0f);
                EXPECT_LE(goal.x, 5.0f);
            }
            EXPECT_TRUE(ai.Racer()->IsRunning());
            EXPECT_FALSE(ai.MeshAgent()->IsStopped());
            // Removed before the next one is placed at the same spot, so that the opponents do not
            // pile up there.
            field.engine.Destroy(ai.GetGameObject());
        }
    }
}

TEST(CompetitionAITest, TheRushSwitchesTheAgentOff) {
    Field field;
    CompetitionAI& ai = field.Opponent({0, 0, 0});
    // From x = 0 this goal may lie up to 5 units to the side, so an agent still steering could
    // pull the racer sideways; the unchanged x below rules that out.
    ai.MoveToStartLine({0, 0, 15});
    ai.Racer()->OnAreaEntered("RushArea");
    EXPECT_FALSE(ai.MeshAgent()->Enabled());
    // From then on only the rush moves it: straight along +z.
    const glm::vec3 before = ai.Racer()->GetTransform().Position();
    field.engine.Step(Frame);
    const glm::vec3 after = ai.Racer()->GetTransform().Position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_GT(after.z, before.z);
}

TEST(CompetitionAITest, NamesAreDrawnWithoutRepeatsFromTheChosenList) {
    Platform::Engine engine;
    const MyGame::NamesConfig names;
    ASSERT_EQ(names.MaleNames.size(), 20u);
    ASSERT_EQ(names.FemaleNames.size(), 20u);
    EXPECT_EQ(names.MaleNames.front(), "Bernardo");
    EXPECT_EQ(names.MaleNames.back(), "Fermin");
    EXPECT_EQ(names.FemaleNames.front(), "Isabel");
    EXPECT_EQ(names.FemaleNames.back(), "Pansy");
    const std::vector<std::string> three = names.GetNames(true, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u);
    for (const std::string& name : three)
        EXPECT_NE(std::find(names.MaleNames.begin(), names.MaleNames.end(), name), names.MaleNames.end());
    const std::vector<std::string> all = names.GetNames(false, 20);
    // Drawing as many names as the list holds leaves no slack: a single repeat would make the set
    // smaller than 20.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 20u);
    EXPECT_TRUE(names.GetNames(false, 0).empty());
    // One name more than the list holds has to throw, with the count and the list in the message,
    // instead of repeating a name or returning a short list.
    EXPECT_NE(Testing::ThrownMessage([&] { names.GetNames(true, 21); }).find("21 male names"),
              std::string::npos);
}

} // namespace

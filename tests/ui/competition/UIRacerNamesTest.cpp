#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "support/RaceRig.h"
#include "ui/competition/UIRacerNames.h"

namespace {

using States = MyGame::CompetitionManager::States;

MyGame::UIRacerNames& Names(Platform::Engine& engine) {
    std::vector<MyGame::UIRacerNames*> found;
    engine.FindObjectsOfType(found);
    if (found.size() != 1)
        throw Platform::Error("expected one UIRacerNames, found " + std::to_string(found.size()));
    return *found.front();
}

// Each opponent's name stands over its own racer from the countdown on, the player's racer carries none,
// and the names leave when the race ends.
TEST(UIRacerNamesTest, EachOpponentIsNamedOverItsRacerUntilTheRaceEnds) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    race.StepUntil(States::Prepare);
    race.Step();
    MyGame::UIRacerNames& names = Names(engine);
    const std::vector<MyGame::CompetitionPlayer*> opponents = race.Opponents();
    ASSERT_EQ(opponents.size(), MyGame::UIRacerNames::Capacity);
    std::set<std::string> shown;
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(names.Racer(i), opponents[i]);
        ASSERT_NE(names.Label(i), nullptr);
        EXPECT_EQ(names.Label(i)->GetText(), opponents[i]->PlayerName());
        shown.insert(names.Label(i)->GetText());
    }
    EXPECT_EQ(shown.count(race.You().PlayerName()), 0u);

    // Left and right on screen follow the racers: the camera looks along +z from behind them, so the
    // racer furthest along +x is named furthest right, as the stick pushed right moves a racer right.
    race.StepUntil(States::StartCollect);
    race.Step();
    std::size_t left = 0, right = 0;
    for (std::size_t i = 1; i < opponents.size(); ++i) {
        if (opponents[i]->GetTransform().Position().x < opponents[left]->GetTransform().Position().x)
            left = i;
        if (opponents[i]->GetTransform().Position().x > opponents[right]->GetTransform().Position().x)
            right = i;
    }
    ASSERT_NE(left, right);
    ASSERT_TRUE(names.Label(left)->GetGameObject().ActiveSelf());
    ASSERT_TRUE(names.Label(right)->GetGameObject().ActiveSelf());
    EXPECT_LT(names.Label(left)->GetTransform().LocalPosition().x,
              names.Label(right)->GetTransform().LocalPosition().x);

    race.StepUntil(States::End, 90.0);
    race.Step();
    EXPECT_FALSE(names.GetGameObject().ActiveInHierarchy());
}

} // namespace

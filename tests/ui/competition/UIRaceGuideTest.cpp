#include "ui/competition/UIRaceGuide.h"

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/RaceAutopilot.h"
#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "flow/GameMain.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/io/Settings.h"
#include "support/RaceRig.h"

namespace {

using MyGame::UIRaceGuide;
using Hint = UIRaceGuide::Hint;
using States = MyGame::CompetitionManager::States;
using Testing::RaceRig;

constexpr float Frame = 1.0f / 60.0f;

UIRaceGuide& Guide(RaceRig& race) {
    std::vector<UIRaceGuide*> guides;
    race.rig.Engine().FindObjectsOfType(guides);
    EXPECT_EQ(guides.size(), 1u);
    return *guides.at(0);
}

void Hold(glm::vec2 axes) {
    Platform::OnScreenControls::Joystick("Joystick").SetAxes(axes);
}

bool Showing(const UIRaceGuide& guide, const std::string& part) {
    const Platform::Transform* found = guide.GetTransform().Find(part);
    return found && found->GetGameObject().ActiveInHierarchy();
}

void StepSeconds(RaceRig& race, float seconds) {
    race.rig.StepFrames(static_cast<int>(seconds / Frame + 0.5f));
}

// A first race played by a racer who stands still: the timer counts the collection down, the drag hint
// and its hand come after a second of standing and go for the collection once the thumb is down; when
// the wall drops the follow hint shows and grows while the racer waits. Nothing is learned.
TEST(UIRaceGuideTest, AStillFirstRacerIsToldToDragThenToFollowTheArrow) {
    RaceRig race(3);
    UIRaceGuide& guide = Guide(race);
    EXPECT_FALSE(guide.Learned());
    race.StepUntil(States::StartCollect);
    race.Step();
    EXPECT_TRUE(Showing(guide, "CollectTimer"));
    EXPECT_EQ(guide.GetTransform()
                  .Find("CollectTimer")
                  ->Find("TimerText")
                  ->GetGameObject()
                  .GetComponent<Platform::Text>()
                  ->GetText(),
              "0:15");
    StepSeconds(race, 0.8f);
    EXPECT_EQ(guide.Shown(), Hint::None) << "a moment to find the stick first";
    StepSeconds(race, 0.4f);
    EXPECT_EQ(guide.Shown(), Hint::Collect);
    EXPECT_TRUE(Showing(guide, "RaceHint"));
    EXPECT_TRUE(Showing(guide, "RaceHintHand"));
    Hold({1.0f, 0.0f});
    race.Step();
    EXPECT_EQ(guide.Shown(), Hint::None);
    EXPECT_FALSE(Showing(guide, "RaceHintHand"));
    Hold({0.0f, 0.0f});
    StepSeconds(race, 1.2f);
    EXPECT_EQ(guide.Shown(), Hint::None) << "a racer who has dragged knows how";
    EXPECT_EQ(guide.GetTransform()
                  .Find("CollectTimer")
                  ->Find("TimerText")
                  ->GetGameObject()
                  .GetComponent<Platform::Text>()
                  ->GetText(),
              "0:13");

    race.StepUntil(States::StartJump);
    race.Step();
    EXPECT_FALSE(Showing(guide, "CollectTimer"));
    EXPECT_EQ(guide.Shown(), Hint::Follow);
    EXPECT_FALSE(Showing(guide, "RaceHintHand"));
    const Platform::Transform& hint = *guide.GetTransform().Find("RaceHint");
    const float first = hint.LocalScale().x;
    StepSeconds(race, UIRaceGuide::GrowSeconds);
    EXPECT_GT(hint.LocalScale().x, first + 0.25f) << "the hint grows while the racer waits";
    EXPECT_LE(hint.LocalScale().x, UIRaceGuide::MaxScale * 1.05f);
    EXPECT_EQ(guide.ShownInOrder(), (std::array<Hint, 2>{Hint::Collect, Hint::Follow}));
    EXPECT_FALSE(UIRaceGuide::StoredLearned());
}

// A racer who steers from the start never sees a hint; steering after the wall drops is stored, and the
// next race shows no hint even to a racer who then stands still (the timer still counts).
TEST(UIRaceGuideTest, ARacerWhoSteersNeverSeesTheHintsAgain) {
    RaceRig race(3);
    const auto steer = [] {
        glm::vec2 axes(0.0f);
        RaceAutopilot::Steer(axes);
        Hold(axes);
    };
    race.StepUntil(States::StartCollect);
    while (race.Race().State() != States::End) {
        steer();
        race.Step();
        ASSERT_EQ(Guide(race).Shown(), Hint::None);
        ASSERT_LT(race.Now(), race.loadedAt + 90.0) << "the race never ended";
    }
    EXPECT_TRUE(Guide(race).Learned());
    EXPECT_FALSE(UIRaceGuide::StoredLearned()) << "stored as the race scene goes";

    MyGame::CompetitionManager::Instance().OnCompetitionFinish();
    race.rig.StepUntil(MyGame::GameMain::States::Main);
    race.Step();
    EXPECT_EQ(Platform::Settings::GetInt(UIRaceGuide::LearnedKey), 1);
    MyGame::GameMain::Instance().StartCompetition();
    race.rig.StepUntil(MyGame::GameMain::States::Competition);
    race.StepUntil(States::StartCollect);
    race.Step();
    EXPECT_TRUE(Showing(Guide(race), "CollectTimer"));
    race.StepUntil(States::StartJump);
    StepSeconds(race, 3.0f);
    EXPECT_EQ(Guide(race).ShownInOrder(), (std::array<Hint, 2>{Hint::None, Hint::None}));
}

// A stored flag that is neither 0 nor 1 teaches again, as an absent one does.
TEST(UIRaceGuideTest, AStoredFlagOutOfRangeTeachesAgain) {
    RaceRig race(3);
    race.rig.Dir().Write("Settings.json", R"({"RaceGuideLearned":7})");
    EXPECT_FALSE(UIRaceGuide::StoredLearned());
    race.rig.Dir().Write("Settings.json", R"({"RaceGuideLearned":1})");
    EXPECT_TRUE(UIRaceGuide::StoredLearned());
}

} // namespace

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICountdown.h"
#include "ui/competition/UIPlayerDistance.h"
#include "ui/competition/UIPlayerEnergy.h"
#include "ui/competition/UIPlayerPosition.h"

namespace {

using Testing::RaceHudScene;

// The labels the countdown shows, with their texts.
std::vector<const Platform::Text*> LiveLabels(const MyGame::UICountdown& countdown) {
    std::vector<const Platform::Text*> labels;
    for (const Platform::Transform* child : countdown.GetTransform().Children())
        if (child->GetGameObject().ActiveInHierarchy())
            labels.push_back(child->GetGameObject().GetComponent<Platform::Text>());
    return labels;
}

// "3", "2", "1", "GO!" appear one second apart, the first at once; each holds still for 0.5 s, then
// grows and fades for 1 s; the last is gone 4.5 s after the start.
TEST(RaceHudTest, CountdownShowsFourLabelsOneSecondApart) {
    RaceHudScene scene;
    MyGame::UICountdown& countdown = *scene.hud.countdown;
    countdown.StartCountdown();
    ASSERT_EQ(LiveLabels(countdown).size(), 1u);
    EXPECT_EQ(LiveLabels(countdown)[0]->GetText(), "3");

    // Each text with the first and last frame it was on screen, in order of appearance.
    struct Seen {
        std::string text;
        int firstFrame;
        int lastFrame;
    };
    std::vector<Seen> seen{{"3", 0, 0}};
    for (int frame = 1; frame <= 6 * 60; ++frame) {
        scene.Step();
        const std::vector<const Platform::Text*> labels = LiveLabels(countdown);
        EXPECT_LE(labels.size(), 2u) << "frame " << frame;
        for (const Platform::Text* label : labels) {
            auto known = std::find_if(seen.begin(), seen.end(),
                                      [&](const Seen& s) { return s.text == label->GetText(); });
            if (known == seen.end())
                seen.push_back({label->GetText(), frame, frame});
            else
                known->lastFrame = frame;
        }
        if (frame == 29) { // just before the first one starts to vanish
            EXPECT_FLOAT_EQ(labels.front()->GetTransform().LocalScale().x, 1.0f);
            EXPECT_FLOAT_EQ(labels.front()->Color().a, 1.0f);
        }
        if (frame == 60) { // half way through its vanishing, as the second arrives
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_GT(labels.front()->GetTransform().LocalScale().x, 3.0f);
            EXPECT_LT(labels.front()->Color().a, 0.5f);
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    const char* texts[] = {"3", "2", "1", "GO!"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(seen[i].text, texts[i]);
        EXPECT_NEAR(seen[i].firstFrame, 60 * static_cast<int>(i), 1);
        EXPECT_NEAR(seen[i].lastFrame, 60 * static_cast<int>(i) + 89, 1); // gone by 4.5 s for "GO!"
    }
}

TEST(RaceHudTest, EnergyShowsOneDecimal) {
    RaceHudScene scene;
    MyGame::UIPlayerEnergy& energy = *scene.hud.playerEnergy;
    struct Case {
        float energy;
        const char* text;
    };
    for (const Case c : {Case{2.0f, "2.0"}, Case{1.3f, "1.3"}, Case{1.0f + 0.1f + 0.2f, "1.3"},
                         Case{12.75f, "12.8"}, Case{0.04f, "0.0"}}) {
        energy.UpdateNum(c.energy);
        EXPECT_EQ(energy.NumText()->GetText(), c.text) << c.energy;
    }
}

// A second item within the punch's 0.25 s starts the punch over from the resting scale: the widget
// never springs further than one punch, is at rest 0.25 s after the second item, and no paused punch is
// left behind.
TEST(RaceHudTest, EnergyPunchRestartsInsteadOfStacking) {
    RaceHudScene scene;
    MyGame::UIPlayerEnergy& energy = *scene.hud.playerEnergy;
    energy.GetGameObject().SetActive(true);
    Platform::Transform& transform = energy.GetTransform();
    energy.UpdateNum(1.1f);
    scene.Step(6);
    ASSERT_NE(transform.LocalScale().x, 1.0f);
    energy.UpdateNum(1.2f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f);
    EXPECT_EQ(Platform::Engine::Current().Tweens().CountOn(&transform), 1u);
    float largest = 0.0f;
    for (int frame = 0; frame < 15; ++frame) {
        scene.Step();
        largest = std::max(largest, transform.LocalScale().x);
    }
    EXPECT_LE(largest, 2.0f + 1e-4f);
    EXPECT_GT(largest, 1.5f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f);
    EXPECT_EQ(Platform::Engine::Current().Tweens().CountOn(&transform), 0u);
}

TEST(RaceHudTest, DistanceShowsTheShortFormWithoutUnit) {
    RaceHudScene scene;
    MyGame::UIPlayerDistance& distance = *scene.hud.playerDistance;
    struct Case {
        long long metres;
        const char* text;
    };
    for (const Case c : {Case{0, "0"}, Case{9999, "9999"}, Case{12345, "12.34K"}, Case{1999999, "1.99M"}}) {
        distance.UpdateDistance(c.metres);
        EXPECT_EQ(distance.NumText()->GetText(), c.text);
    }
    distance.GetGameObject().SetActive(true);
    distance.PunchScale();
    scene.Step(3);
    EXPECT_GT(distance.GetTransform().LocalScale().x, 1.0f);
    scene.Run(0.25f);
    EXPECT_FLOAT_EQ(distance.GetTransform().LocalScale().x, 1.0f);
}

// One marker per racer, the player's drawn last and the only one with a name and a rank.
TEST(RaceHudTest, MiniMapMarksEveryRacerAndNamesOnlyThePlayer) {
    RaceHudScene scene;
    scene.AddField(0.0f, {0, 0, 0, 0, 0, 0, 0});
    MyGame::UICompetitionMiniMap& map = *scene.hud.miniMap;
    map.SetUpPlayers(scene.racers);
    map.GetGameObject().SetActive(true);
    ASSERT_EQ(map.PlayerPositions().size(), 8u);
    EXPECT_EQ(map.PlayerPosition(), map.PlayerPositions()[0]);
    EXPECT_EQ(map.PlayerPosition()->GetTransform().GetSiblingIndex() + 1,
              static_cast<int>(map.GetTransform().ChildCount()));
    for (const MyGame::UIPlayerPosition* marker : map.PlayerPositions()) {
        const bool mine = marker == map.PlayerPosition();
        EXPECT_EQ(marker->NameText()->GetGameObject().ActiveInHierarchy(), mine);
        EXPECT_EQ(marker->RankText()->GetGameObject().ActiveInHierarchy(), mine);
        // The player's marker is the larger one, with its outline.
        ASSERT_NE(marker->PlayerMark(), nullptr);
        EXPECT_EQ(marker->PlayerMark()->ActiveInHierarchy(), mine);
        EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, mine ? marker->PlayerScale() : 1.0f);
    }
    EXPECT_GT(map.PlayerPosition()->PlayerScale(), 1.0f);
    EXPECT_EQ(map.PlayerPosition()->NameText()->GetText(), "You");
}

// Markers stand at (strip length x distance / far end) and are not clamped; the player's rank counts
// only racers strictly ahead, so ties favour the player.
TEST(RaceHudTest, MiniMapPlacesMarkersAndRanksThePlayer) {
    RaceHudScene scene;
    scene.AddField(300.0f, {0, 350, 1400, 300, 299, 301, 700});
    MyGame::UICompetitionMiniMap& map = *scene.hud.miniMap;
    map.SetUpPlayers(scene.racers);
    map.GetGameObject().SetActive(true);
    // At 1280x720 the strip runs 950 units across the top.
    constexpr float L = 950.0f;
    ASSERT_FLOAT_EQ(map.MaxX(), L);
    map.SetMaxDistance(700);
    map.UpdatePositions();
    const float expected[] = {L * 300 / 700, 0.0f,          L * 350 / 700, 2 * L,
                              L * 300 / 700, L * 299 / 700, L * 301 / 700, L};
    for (std::size_t i = 0; i < 8; ++i) {
        const Platform::RectTransform& rect =
            *map.PlayerPositions()[i]->GetTransform().As<Platform::RectTransform>();
        EXPECT_NEAR(rect.AnchoredPosition().x, expected[i], 1e-3f) << i;
        EXPECT_EQ(rect.AnchoredPosition().y, 0.0f);
    }
    EXPECT_EQ(map.PlayerPosition()->RankText()->GetText(), "5th");

    // Level with the leader, the player leads.
    RaceHudScene::SetDistance(*scene.racers[0], 1400.0f);
    map.UpdatePositions();
    EXPECT_EQ(map.PlayerPosition()->RankText()->GetText(), "1st");
    // Without a scale yet, every marker waits at the start instead of going to infinity.
    map.SetMaxDistance(0);
    map.UpdatePositions();
    for (const MyGame::UIPlayerPosition* marker : map.PlayerPositions())
        EXPECT_EQ(marker->GetTransform().As<Platform::RectTransform>()->AnchoredPosition().x, 0.0f);
}

TEST(RaceHudTest, RankAndFarEndTexts) {
    RaceHudScene scene;
    scene.AddField(0.0f, {});
    MyGame::UICompetitionMiniMap& map = *scene.hud.miniMap;
    map.SetUpPlayers(scene.racers);
    MyGame::UIPlayerPosition& mine = *map.PlayerPosition();
    struct Case {
        int rank;
        const char* text;
    };
    for (const Case c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{8, "8th"},
                         Case{11, "11th"}, Case{21, "21th"}, Case{22, "22th"}, Case{23, "23th"}}) {
        mine.SetRank(c.rank);
        EXPECT_EQ(mine.RankText()->GetText(), c.text);
    }
    // The same rank again shows its text again, whatever the label was given in between.
    mine.RankText()->SetText("");
    mine.SetRank(23);
    EXPECT_EQ(mine.RankText()->GetText(), "23th");
    mine.SetRank(2);
    mine.SetRank(2);
    EXPECT_EQ(mine.RankText()->GetText(), "2nd");
    map.SetMaxDistance(2400);
    const Platform::Text* far =
        map.GetTransform().Find("MaxDistanceText")->GetGameObject().GetComponent<Platform::Text>();
    EXPECT_EQ(far->GetText(), "2400m");
}

// The jump's per-frame work: markers, rank and the distance label, with the distances changing.
TEST(RaceHudTest, SteadyJumpFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    RaceHudScene scene;
    scene.AddField(0.0f, {0, 0, 0, 0, 0, 0, 0});
    MyGame::UICompetitionMiniMap& map = *scene.hud.miniMap;
    map.SetUpPlayers(scene.racers);
    map.GetGameObject().SetActive(true);
    scene.hud.playerDistance->GetGameObject().SetActive(true);
    map.SetMaxDistance(2400);
    const auto frame = [&](int i) {
        for (std::size_t r = 0; r < scene.racers.size(); ++r)
            RaceHudScene::SetDistance(*scene.racers[r],
                                      static_cast<float>(i) * (20.0f + static_cast<float>(r)));
        map.UpdatePositions();
        scene.hud.playerDistance->UpdateDistance(static_cast<long long>(scene.racers[0]->Distance()));
        scene.Step();
    };
    for (int i = 0; i < 30; ++i)
        frame(i);
    Testing::AllocationCounter counter;
    counter.Start();
    for (int i = 30; i < 150; ++i)
        frame(i);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace

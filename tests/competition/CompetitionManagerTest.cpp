// The race controller's tests, in sections (each opens with a "// ---" line):
//   fixture                     lookups by type, the countdown's labels, the wins file
//   the timeline and the field  the clock, the circle, trails and speeds, groups by wins
//   speed items                 the first touch, items springing up in their box
//   the end                     ranking, the win's record, the podium, the claim's money
//   the track and the widgets   markers, the arrow and widgets, pools, the mini-map, the guard
//   allocation                  frames of each stage, from the countdown to the results

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Session.h"
#include "competition/CompetitionAI.h"
#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "competition/DistanceMarkers.h"
#include "competition/RaceField.h"
#include "competition/RacePodium.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "geometry/DistanceText.h"
#include "geometry/GuideArrow.h"
#include "geometry/RoadGenerator.h"
#include "geometry/SpeedItem.h"
#include "platform/anim/Animator.h"
#include "platform/base/Random.h"
#include "platform/frame/SceneRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/CompetitionStoredData.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/Character.h"
#include "run/Trail.h"
#include "services/PoolManager.h"
#include "support/AllocationCounter.h"
#include "support/RaceRig.h"
#include "support/TempDir.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionTop3.h"
#include "ui/competition/UICountdown.h"
#include "ui/competition/UIPlayerDistance.h"
#include "ui/competition/UIPlayerEnergy.h"

// --- fixture

namespace {

using MyGame::CompetitionAI;
using MyGame::CompetitionManager;
using MyGame::CompetitionPlayer;
using States = CompetitionManager::States;
using Testing::RaceRig;
using Testing::RaceStart;

// Double, because clock times are compared to within 1e-6 s and less; near 20 s neighbouring float
// values already lie about 2e-6 apart.
constexpr double Frame = 1.0 / 60.0;

// Insists on exactly one match in the engine, so a test cannot quietly read the wrong component,
// and an empty result throws before front() is reached.
template <typename T> T& Find(Platform::Engine& engine) {
    std::vector<T*> found;
    engine.FindObjectsOfType(found);
    if (found.size() != 1)
        throw Platform::Error("expected one component of the kind, found " + std::to_string(found.size()));
    return *found.front();
}

// The countdown's labels on screen; it keeps the others hidden.
std::size_t ShownLabels(const Platform::Transform& countdown) {
    return static_cast<std::size_t>(std::count_if(
        countdown.Children().begin(), countdown.Children().end(),
        [](const Platform::Transform* label) { return label->GetGameObject().ActiveInHierarchy(); }));
}

// Reads the file anew on each call, so a test sees what is on disk and not what the game holds in
// memory. A file that does not exist gives an empty text, which still works for a before-and-after
// comparison.
std::string WinsFileText() {
    std::ifstream in(MyGame::DataManager::CompetitionFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- the timeline and the field

TEST(CompetitionManagerTest, TimelineRunsOnTheClockFromTheFirstFrame) {
    RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    const double first = race.loadedAt;
    EXPECT_EQ(race.Race().State(), States::Init);

    race.StepUntil(States::Prepare, 2.0);
    const double prepare = race.Now();
    EXPECT_GE(prepare - first, 0.5 - 1e-6);
    EXPECT_LT(prepare - first, 0.5 + Frame + 1e-6);

    // The countdown's first label appears 1 s into the preparation.
    const Platform::Transform& countdown = Find<MyGame::UICountdown>(engine).GetTransform();
    while (race.Now() < prepare + 1.0 - 1e-6) {
        EXPECT_EQ(ShownLabels(countdown), 0u) << "at " << race.Now() - prepare;
        race.Step();
    }
    race.Step();
    EXPECT_EQ(ShownLabels(countdown), 1u);

    race.StepUntil(States::StartCollect, 5.0);
    const double collect = race.Now();
    EXPECT_GE(collect - prepare, 4.0 - 1e-6);
    EXPECT_LT(collect - prepare, 4.0 + Frame + 1e-6);

    // Batches: the frames in which items were added (collecting only ever takes them away).
    std::vector<double> batches;
    std::size_t items = 0;
    double lastCollectFrame = collect;
    while (race.Race().State() == States::StartCollect) {
        if (race.Race().SpeedItems().size() > items)
            batches.push_back(race.Now());
        items = race.Race().SpeedItems().size();
        lastCollectFrame = race.Now();
        race.Step();
    }
    // The state changes at the timers' point of a frame; the first batch comes with the next update.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_NEAR(batches.front(), collect + Frame, 1e-9);
    for (std::size_t i = 1; i < batches.size(); ++i)
        EXPECT_GT(batches[i] - batches[i - 1], 3.0);
    // The jump stage opens in the first frame after 15 s: the last collecting frame was not yet past.
    EXPECT_LE(static_cast<float>(lastCollectFrame) - static_cast<float>(collect), 15.0f);
    EXPECT_GT(race.Now() - collect, 15.0);
    EXPECT_EQ(race.Race().State(), States::StartJump);
    EXPECT_TRUE(race.Race().SpeedItems().empty());
}

TEST(CompetitionManagerTest, TheFieldStandsOnTheCircleFacingTheOriginWithSpeedsFromTrails) {
    RaceRig race(3);
    race.StepUntil(States::Prepare, 2.0);
    const auto& all = race.Race().AllPlayers();
    ASSERT_EQ(all.size(), 8u);
    // Eight places 45 degrees apart on a circle of radius 3, starting at z = -3 with the player;
    // the diagonal ones lie at 3 x 0.7071 = 2.121 on both axes.
    const glm::vec3 places[8] = {{0, 0, -3}, {-2.121f, 0, -2.121f}, {-3, 0, 0}, {-2.121f, 0, 2.121f},
                                 {0, 0, 3},  {2.121f, 0, 2.121f},   {3, 0, 0},  {2.121f, 0, -2.121f}};
    std::set<std::string> names;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const glm::vec3 at = all[k]->GetTransform().Position();
        EXPECT_NEAR(at.x, places[k].x, 1e-3f) << "racer " << k;
        EXPECT_NEAR(at.y, places[k].y, 1e-3f) << "racer " << k;
        EXPECT_NEAR(at.z, places[k].z, 1e-3f) << "racer " << k;
        const glm::vec3 facing = all[k]->GetTransform().Forward();
        // The dot product of two unit vectors is 1 only when they point the same way, here from
        // the racer's place to the origin.
        EXPECT_NEAR(glm::dot(facing, -glm::normalize(at)), 1.0f, 1e-4f) << "racer " << k;
        EXPECT_EQ(all[k]->IsPlayer(), k == 0);
        names.insert(all[k]->PlayerName());
        EXPECT_FLOAT_EQ(all[k]->CompetitionRushSpeed(), 1.5f * all[k]->CompetitionBaseSpeed());
        EXPECT_GE(all[k]->CompetitionBaseSpeed(), 4.0f);
        EXPECT_LE(all[k]->CompetitionBaseSpeed(), 6.0f);
    }
    EXPECT_EQ(all[0]->PlayerName(), "You");
    EXPECT_EQ(names.size(), 8u) << "opponent names are unique";
    // Trail 3 runs at 8.5: walking 4, rushing 6, flying 8.5.
    EXPECT_FLOAT_EQ(all[0]->CompetitionBaseSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(all[0]->CompetitionBaseFlySpeed(), 8.5f);

    // Every opponent wears a trail of its group and flies at that trail's speed times 0.75 to 1.5.
    int weak = 0;
    for (CompetitionPlayer* opponent : race.Opponents()) {
        const MyGame::Trail* trail = opponent->GetCharacter()->GetTrail();
        ASSERT_NE(trail, nullptr);
        const int id = trail->GetTrailData()->Id;
        EXPECT_TRUE(id == 1 || id == 3 || id == 4 || id == 5) << id;
        // Trail 1 marks the weak group in this race, and the count has to agree with DrawGroups,
        // which puts one or two opponents there.
        weak += id == 1;
        const float speed = trail->GetTrailData()->Speed;
        EXPECT_GE(opponent->CompetitionBaseFlySpeed(), 0.75f * speed - 1e-4f);
        EXPECT_LE(opponent->CompetitionBaseFlySpeed(), 1.5f * speed + 1e-4f);
        EXPECT_NE(opponent->GetCharacter()->CharacterId(), 2)
            << "opponents never wear the player's character";
    }
    EXPECT_TRUE(weak == 1 || weak == 2);

    // Staggered entrances: opponent i grows from i x 0.1 + 0.1 s to i x 0.1 + 0.35 s into the preparation.
    const double prepare = race.Now();
    const auto scaleOf = [&](int i) {
        return all[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x;
    };
    // Racer 7 grows from 0.8 s to 1.05 s. The loop stops a frame short of 0.8 s so that the first
    // frame of growth is not held to scale 0; by then racer 1, due at 0.45 s, is at full size.
    while (race.Now() < prepare + 0.8 - Frame - 1e-6) {
        EXPECT_EQ(scaleOf(7), 0.0f) << "at " << race.Now() - prepare;
        race.Step();
    }
    EXPECT_FLOAT_EQ(scaleOf(0), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(1), 1.0f);
    while (race.Now() < prepare + 1.05 + 1e-6)
        race.Step();
    EXPECT_FLOAT_EQ(scaleOf(7), 1.0f);
}

// The worn trail t decides every racer's trail and speeds. Of the shipped 58 trails the opponents wear,
// in creation order: the weak group (one or two) max(t - 2, 1), the strong group (none, one or two)
// min(57, t + 1 or t + 2), the even group (the rest, three at least) t; a multiplier of 0.75 to 1.5
// (strong: 1.25) on the trail's speed gives the flying speed V, walking is V / 10 within 4..6 and the rush
// half as fast again. The player flies at the worn trail's speed, never below 8. The save owns all 58
// trails, so nothing but the worn trail can pick them; three wins make strong opponents likely.
TEST(CompetitionManagerTest, TheFieldsTrailsAndSpeedsFollowTheWornTrail) {
    struct Case {
        int worn;
        int weakTrail;
        int strongLow;
        int strongHigh;
        float playerWalk;
        float playerFly;
    };
    // Shipped speeds: trail 1 5.5, 2 7, 8 22, 15 60, 57 131.5, 58 133.
    for (const Case c : {Case{1, 1, 2, 3, 4.0f, 8.0f}, Case{2, 1, 3, 4, 4.0f, 8.0f},
                         Case{8, 6, 9, 10, 4.0f, 22.0f}, Case{15, 13, 16, 17, 6.0f, 60.0f},
                         Case{57, 55, 57, 57, 6.0f, 131.5f}, Case{58, 56, 57, 57, 6.0f, 133.0f}}) {
        int strongSeen = 0;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(fmt::format("worn trail {}, seed {}", c.worn, seed));
            RaceRig race(RaceStart{58, c.worn, 3, seed});
            race.StepUntil(States::Prepare, 2.0);
            CompetitionPlayer& you = race.You();
            EXPECT_EQ(you.GetCharacter()->GetTrail()->GetTrailData()->Id, c.worn);
            for (const CompetitionPlayer* racer : race.Race().AllPlayers())
                EXPECT_FALSE(racer->GetCharacter()->GetTrail()->GetGameObject().ActiveSelf())
                    << "trails stay hidden until the rush";
            EXPECT_FLOAT_EQ(you.CompetitionBaseSpeed(), c.playerWalk);
            EXPECT_FLOAT_EQ(you.CompetitionRushSpeed(), 1.5f * c.playerWalk);
            EXPECT_FLOAT_EQ(you.CompetitionBaseFlySpeed(), c.playerFly);

            // The groups read back from the trails, each as long as it may be.
            const std::vector<CompetitionPlayer*> opponents = race.Opponents();
            ASSERT_EQ(opponents.size(), 7u);
            const auto idOf = [&](std::size_t i) {
                return opponents[i]->GetCharacter()->GetTrail()->GetTrailData()->Id;
            };
            std::size_t i = 0;
            while (i < 2 && idOf(i) == c.weakTrail)
                ++i;
            const std::size_t weak = i;
            while (i < weak + 2 && i < 7 && idOf(i) >= c.strongLow && idOf(i) <= c.strongHigh)
                ++i;
            const std::size_t strong = i - weak;
            EXPECT_GE(weak, 1u);
            EXPECT_GE(7 - weak - strong, 3u);
            for (std::size_t k = weak + strong; k < 7; ++k)
                EXPECT_EQ(idOf(k), c.worn) << "opponent " << k + 1 << " of the even group";
            if (c.strongLow != c.worn)
                strongSeen += static_cast<int>(strong);

            for (std::size_t k = 0; k < 7; ++k) {
                const CompetitionPlayer& racer = *opponents[k];
                const float speed = racer.GetCharacter()->GetTrail()->GetTrailData()->Speed;
                // Where the strong trail is the worn one the groups cannot be told apart.
                const bool strongOne = k >= weak && k < weak + strong && c.strongLow != c.worn;
                const float high = strongOne ? 1.25f : 1.5f;
                const float fly = racer.CompetitionBaseFlySpeed();
                EXPECT_GE(fly, 0.75f * speed * (1.0f - 1e-6f)) << "opponent " << k + 1;
                EXPECT_LE(fly, high * speed * (1.0f + 1e-6f)) << "opponent " << k + 1;
                EXPECT_FLOAT_EQ(racer.CompetitionBaseSpeed(), std::clamp(fly / 10.0f, 4.0f, 6.0f));
                EXPECT_FLOAT_EQ(racer.CompetitionRushSpeed(), 1.5f * racer.CompetitionBaseSpeed());
            }
        }
        if (c.strongLow != c.worn) {
            EXPECT_GT(strongSeen, 0) << "worn trail " << c.worn << ": strong opponents in none of the races";
        }
    }
}

TEST(CompetitionManagerTest, GroupsAndTheirChancesFollowTheWinCount) {
    Platform::Random random(7);
    constexpr int Draws = 40000;
    for (const int wins : {0, 1, 2, 3, 6}) {
        const float p = std::clamp(0.7f - 0.2f * static_cast<float>(wins), 0.2f, 0.7f);
        EXPECT_FLOAT_EQ(MyGame::RaceField::StrongGroupAbsence(wins), p);
        int noStrong = 0, oneWeak = 0, oneStrong = 0;
        for (int i = 0; i < Draws; ++i) {
            const MyGame::RaceField::FieldGroups groups = MyGame::RaceField::DrawGroups(random, wins);
            ASSERT_TRUE(groups.weak == 1 || groups.weak == 2);
            ASSERT_GE(groups.strong, 0);
            ASSERT_LE(groups.strong, 2);
            ASSERT_GE(groups.even, 3);
            ASSERT_EQ(groups.weak + groups.strong + groups.even, 7);
            noStrong += groups.strong == 0;
            oneWeak += groups.weak == 1;
            oneStrong += groups.strong == 1;
        }
        // Five standard deviations of a share over 40000 draws stay below 0.013.
        EXPECT_NEAR(static_cast<double>(noStrong) / Draws, p, 0.013) << wins << " wins";
        EXPECT_NEAR(static_cast<double>(oneWeak) / Draws, 0.5, 0.013) << wins << " wins";
        EXPECT_NEAR(static_cast<double>(oneStrong) / (Draws - noStrong), 0.5, 0.02) << wins << " wins";
    }
}

// --- speed items

TEST(CompetitionManagerTest, AnItemTouchedByTwoRacersInOneFrameCountsForTheFirstOnly) {
    RaceRig race;
    race.StepUntil(States::StartCollect, 6.0);
    // The stage has only just changed; its first batch comes with the following frame.
    race.Step();
    ASSERT_FALSE(race.Race().SpeedItems().empty());
    MyGame::SpeedItem& item = *race.Race().SpeedItems().front();
    // Read before the item is collected. The reference itself stays usable afterwards, because a
    // collected item is switched off and kept by its pool, not destroyed.
    const float value = item.Value();
    CompetitionPlayer& first = *race.Opponents()[0];
    CompetitionPlayer& second = *race.Opponents()[1];
    const float firstEnergy = first.Energy(), secondEnergy = second.Energy();
    const std::size_t before = race.Race().SpeedItems().size();
    race.Race().CollectSpeedItem(first, item);
    race.Race().CollectSpeedItem(second, item);
    EXPECT_FLOAT_EQ(first.Energy(), firstEnergy + value);
    EXPECT_FLOAT_EQ(second.Energy(), secondEnergy);
    EXPECT_EQ(race.Race().SpeedItems().size(), before - 1);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf()) << "the item is back in its pool";
    // The collector's driver chooses anew.
    EXPECT_FALSE(race.Race().AIPlayers()[0]->HasTarget());
}

// Every item springs up on the floor inside the box x -15..15, z -12..12, waits out its delay of up to
// 2 s and is full-grown 0.25 s later; one in five is blue, worth 0.2, the others 0.1.
TEST(CompetitionManagerTest, ItemsSpringUpInsideTheirBoxAfterTheirDelays) {
    RaceRig race;
    race.StepUntil(States::StartCollect, 6.0);
    const auto scaleOf = [](const MyGame::SpeedItem* item) { return item->GetTransform().LocalScale().x; };
    std::vector<MyGame::SpeedItem*> before;
    std::vector<MyGame::SpeedItem*> firstBatch;
    double firstBatchAt = 0.0;
    int total = 0, blue = 0;
    float widest = 0.0f, deepest = 0.0f;
    while (race.Race().State() == States::StartCollect) {
        race.Step();
        const std::vector<MyGame::SpeedItem*>& now = race.Race().SpeedItems();
        for (MyGame::SpeedItem* item : now) {
            if (std::find(before.begin(), before.end(), item) != before.end())
                continue;
            const glm::vec3 at = item->GetTransform().Position();
            EXPECT_LE(std::abs(at.x), 15.0f);
            EXPECT_LE(std::abs(at.z), 12.0f);
            EXPECT_EQ(at.y, 0.0f);
            widest = std::max(widest, std::abs(at.x));
            deepest = std::max(deepest, std::abs(at.z));
            EXPECT_TRUE(item->Value() == 0.1f || item->Value() == 0.2f) << item->Value();
            blue += item->Value() == 0.2f;
            ++total;
        }
        if (firstBatch.empty()) {
            firstBatch = now;
            firstBatchAt = race.Now();
        }
        before = now;
        // Half way through the longest delay some items still hide and some have grown; once it and the
        // growth are over, all have.
        const auto listed = [&](const MyGame::SpeedItem* item) {
            return std::find(now.begin(), now.end(), item) != now.end();
        };
        const double age = race.Now() - firstBatchAt;
        if (!firstBatch.empty() && std::abs(age - 1.0) < 1e-6) {
            int hidden = 0, grown = 0;
            for (const MyGame::SpeedItem* item : firstBatch)
                if (listed(item)) {
                    hidden += scaleOf(item) == 0.0f;
                    grown += scaleOf(item) == 1.0f;
                }
            EXPECT_GT(hidden, 0) << "an item waits out a delay of more than 1 s";
            EXPECT_GT(grown, 0) << "an item with a short delay has grown";
        }
        if (!firstBatch.empty() && std::abs(age - (2.25 + Frame)) < 1e-6) {
            for (const MyGame::SpeedItem* item : firstBatch) {
                if (listed(item)) {
                    EXPECT_FLOAT_EQ(scaleOf(item), 1.0f);
                }
            }
        }
    }
    EXPECT_EQ(total, 100);
    EXPECT_GT(widest, 13.5f) << "the items fill the box's width";
    EXPECT_GT(deepest, 10.5f) << "the items fill the box's depth";
    EXPECT_GE(blue, 10);
    EXPECT_LE(blue, 30);
}

// --- the end

TEST(CompetitionManagerTest, RankingIsByDistanceAndTiesGoToTheEarlierRacer) {
    // In race-list order: units flown after a take-off at z = 0, or none for a racer that never took off.
    struct Entry {
        const char* name;
        bool tookOff;
        float flown;
    };
    const Entry entries[] = {{"You", true, 5.0f}, {"A", true, 7.0f}, {"B", true, 5.0f}, {"C", true, 7.0f},
                             {"D", false, 0.0f},  {"E", true, 5.0f}, {"F", true, 0.0f}};
    Platform::Engine engine;
    std::vector<CompetitionPlayer*> list;
    for (const Entry& entry : entries)
        list.push_back(&engine.CreateObject(entry.name).AddComponent<CompetitionPlayer>());
    engine.Step(1.0f / 60.0f);
    // Placed with no frame between, the equal distances are exactly equal.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (entries[i].tookOff)
            list[i]->OnAreaEntered("JumpArea");
        list[i]->GetTransform().SetPosition({0.0f, 0.0f, entries[i].flown});
    }
    ASSERT_EQ(list[0]->Distance(), 50.0f);
    ASSERT_EQ(list[2]->Distance(), list[0]->Distance());
    ASSERT_EQ(list[5]->Distance(), list[0]->Distance());
    ASSERT_EQ(list[3]->Distance(), list[1]->Distance());
    ASSERT_EQ(list[4]->Distance(), 0.0f) << "a racer that never took off has flown nothing";
    ASSERT_EQ(list[6]->Distance(), list[4]->Distance());

    MyGame::RacePodium::RankByDistance(list);
    std::vector<std::string> ranked;
    for (const CompetitionPlayer* racer : list)
        ranked.push_back(racer->GetGameObject().Name());
    EXPECT_EQ(ranked, (std::vector<std::string>{"A", "C", "You", "B", "E", "D", "F"}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)]->CompetitionRank(), i + 1);
}

// Lands the field at once: every racer but `flier` counted as landed where it stands, the flier
// taking off now (a flight of 2 s at least).
void LandAllBut(RaceRig& race, CompetitionPlayer& flier) {
    // Switches the drivers off, so that no opponent walks on into the rush or jump area by itself.
    for (CompetitionAI* ai : race.Race().AIPlayers())
        ai->OnPlayerStartRush(*ai->Racer());
    // The others have not taken off and so have a distance of 0, which puts the flier first
    // however short its flight is.
    flier.OnAreaEntered("JumpArea");
    // The flier is left out, so the race cannot end before its own flight does; callers then step
    // on to the End stage.
    for (CompetitionPlayer* racer : race.Race().AllPlayers())
        if (racer != &flier)
            racer->ForceLand();
}

TEST(CompetitionManagerTest, AWinIsRecordedAndWrittenTwoSecondsAfterTheLastLandingOnlyForFirstPlace) {
    for (const bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "player first" : "player last");
        // Trail 4 worn while trail 5 is owned: the win belongs to the worn trail.
        RaceRig race(RaceStart{5, 4});
        race.StepUntil(States::StartJump, 30.0);
        const std::string before = WinsFileText();
        CompetitionPlayer& flier = playerWins ? race.You() : *race.Opponents()[3];
        LandAllBut(race, flier);
        race.StepUntil(States::End, 5.0);
        const double landed = race.Now();
        EXPECT_TRUE(race.Race().Finished());
        EXPECT_EQ(race.Race().AllPlayers().front(), &flier);
        EXPECT_EQ(race.You().CompetitionRank(), playerWins ? 1 : 2);
        while (race.Now() < landed + 2.0 - 1e-6) {
            EXPECT_EQ(WinsFileText(), before) << "at " << race.Now() - landed;
            EXPECT_FALSE(race.Race().ResultsShown());
            race.Step();
        }
        race.Step();
        ASSERT_TRUE(race.Race().ResultsShown());
        const MyGame::CompetitionStoredData wins =
            MyGame::CompetitionStoredData::ParseCompetitionText(WinsFileText(), "CompetitionData.json");
        EXPECT_EQ(wins.GetWinTimes(4), playerWins ? 1 : 0);
        EXPECT_EQ(wins.GetWinTimes(5), 0);
        EXPECT_EQ(MyGame::DataManager::Instance().GetCompetitionStoredData().GetWinTimes(4),
                  playerWins ? 1 : 0);
        EXPECT_EQ(MyGame::DataManager::Instance().GetCompetitionStoredData().GetWinTimes(5), 0);
    }
}

// At the last landing the first three get a podium camera each, filming only their own figure on the
// layers "Victory1" to "Victory3" into the textures the podium's windows show, live in every frame; they
// take their places' victory poses when the results show, 2 s later, and nobody else does.
TEST(CompetitionManagerTest, TheFirstThreeAreFilmedIntoTheirOwnWindowsAndPoseWhenTheResultsShow) {
    RaceRig race(4);
    race.StepUntil(States::StartJump, 30.0);
    LandAllBut(race, *race.Opponents()[2]);
    race.StepUntil(States::End, 5.0);
    const double landed = race.Now();
    // A copy of the list, so index i keeps meaning rank i + 1 through the frames stepped below.
    const std::vector<CompetitionPlayer*> ranked = race.Race().AllPlayers();
    ASSERT_EQ(ranked.size(), 8u);
    const MyGame::UICompetitionTop3& podium = Find<MyGame::UICompetitionTop3>(race.rig.Engine());
    const int layers[3] = {MyGame::Constant::Layer::VictoryLayer1(), MyGame::Constant::Layer::VictoryLayer2(),
                           MyGame::Constant::Layer::VictoryLayer3()};
    const auto poses = [](const CompetitionPlayer& racer, int place) {
        return racer.GetCharacter()->GetAnimator()->TriggerCount("Victory" + std::to_string(place));
    };

    Platform::SceneRenderer renderer;
    // Lists what each camera would draw at this moment, without stepping the race. The frame is
    // held by reference, so the renderer has to stay alive while its passes are read.
    const Platform::RenderFrame& frame = renderer.Build(race.rig.Engine(), {1280, 720});
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        SCOPED_TRACE("rank " + std::to_string(i + 1));
        const CompetitionPlayer& racer = *ranked[i];
        const Platform::Camera* camera = racer.PodiumCamera();
        // From fourth place on a racer gets no camera, and its figure's parts stay on layers
        // numbered below the first podium layer.
        if (i >= 3) {
            EXPECT_EQ(camera, nullptr);
            for (const Platform::MeshRenderer* part : racer.GetCharacter()->Renderers())
                EXPECT_LT(part->GetGameObject().Layer(), layers[0]);
            continue;
        }
        ASSERT_NE(camera, nullptr);
        const Platform::RenderTexture* window = podium.PodiumImage(static_cast<int>(i) + 1)->Texture().get();
        EXPECT_EQ(camera->targetTexture, window);
        // A single bit lets the camera see one layer only, so the figures cannot appear in each
        // other's windows.
        EXPECT_EQ(camera->cullingMask, 1 << layers[i]);
        for (const Platform::MeshRenderer* part : racer.GetCharacter()->Renderers())
            EXPECT_EQ(part->GetGameObject().Layer(), layers[i]);
        // The pass is found by the texture it draws into. As many meshes as the figure has parts
        // means that none is missing and nothing else has slipped in.
        const auto pass = std::find_if(frame.Passes().begin(), frame.Passes().end(),
                                       [&](const Platform::RenderPass& p) { return p.target == window; });
        ASSERT_NE(pass, frame.Passes().end());
        EXPECT_EQ(pass->Meshes().size(), racer.GetCharacter()->Renderers().size()) << "its own figure, whole";
        EXPECT_EQ(poses(racer, static_cast<int>(i) + 1), 0);
    }

    while (race.Now() < landed + 2.0 - 1e-6)
        race.Step();
    race.Step();
    ASSERT_TRUE(race.Race().ResultsShown());
    // Looks at all three poses for all eight racers: the first three have played their own place's
    // pose once and no other, the rest none at all.
    for (std::size_t i = 0; i < ranked.size(); ++i)
        for (int place = 1; place <= 3; ++place)
            EXPECT_EQ(poses(*ranked[i], place), i + 1 == static_cast<std::size_t>(place) ? 1 : 0)
                << "rank " << i + 1 << ", pose of place " << place;
}

TEST(CompetitionManagerTest, MoneyChangesOnlyAfterTheClaimByTheRewardShown) {
    RaceRig race(4, 1, 5000);
    race.StepUntil(States::StartJump, 30.0);
    LandAllBut(race, *race.Opponents()[0]);
    race.StepUntil(States::End, 5.0);
    // The results are due after 2 s, about 120 frames; the cap of 200 only keeps a race that never
    // shows them from looping for ever.
    for (int i = 0; i < 200 && !race.Race().ResultsShown(); ++i)
        race.Step();
    const MyGame::UICompetitionResult& result = Find<MyGame::UICompetitionResult>(race.rig.Engine());
    // Exact arithmetic would give 2002.5. The single-precision product falls just below the half,
    // so rounding and cutting off both end at 2002.
    const std::int64_t reward = race.You().Reward();
    // Trail 4 earns 30 a tick; second place is worth 2.225 x 900 in single precision (2002.49991).
    EXPECT_EQ(reward, 2002);
    EXPECT_EQ(result.OldMoney(), 5000);
    EXPECT_EQ(result.AddMoney(), reward);
    // Two more seconds with the results on screen and no claim, as long as the payment takes once
    // the button is pressed.
    race.rig.StepFrames(120);
    EXPECT_EQ(race.Record().Money(), 5000) << "nothing is paid before the claim";

    ASSERT_TRUE(race.rig.GetSession().ClickIfShown("ClaimButton"));
    const double claimed = race.Now();
    while (race.Now() < claimed + 2.0 - 1e-6) {
        EXPECT_EQ(race.Record().Money(), 5000);
        race.Step();
    }
    race.Step();
    EXPECT_EQ(race.Record().Money(), 5000 + reward);
    EXPECT_TRUE(race.rig.InState(MyGame::GameMain::States::Loading));
    race.rig.StepUntil(MyGame::GameMain::States::Main);
    // Asked again in the main mode, so a reward paid a second time on the way back would show.
    EXPECT_EQ(race.Record().Money(), 5000 + reward);
}

// --- the track and the widgets

TEST(CompetitionManagerTest, TheTrackAndItsMarkersFollowThePlayersBaseFlyingSpeed) {
    RaceRig race(4);
    race.StepUntil(States::StartJump, 30.0);
    // Trail 4 flies at 10.5: 10.5 x 5 + 300 units, whatever the energy and the opponents.
    const MyGame::RoadGenerator& road = Find<MyGame::RoadGenerator>(race.rig.Engine());
    EXPECT_FLOAT_EQ(road.length, 10.5f * 5.0f + 300.0f);
    ASSERT_NE(road.GetMesh(), nullptr);
    const glm::vec3 origin = road.GetTransform().Position();
    // The markers are placed by the race's update, so they need a frame after the stage opens.
    race.Step();
    const auto& markers = race.Race().DistanceTexts();
    ASSERT_EQ(markers.size(), 30u);
    // A slot is 10 units long and stands for 100 m on the labels. Markers sit in the middle of
    // their slots: the first at 5 units reading 100m, the second at 15 reading 200m.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const glm::vec3 at = markers[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.z, origin.z + (static_cast<float>(i) + 0.5f) * 10.0f);
        EXPECT_FLOAT_EQ(at.y, origin.y + 0.01f);
        EXPECT_EQ(markers[i]->Text(), std::to_string((i + 1) * 100) + "m");
    }
    // The markers keep ahead of the player: 25 units along, they start at the third slot.
    race.You().GetTransform().SetPosition(origin + glm::vec3(0, 0, 25.0f));
    race.Step();
    // 25 units along is the middle of the third slot, (2 + 0.5) x 10, which reads 300m. The other
    // markers follow from there, so the last, 29 slots on, reads 3200m.
    EXPECT_FLOAT_EQ(markers[0]->GetTransform().Position().z, origin.z + 25.0f);
    EXPECT_EQ(markers[0]->Text(), "300m");
    EXPECT_EQ(markers[29]->Text(), "3200m");
}

// The guide arrow rides on the player's racer, hidden until the jump stage opens and again from the
// player's rush; the energy widget shows from the collection stage to the player's rush, its label the
// player's energy with one decimal after each of the player's pickups; the distance widget from the
// player's jump, and the mini-map from the jump stage (its far end the greatest estimate rounded up to
// whole 100 m), both until the results show 2 s after the last landing. Opponents' pickups and rushes
// change none of them.
TEST(CompetitionManagerTest, TheArrowAndTheWidgetsFollowThePlayersStages) {
    RaceRig race(3);
    Platform::Engine& engine = race.rig.Engine();
    const Platform::Transform& canvas = *Find<MyGame::UICountdown>(engine).GetTransform().Parent();
    const MyGame::UIPlayerEnergy& energy =
        *canvas.Find("PlayerEnergy")->GetGameObject().GetComponent<MyGame::UIPlayerEnergy>();
    const MyGame::UIPlayerDistance& distance =
        *canvas.Find("PlayerDistance")->GetGameObject().GetComponent<MyGame::UIPlayerDistance>();
    const MyGame::UICompetitionMiniMap& miniMap = *canvas.Find("MiniMapArea")
                                                       ->Find("MiniMap")
                                                       ->GetGameObject()
                                                       .GetComponent<MyGame::UICompetitionMiniMap>();
    const MyGame::GuideArrow& arrow = *race.Race().GetGuideArrow();
    EXPECT_EQ(arrow.GetTransform().Parent(), &race.You().GetTransform());
    EXPECT_EQ(arrow.GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(arrow.TargetPos(), glm::vec3(0.0f, 0.0f, 18.0f));

    struct Shown {
        bool arrow;
        bool energy;
        bool distance;
        bool miniMap;
    };
    const auto expect = [&](const char* stage, Shown shown) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(arrow.GetGameObject().ActiveSelf(), shown.arrow);
        EXPECT_EQ(energy.GetGameObject().ActiveSelf(), shown.energy);
        EXPECT_EQ(distance.GetGameObject().ActiveSelf(), shown.distance);
        EXPECT_EQ(miniMap.GetGameObject().ActiveSelf(), shown.miniMap);
    };
    const auto label = [&] { return energy.NumText()->GetText(); };
    const auto pickUp = [&](CompetitionPlayer& racer) {
        MyGame::SpeedItem& item = *race.Race().SpeedItems().front();
        const float value = item.Value();
        race.Race().CollectSpeedItem(racer, item);
        return value;
    };

    expect("created", {false, false, false, false});
    race.StepUntil(States::Prepare, 2.0);
    expect("preparing", {false, false, false, false});
    race.StepUntil(States::StartCollect, 6.0);
    race.Step();
    expect("collecting", {false, true, false, false});
    const float first = pickUp(race.You());
    EXPECT_EQ(label(), fmt::format("{:.1f}", 1.0f + first));
    pickUp(*race.Opponents()[0]);
    EXPECT_EQ(label(), fmt::format("{:.1f}", 1.0f + first)) << "an opponent's pickup";
    const float second = pickUp(race.You());
    EXPECT_EQ(label(), fmt::format("{:.1f}", 1.0f + first + second));
    EXPECT_FLOAT_EQ(race.You().Energy(), 1.0f + first + second);

    race.StepUntil(States::StartJump, 20.0);
    expect("jump stage", {true, true, false, true});
    float greatest = 0.0f;
    for (const CompetitionPlayer* racer : race.Race().AllPlayers())
        greatest = std::max(greatest, racer->EstimateDistance());
    EXPECT_EQ(miniMap.MaxDistance(), static_cast<int>(std::ceil(greatest / 100.0f)) * 100);
    EXPECT_GT(miniMap.MaxDistance(), 0);
    race.Opponents()[0]->OnAreaEntered("RushArea");
    race.Opponents()[1]->OnAreaEntered("JumpArea");
    expect("opponents rush and jump", {true, true, false, true});
    race.You().OnAreaEntered("RushArea");
    expect("the player rushes", {false, false, false, true});
    race.You().OnAreaEntered("JumpArea");
    expect("the player flies", {false, false, true, true});
    LandAllBut(race, race.You());
    race.StepUntil(States::End, 5.0);
    const double landed = race.Now();
    while (race.Now() < landed + 2.0 - 1e-6) {
        expect("landed", {false, false, true, true});
        race.Step();
    }
    race.Step();
    ASSERT_TRUE(race.Race().ResultsShown());
    expect("results", {false, false, false, false});
}

// The pools outlive the race scene: markers, items and the speed line go back to them, so race after
// race uses the same copies and none of them dies with the race.
TEST(CompetitionManagerTest, EveryRaceGivesItsPooledObjectsBackAndTheNextUsesTheSameCopies) {
    RaceRig race(4);
    const auto pool = [](const char* name) { return MyGame::PoolManager::Instance().FindPool(name); };
    // The first round fills the pools and the second shows that a race can run on the copies it
    // gave back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        race.StepUntil(States::StartJump, 30.0);
        race.Step();
        LandAllBut(race, race.You());
        // Half a second into a flight of at least 2 s, so the player is still in the air and the
        // line still in use.
        race.rig.StepFrames(30);
        EXPECT_EQ(pool("SpeedLine")->CountUsedItems(), 1u) << "the player's flight trails a speed line";
        race.StepUntil(States::End, 5.0);
        // Called directly, so the round skips the results and the claim and goes straight back to
        // the main mode.
        MyGame::CompetitionManager::Instance().OnCompetitionFinish();
        race.rig.StepUntil(MyGame::GameMain::States::Main);
        race.Step();
        for (const char* name : {"DistanceText", "SpeedItem", "SpeedLine"}) {
            EXPECT_EQ(pool(name)->CountUsedItems(), 0u) << name;
            // A copy may count as unused and still have been destroyed with the race, or be about
            // to be, so each one is looked at.
            for (Platform::GameObject* copy : pool(name)->Items())
                EXPECT_TRUE(copy->IsAlive() && !copy->IsDestroying()) << name;
        }
        // One race shows 30 markers, so still counting 30 after the second round means that it
        // made no new ones.
        EXPECT_EQ(pool("DistanceText")->Count(), 30u);
        MyGame::GameMain::Instance().StartCompetition();
        race.rig.StepUntil(MyGame::GameMain::States::Competition);
    }
}

// The player's speed line stays behind the flying racer where frames are drawn; a run nobody draws leaves
// it where it sprang, as only the picture shows it.
TEST(CompetitionManagerTest, TheSpeedLineFollowsTheFlightOnlyWhereFramesAreDrawn) {
    for (const bool presenting : {true, false}) {
        SCOPED_TRACE(presenting ? "drawn" : "nobody draws");
        RaceRig race(4);
        race.rig.Engine().SetPresenting(presenting);
        race.StepUntil(States::StartJump, 30.0);
        race.Step();
        LandAllBut(race, race.You());
        race.rig.StepFrames(5);
        Platform::GameObject* line = nullptr;
        for (Platform::GameObject* copy : MyGame::PoolManager::Instance().FindPool("SpeedLine")->Items())
            if (MyGame::PoolManager::Instance().FindPool("SpeedLine")->IsUsed(copy))
                line = copy;
        ASSERT_NE(line, nullptr);
        const glm::vec3 sprang = line->GetTransform().Position();
        race.rig.StepFrames(20);
        ASSERT_TRUE(race.You().IsFlying());
        const glm::vec3 behind =
            race.You().GetTransform().TransformPoint(CompetitionPlayer::SpeedLineLocalPosition);
        if (presenting) {
            EXPECT_EQ(line->GetTransform().Position(), behind);
            EXPECT_NE(line->GetTransform().Position(), sprang);
        } else {
            EXPECT_EQ(line->GetTransform().Position(), sprang);
        }
    }
}

TEST(CompetitionManagerTest, TheMiniMapScaleRoundsUpToWhole100MetresWithinRange) {
    EXPECT_EQ(MyGame::DistanceMarkers::MiniMapScale(640.0f), 700);
    EXPECT_EQ(MyGame::DistanceMarkers::MiniMapScale(600.0f), 600);
    EXPECT_EQ(MyGame::DistanceMarkers::MiniMapScale(0.0f), 0);
    EXPECT_EQ(MyGame::DistanceMarkers::MiniMapScale(1e12f), 2147483647) << "no wrap beyond the 32-bit range";
}

TEST(CompetitionManagerTest, ARacerHeldBackIsLandedAtTheJumpStageLimitSoTheRaceEnds) {
    RaceRig race(3);
    race.StepUntil(States::StartJump, 30.0);
    const double opened = race.Now();
    // Every opponent held in the arena, its driver switched off; the player stands still.
    for (CompetitionAI* ai : race.Race().AIPlayers())
        ai->OnPlayerStartRush(*ai->Racer());
    race.StepUntil(States::End, CompetitionManager::JumpStageLimit + 1.0);
    EXPECT_GT(race.Now() - opened, CompetitionManager::JumpStageLimit);
    // The limit is passed in the first frame after it, and one more frame is allowed for the stage
    // change to show.
    EXPECT_LT(race.Now() - opened, CompetitionManager::JumpStageLimit + 2.0 * Frame);
    for (const CompetitionPlayer* racer : race.Race().AllPlayers()) {
        // Every racer counts as landed, though none has taken off, and so keeps a distance of 0.
        EXPECT_FALSE(racer->CanMove());
        EXPECT_EQ(racer->Distance(), 0.0f);
    }
    // The ranking keeps the order of equal racers, and the player is first in the list.
    EXPECT_EQ(race.Race().AllPlayers().front(), &race.You()) << "a field that never flew ends in a tie";
    EXPECT_TRUE(race.Race().Finished());
}

// --- allocation

TEST(CompetitionManagerTest, CollectionStageFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    RaceRig race;
    race.StepUntil(States::StartCollect, 6.0);
    // The first two seconds warm what grows once (the racers' first moves, the item pools' first use)
    // and see the countdown's last label go.
    race.rig.StepFrames(120);
    Testing::AllocationCounter counter;
    counter.Start();
    // Twelve seconds: four more batches, items collected, the AI choosing targets.
    for (int i = 0; i < 720; ++i)
        race.Step();
    counter.Stop();
    // 2 s of warming up and 12 s measured make 14 of the stage's 15 s, so the batches near 3, 6, 9
    // and 12 s fall inside and the stage change does not.
    EXPECT_EQ(race.Race().State(), States::StartCollect);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(CompetitionManagerTest, JumpStageFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    RaceRig race;
    race.StepUntil(States::StartJump, 30.0);
    race.rig.StepFrames(30);
    // The player's racer rushes, flies and lands, the markers keeping ahead of it; the opponents are
    // held back so that the race's end (podium cameras, results) stays out of the measured frames.
    for (CompetitionAI* ai : race.Race().AIPlayers())
        ai->OnPlayerStartRush(*ai->Racer());
    race.You().OnAreaEntered("RushArea");
    // Lets the rush begin before counting starts, so that its first frames are not measured.
    race.rig.StepFrames(2);
    Testing::AllocationCounter counter;
    counter.Start();
    // Up to 10 s, leaving early if the stage ends. The opponents have not landed, so the player's
    // own landing does not finish the race.
    for (int i = 0; i < 600 && race.Race().State() == States::StartJump; ++i)
        race.Step();
    counter.Stop();
    // Without this check a player who never moved would pass the allocation count with nothing
    // measured.
    EXPECT_FALSE(race.You().CanMove()) << "the player has flown and landed in the measured frames";
    EXPECT_EQ(counter.Count(), 0u);
}

// One frame of a race that allocated: its number counted from the countdown's start, the stage it
// ended in and how many allocations it made.
struct AllocatingFrame {
    int frame = 0;
    States stage = States::Init;
    std::size_t allocations = 0;
};

struct RaceAllocations {
    // Every frame from the one that shows the countdown's first label through the one that shows the
    // results, but that last, which is counted apart.
    std::vector<AllocatingFrame> frames;
    // The frame that shows the results; with a win, it saves the race wins.
    std::size_t resultsFrame = 0;
    bool won = false;
};

// A keen player's race (steering for items, rushing, flying) played frame by frame through the session
// as the program runs it, with saves on the writer's thread.
RaceAllocations CountRaceAllocations(bool presenting) {
    const Testing::TempDir dir;
    dir.Write("Saves/Player.json", R"({"MapLevel":1,"LevelDistance":0.0,"TrailLevel":3,"SelectedTrail":3,)"
                                   R"("CharacterLevel":2,"SelectedCharacter":2,"Money":0})");
    Session::Options options;
    options.dataDir = dir.Path();
    options.seed = 1;
    options.autoBuy = true;
    options.autoNext = false;
    options.presenting = presenting;
    options.backgroundWrites = true;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    const auto in = [](MyGame::GameMain::States state) {
        return MyGame::GameMain::Instance().HasState() && MyGame::GameMain::Instance().State() == state;
    };
    while (!in(MyGame::GameMain::States::Main))
        session.Step();
    MyGame::GameMain::Instance().StartCompetition();
    while (!in(MyGame::GameMain::States::Competition))
        session.Step();

    const Platform::Transform& countdown = Find<MyGame::UICountdown>(session.Engine()).GetTransform();
    const CompetitionManager& race = CompetitionManager::Instance();
    RaceAllocations counted;
    counted.frames.reserve(8192);
    Testing::AllocationCounter counter;
    bool counting = false;
    int frame = 0;
    for (int step = 0; step < 120 * 60 && !race.ResultsShown(); ++step) {
        counter.Start();
        session.Step();
        counter.Stop();
        counting = counting || ShownLabels(countdown) > 0;
        if (!counting)
            continue;
        if (race.ResultsShown())
            counted.resultsFrame = counter.Count();
        else if (counter.Count() > 0 && counted.frames.size() < counted.frames.capacity())
            counted.frames.push_back({frame, race.State(), counter.Count()});
        ++frame;
    }
    if (!counting || !race.ResultsShown())
        throw Platform::Error("The race never showed its countdown and its results");
    counted.won = race.AllPlayers().front() == race.GetPlayer();
    return counted;
}

std::string Listed(const std::vector<AllocatingFrame>& frames) {
    constexpr const char* Stages[] = {"Init", "Prepare", "StartCollect", "StartJump", "End"};
    std::string listed;
    for (const AllocatingFrame& f : frames)
        listed += "\n  frame " + std::to_string(f.frame) + " (" + Stages[static_cast<int>(f.stage)] +
                  "): " + std::to_string(f.allocations) + " allocations";
    return listed;
}

// Whether the window draws it or not, no frame of a race allocates from the countdown's start to the
// results' appearance: the stages' ends included, what each stage needs is made as the race sets up. So
// is the save of a win in the frame that shows the results, a first win on the worn trail included: the
// wins' text, the map's entry and the writer's slot for the file are made ready with the race.
TEST(CompetitionManagerTest, NoFrameFromTheCountdownToTheResultsAllocatesTheWinsSaveIncluded) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    for (const bool presenting : {false, true}) {
        SCOPED_TRACE(presenting ? "drawn" : "headless");
        const RaceAllocations counted = CountRaceAllocations(presenting);
        EXPECT_TRUE(counted.frames.empty()) << "frames that allocated:" << Listed(counted.frames);
        ASSERT_TRUE(counted.won) << "the keen player wins this race, so the results frame saves";
        EXPECT_EQ(counted.resultsFrame, 0u) << "the results frame, which saves the win";
    }
}

} // namespace

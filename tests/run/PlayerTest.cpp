/*
 * Checks the runner inside the booted game: speed and boost, buying trails, income, reaching the
 * end of the road, and the player record. A rig starts the game with a small trail table and
 * brings it into the main mode, after which the tests act through the singletons and step frames.
 * Expected distances follow from the table's speeds and the frame time. Speed, income and record
 * are separate states, and several tests check that changing one leaves the others alone.
 */
#include "run/Player.h"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/DBManager.h"
#include "run/CameraManager.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Trail.h"
#include "support/GameRig.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::GameMain;
using MyGame::Player;
using Testing::GameRig;

// A power of two, so it is exact in floating point and 64 frames make exactly one second.
constexpr float Tick = 1.0f / 64.0f;

// Trail 1 runs at 10, trail 2 at 20; trail 3 has no template.
constexpr const char* Table = "Id,Name,Level,Income,Price,Speed\n"
                              "1,Trail_Spark,1,5,0,10\n"
                              "2,Trail_Breeze,2,10,330,20\n"
                              "3,NoSuchTemplate,3,18,920,30\n";

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() : m_Rig(1, Table) { m_Rig.BootIntoMain(Tick); }

    Player& Runner() { return Player::Instance(); }
    // Looked up on each call, because entering the main mode replaces the record and a kept
    // reference would still mean the earlier one.
    MyGame::PlayerData& Record() { return Runner().GetPlayerData(); }
    // The distance run in one frame.
    float Advance() {
        const float before = Record().LevelDistance();
        m_Rig.Step(Tick);
        return Record().LevelDistance() - before;
    }

    GameRig m_Rig;
};

TEST_F(PlayerTest, TheBoostAddsHalfTheSpeedAndAFasterTrailDuringItKeepsTheBoostAmount) {
    EXPECT_EQ(Runner().Speed(), 10.0f);
    EXPECT_FLOAT_EQ(Advance(), 10.0f * Tick);
    GameMain::Instance().OnMainBgTapped();
    // Half of trail 1's speed of 10. The frame after the tap therefore covers 15/64 instead of
    // 10/64.
    EXPECT_EQ(Runner().AdditionalSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(Advance(), 15.0f * Tick);

    Runner().SetUpTrail(2);
    EXPECT_EQ(Runner().Speed(), 20.0f);
    // The amount was fixed when the boost began, so the total is 20 + 5 and not 20 + 10.
    EXPECT_EQ(Runner().AdditionalSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(Advance(), 25.0f * Tick);

    // The next boost is half of the new speed.
    m_Rig.StepFrames(40, Tick);
    // The 40 frames are 0.625 s, by which time the boost from the tap must have ended by itself.
    ASSERT_FALSE(Runner().IsClicking());
    EXPECT_EQ(Runner().AdditionalSpeed(), 0.0f);
    GameMain::Instance().OnMainBgTapped();
    EXPECT_EQ(Runner().AdditionalSpeed(), 10.0f);
}

TEST_F(PlayerTest, WritingTheSameBoostStateAgainChangesNothing) {
    const Platform::TweenEngine& tweens = Platform::Engine::Current().Tweens();
    const Platform::CameraRig* rig = MyGame::CameraManager::Instance().VirtualCamera();
    // The rig may already have tweens after booting, so the later counts are compared with this
    // one and not with fixed numbers.
    const std::size_t before = tweens.CountOn(rig);
    Runner().SetIsClicking(true);
    const std::size_t focusing = tweens.CountOn(rig);
    EXPECT_GT(focusing, before) << "the camera narrows its view";
    Runner().SetUpTrail(2);
    Runner().SetIsClicking(true); // not recomputed from the new speed, and no second camera tween
    EXPECT_EQ(Runner().AdditionalSpeed(), 5.0f);
    EXPECT_EQ(tweens.CountOn(rig), focusing);
    Runner().SetIsClicking(false);
    Runner().SetIsClicking(false);
    EXPECT_EQ(Runner().AdditionalSpeed(), 0.0f);
}

TEST_F(PlayerTest, BuyingNeedsThePriceInMoneyAndTakesTheBoughtIdWhateverWasBoughtBefore) {
    struct Case {
        long long money;
        int trailLevel;
        int id;
        long long price;
        bool bought;
    };
    // In turn: money equal to the price, which leaves 0; one short, which changes nothing; a
    // record at level 5 that drops to the bought id 2, with 1000 - 330 = 670 left; and a free
    // trail bought with no money.
    for (const Case& c : {Case{330, 1, 2, 330, true}, Case{329, 1, 2, 330, false},
                          Case{1000, 5, 2, 330, true}, Case{0, 1, 1, 0, true}}) {
        SCOPED_TRACE(c.money);
        Record().SetMoney(c.money);
        Record().SetTrailLevel(c.trailLevel);
        // Set back before each purchase, so a refused one must still read 1 whatever the case
        // before it bought.
        Record().SetSeletedTrailId(1);
        MyGame::TrailData row;
        row.Id = c.id;
        row.Price = c.price;
        Runner().BuyTrail(row);
        EXPECT_EQ(Record().Money(), c.bought ? c.money - c.price : c.money);
        EXPECT_EQ(Record().TrailLevel(), c.bought ? c.id : c.trailLevel);
        EXPECT_EQ(Record().SeletedTrailId(), c.bought ? c.id : 1);
    }
    EXPECT_EQ(Runner().Speed(), 10.0f) << "buying does not put the trail on";
}

// The table refuses such prices; a row that has one anyway stops the purchase loudly, whatever the
// money, and leaves the record as it was.
TEST_F(PlayerTest, ARowPricedBelowZeroIsNeverBought) {
    // Subtracting such a price would add money: 100 - (-1) is 101, and with the largest amount the
    // result would overflow. The refusal therefore has to come before any arithmetic.
    for (const long long money : {0LL, 100LL, std::numeric_limits<long long>::max()})
        for (const long long price : {-1LL, std::numeric_limits<long long>::min()}) {
            SCOPED_TRACE(testing::Message() << money << " for " << price);
            Record().SetMoney(money);
            Record().SetTrailLevel(1);
            MyGame::TrailData row;
            row.Id = 2;
            row.Price = price;
            EXPECT_THAT(
                Testing::ThrownMessage([&] { Runner().BuyTrail(row); }),
                testing::AllOf(testing::HasSubstr("trail 2"), testing::HasSubstr(std::to_string(price))));
            EXPECT_EQ(Record().Money(), money);
            EXPECT_EQ(Record().TrailLevel(), 1);
        }
}

TEST_F(PlayerTest, WithoutATrailTheRunnerEarnsNothingAndKeepsItsPreviousSpeed) {
    // Id 3 has a row but no template, and 99 has no row at all. Both leave the runner without a
    // trail, with no income and still at the 10 of trail 1, not at the 30 in row 3.
    for (const int id : {3, 99}) {
        Runner().SetUpTrail(id);
        EXPECT_EQ(Runner().CurrentTrail(), nullptr) << id;
        EXPECT_EQ(Runner().IncomeMoney(), 0) << id;
        EXPECT_EQ(Runner().Speed(), 10.0f) << id;
    }
    const long long money = Record().Money();
    // Two seconds of running, long enough to notice money being added.
    m_Rig.StepFrames(128, Tick);
    EXPECT_EQ(Record().Money(), money) << "payouts of 0 go on, adding nothing";
    Runner().SetUpTrail(2);
    EXPECT_EQ(Runner().IncomeMoney(), 10);
}

TEST_F(PlayerTest, AFramePassingTheRoadsEndClampsTheDistanceAndCompletesInThatFrame) {
    const MyGame::GameMap& map = *MyGame::MapManager::Instance().CurrentMap();
    const float length = map.TotalLength();
    // At speed 10 a frame covers 10/64, about 0.156, so a start 0.05 before the end is sure to
    // overshoot within one step.
    Record().SetLevelDistance(length - 0.05f);
    m_Rig.Step(Tick);
    EXPECT_EQ(Record().LevelDistance(), length);
    EXPECT_TRUE(GameMain::Instance().LevelComplete());
    const glm::vec3 end = map.GetPointAtDistance(length);
    EXPECT_NEAR(glm::distance(Runner().GetTransform().Position(), end), 0.0f, 1e-3f);
    // A dot product above 0.999 allows the runner to be less than about 2.6 degrees off the road's
    // final direction.
    EXPECT_GT(glm::dot(Runner().GetTransform().Forward(), map.GetDirectionAtDistance(length)), 0.999f);
}

TEST_F(PlayerTest, EachEntryIntoTheMainModeLoadsAFreshRecord) {
    // Kept only to compare addresses. It must not be read after the next level is entered, since
    // the record behind it may be gone.
    const MyGame::PlayerData* first = &Record();
    Record().SetMoney(55);
    GameMain::Instance().GotoNextLevel();
    m_Rig.StepUntil(GameMain::States::Main, Tick);
    EXPECT_NE(&Record(), first);
    EXPECT_EQ(Record().Money(), 55) << "the record was saved on leaving";
    EXPECT_TRUE(Runner().DataLoaded());
}

TEST(PlayerNoTrailTest, ARunnerThatNeverWoreATrailStandsStill) {
    // The only row names a template that does not exist, so no trail is ever put on. The row's
    // speed of 10 and income of 5 must not take effect, and the speed stays at zero because there
    // is no earlier one to keep.
    GameRig rig(1, "Id,Name,Income,Speed\n1,NoSuchTemplate,5,10\n");
    rig.BootIntoMain(Tick);
    rig.StepFrames(64, Tick);
    EXPECT_EQ(Player::Instance().Speed(), 0.0f);
    EXPECT_EQ(Player::Instance().GetPlayerData().LevelDistance(), 0.0f);
    EXPECT_EQ(Player::Instance().GetPlayerData().Money(), 0);
}

} // namespace

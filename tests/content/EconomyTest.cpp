#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "progress/TrailData.h"
#include "support/ShippedTrailTable.h"

// Guards the shipped trail economy: the table's shape, the pace of a new game played by someone tapping
// four times a second, simulated frame by frame with the game's income rule, and the pace of the keen
// player the balance runs measured (docs/economy.md) over the ten hours the table is made for.
namespace {

using MyGame::TrailData;

// Seconds of game time at which each trail is owned (trail 1 at 0), for a player who starts with no
// money, taps every 15 frames and buys the next trail as soon as the money covers it.
std::vector<double> SimulatePurchases(const std::vector<TrailData>& trails) {
    constexpr int FramesPerSecond = 60;
    constexpr long long FrameLimit = 60LL * 60 * 60 * FramesPerSecond; // ten hours of play
    std::vector<double> ownedAt{0.0};
    std::int64_t money = 0;
    std::size_t worn = 0;
    float lastTap = 0.0f;
    float lastPayout = 0.0f;
    bool clicking = false;
    for (long long frame = 1; frame <= FrameLimit && worn + 1 < trails.size(); ++frame) {
        // Game time is the engine's clock read as a float, as the game reads it.
        const float now = static_cast<float>(static_cast<double>(frame) / FramesPerSecond);
        if (frame % 15 == 1) {
            lastTap = now;
            clicking = true;
        }
        if (now - lastTap > 0.5f)
            clicking = false;
        if (now - lastPayout > (clicking ? 0.33f : 0.8f)) {
            lastPayout = now;
            money += trails[worn].Income;
        }
        if (money >= trails[worn + 1].Price) {
            money -= trails[worn + 1].Price;
            ++worn;
            ownedAt.push_back(static_cast<double>(frame) / FramesPerSecond);
        }
    }
    return ownedAt;
}

// The keen player of the balance runs (four taps a second, buying at once, racing whenever it can) earns
// each second its trail's income times 1.52 from tapping between levels and races, plus 0.88 from race
// rewards while a win's reward (72 incomes) stays inside the race's 32-bit limit; past it the race pays
// the limit, nothing by comparison. Returns the seconds at which each trail is owned (trail 1 at 0).
std::vector<double> KeenPurchases(const std::vector<TrailData>& trails) {
    constexpr double RewardLimit = 2147483647.0;
    std::vector<double> ownedAt{0.0};
    double now = 0.0;
    for (std::size_t next = 1; next < trails.size(); ++next) {
        const auto income = static_cast<double>(trails[next - 1].Income);
        const double perSecond = income * (1.52 + 0.88 * std::min(1.0, RewardLimit / (72.0 * income)));
        now += static_cast<double>(trails[next].Price) / perSecond;
        ownedAt.push_back(now);
    }
    return ownedAt;
}

class ShippedEconomy : public ::testing::Test {
protected:
    const std::vector<TrailData> trails = Testing::LoadShippedTrailTable();
};

TEST_F(ShippedEconomy, TableListsAtLeastTwelveTrailsByIdWithoutGaps) {
    ASSERT_GE(trails.size(), 12u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < trails.size(); ++i) {
        const TrailData& trail = trails[i];
        SCOPED_TRACE(trail.Name);
        EXPECT_EQ(trail.Id, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(trail.Name.rfind("Trail_", 0), 0u);
        EXPECT_TRUE(names.insert(trail.Name).second) << "duplicate name";
        EXPECT_GT(trail.Income, 0);
        // Money stays exact as a double, the widest type it passes through.
        EXPECT_LT(trail.Price, std::int64_t{1} << 53);
        if (i > 0) {
            EXPECT_GT(trail.Price, trails[i - 1].Price);
            EXPECT_GT(trail.Income, trails[i - 1].Income);
        }
    }
}

TEST_F(ShippedEconomy, SpeedsGrowSteadilyFromAboutFiveToSixtyAndMore) {
    ASSERT_GE(trails.size(), 2u);
    EXPECT_GE(trails.front().Speed, 5.0f);
    EXPECT_LE(trails.front().Speed, 6.0f);
    EXPECT_GE(trails.back().Speed, 60.0f);
    EXPECT_GE(trails[trails.size() - 2].Speed, 60.0f);
    for (std::size_t i = 1; i < trails.size(); ++i) {
        SCOPED_TRACE(trails[i].Name);
        EXPECT_GT(trails[i].Speed, trails[i - 1].Speed);
        EXPECT_LE(trails[i].Speed, trails[i - 1].Speed * 1.3f) << "a jump in speed";
    }
}

TEST_F(ShippedEconomy, PricesClimbThroughQuadrillionsAndIncomesThroughTrillions) {
    EXPECT_GE(trails.back().Price, 1'000'000'000'000'000) << "Q never shows";
    EXPECT_GE(trails.back().Income, 1'000'000'000'000) << "incomes never reach T";
}

TEST_F(ShippedEconomy, TappingPlayerBuysFirstSoonOpensTheRaceEarlyAndEachEarlyTrailTakesLonger) {
    const std::vector<double> ownedAt = SimulatePurchases(trails);
    ASSERT_EQ(ownedAt.size(), trails.size()) << "the last trail is out of reach in ten hours";
    EXPECT_LE(ownedAt[1], 30.0);
    EXPECT_LE(ownedAt[2], 300.0);
    // The first hour's trails, which come between the first roads; later ones come at a steady pace.
    for (std::size_t i = 2; i < 13; ++i) {
        SCOPED_TRACE(trails[i].Name);
        EXPECT_GT(ownedAt[i] - ownedAt[i - 1], ownedAt[i - 1] - ownedAt[i - 2]);
    }
}

// After the first hour the roads' and the trails' newness has to last: each later trail takes a keen
// player 10 to 15 minutes, and the last one comes after ten hours, not long after.
TEST_F(ShippedEconomy, KeenPlayerMeetsALaterTrailEveryTenToFifteenMinutesForTenHours) {
    const std::vector<double> ownedAt = KeenPurchases(trails);
    ASSERT_GE(trails.size(), 14u);
    for (std::size_t i = 13; i < ownedAt.size(); ++i) {
        SCOPED_TRACE(trails[i].Name);
        EXPECT_GE(ownedAt[i] - ownedAt[i - 1], 10.0 * 60.0);
        EXPECT_LE(ownedAt[i] - ownedAt[i - 1], 15.0 * 60.0);
    }
    EXPECT_GE(ownedAt.back(), 10.0 * 3600.0);
    EXPECT_LE(ownedAt.back(), 11.5 * 3600.0);
}

} // namespace

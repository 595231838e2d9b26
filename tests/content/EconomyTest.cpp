#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "progress/TrailData.h"
#include "support/ShippedTrailTable.h"

// Guards the shipped trail economy: the table's shape, and the pace of a new game played by someone
// tapping four times a second, simulated frame by frame with the game's income rule.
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
        // Money is shown through floats; prices stay far inside the exactly representable range.
        EXPECT_LT(trail.Price, std::int64_t{1} << 40);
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

TEST_F(ShippedEconomy, TappingPlayerBuysFirstSoonOpensTheRaceEarlyAndEachTrailTakesLonger) {
    const std::vector<double> ownedAt = SimulatePurchases(trails);
    ASSERT_EQ(ownedAt.size(), trails.size()) << "the last trail is out of reach in ten hours";
    EXPECT_LE(ownedAt[1], 30.0);
    EXPECT_LE(ownedAt[2], 300.0);
    for (std::size_t i = 2; i < ownedAt.size(); ++i) {
        SCOPED_TRACE(trails[i].Name);
        EXPECT_GT(ownedAt[i] - ownedAt[i - 1], ownedAt[i - 1] - ownedAt[i - 2]);
    }
}

} // namespace

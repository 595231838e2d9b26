#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "progress/AwayIncome.h"

namespace {

using MyGame::AwayIncome;
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

// The time away that earns, from the save's stamp to the clock at the return: a clock set back or under a
// minute counts nothing, one set forward at most two hours, whatever the two readings are.
TEST(AwayIncome, CountsFromAMinuteToTwoHoursWhicheverWayTheClockWent) {
    const struct {
        std::int64_t savedAt;
        std::int64_t now;
        std::int64_t counted;
    } cases[] = {
        {1'000'000, 1'000'000 - 3600, 0},           // set back
        {1'000'000, 1'000'000, 0},                  // no time at all
        {1'000'000, 1'000'000 + 59, 0},             // under a minute
        {1'000'000, 1'000'000 + 60, 60},            // exactly a minute
        {1'000'000, 1'000'000 + 7199, 7199},        // just under the cap
        {1'000'000, 1'000'000 + 7200, 7200},        // exactly the cap
        {1'000'000, 1'000'000 + 7201, 7200},        // just over it
        {1'000'000, 1'000'000 + 86400 * 365, 7200}, // set a year forward
        {Min, Max, 7200},                           // as far apart as two readings go
        {Max, Min, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AwayIncome::CountedSeconds(c.savedAt, c.now), c.counted) << c.savedAt << " -> " << c.now;
}

// The idle rate is the main mode's: one payout of the trail's income per idle tick, whole ticks only.
TEST(AwayIncome, PaysTheIdleRateOfTheMainModeInWholeTicks) {
    ASSERT_EQ(MyGame::GameMain::IdleIncomeSeconds, 0.8f);
    EXPECT_EQ(AwayIncome::Earned(7200, 5), 9000 * 5);
    EXPECT_EQ(AwayIncome::Earned(60, 5), 75 * 5);
    EXPECT_EQ(AwayIncome::Earned(61, 1), 76); // 76.25 ticks
    EXPECT_EQ(AwayIncome::Earned(0, 5), 0);
    EXPECT_EQ(AwayIncome::Earned(600, 0), 0);
    EXPECT_EQ(AwayIncome::Earned(600, -5), 0);
    // Beyond the cap counts as the cap, and a huge income stops at the top of the range.
    EXPECT_EQ(AwayIncome::Earned(1'000'000, 5), 9000 * 5);
    EXPECT_EQ(AwayIncome::Earned(7200, Max / 1000), Max);
}

} // namespace

#pragma once

#include <cstdint>

namespace MyGame {

// What the worn trail earns while the game is away: the main mode's idle income (one payout of the
// trail's income per idle tick, IdleIncomeTicksPerMinute) over the time between the last save and the
// return, counted from a minute on and at most for two hours. A clock set back counts nothing; one set
// forward counts at most the two hours.
class AwayIncome {
public:
    static constexpr std::int64_t MinimumSeconds = 60;
    static constexpr std::int64_t CapSeconds = 2 * 60 * 60;
    // The main mode's idle rate: the worn trail's income this many times a minute.
    static constexpr int IdleIncomeTicksPerMinute = 75;

    // The seconds from savedAt to now that earn: 0 when now is less than a minute on (or before), at
    // most CapSeconds. Any two clock readings, however far apart.
    static std::int64_t CountedSeconds(std::int64_t savedAt, std::int64_t now);
    // The money `seconds` (as CountedSeconds gives them) earn at `incomePerTick` per idle tick; it stops
    // at the 64-bit maximum. A negative income earns nothing.
    static std::int64_t Earned(std::int64_t seconds, std::int64_t incomePerTick);
};

} // namespace MyGame

#include "progress/AwayIncome.h"

#include <algorithm>
#include <limits>

namespace MyGame {

std::int64_t AwayIncome::CountedSeconds(std::int64_t savedAt, std::int64_t now) {
    if (now <= savedAt)
        return 0;
    // now > savedAt, so the true difference lies in (0, 2^64) and the unsigned one is exact.
    const std::uint64_t away = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(savedAt);
    if (away < static_cast<std::uint64_t>(MinimumSeconds))
        return 0;
    return static_cast<std::int64_t>(std::min(away, static_cast<std::uint64_t>(CapSeconds)));
}

std::int64_t AwayIncome::Earned(std::int64_t seconds, std::int64_t incomePerTick) {
    if (seconds <= 0 || incomePerTick <= 0)
        return 0;
    // Whole ticks only, as the main mode pays them; seconds stay within the cap, so this cannot overflow.
    const std::int64_t ticks = std::min(seconds, CapSeconds) * IdleIncomeTicksPerMinute / 60;
    if (ticks == 0)
        return 0;
    if (incomePerTick > std::numeric_limits<std::int64_t>::max() / ticks)
        return std::numeric_limits<std::int64_t>::max();
    return ticks * incomePerTick;
}

} // namespace MyGame

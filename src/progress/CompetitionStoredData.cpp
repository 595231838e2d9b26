#include "progress/CompetitionStoredData.h"

#include <limits>

namespace MyGame {

// A count already at the 32-bit limit stays there.
void CompetitionStoredData::SetWin(std::int32_t level) {
    auto [at, inserted] = data.try_emplace(level, 1);
    if (!inserted && at->second < std::numeric_limits<std::int32_t>::max())
        ++at->second;
}

std::int32_t CompetitionStoredData::GetWinTimes(std::int32_t level) const {
    const auto at = data.find(level);
    return at == data.end() ? 0 : at->second;
}

} // namespace MyGame

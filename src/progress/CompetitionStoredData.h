#pragma once

#include <cstdint>
#include <map>

namespace MyGame {

// Competition wins per level (the worn trail's id during the race).
class CompetitionStoredData {
public:
    std::map<std::int32_t, std::int32_t> data;

    void SetWin(std::int32_t level);
    std::int32_t GetWinTimes(std::int32_t level) const;
};

} // namespace MyGame

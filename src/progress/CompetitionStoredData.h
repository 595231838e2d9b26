#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace MyGame {

// Competition wins per level (the worn trail's id during the race).
class CompetitionStoredData {
public:
    std::map<std::int32_t, std::int32_t> data;

    void SetWin(std::int32_t level);
    std::int32_t GetWinTimes(std::int32_t level) const;

    // The wins in the competition file's text; an Error names `fileName` and the problem. Empty text or
    // null holds no wins yet. Member names are level numbers written as the file writes them.
    static CompetitionStoredData ParseCompetitionText(std::string_view text, std::string_view fileName);
    // The file's text: an object indented by two spaces, one member per level.
    std::string CompetitionText() const;
};

} // namespace MyGame

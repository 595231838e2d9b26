#include "progress/CompetitionStoredData.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Error.h"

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

CompetitionStoredData CompetitionStoredData::ParseCompetitionText(std::string_view text,
                                                                  std::string_view fileName) {
    const std::string where = fmt::format("Competition file '{}'", fileName);
    // Empty text, like null, holds no wins yet.
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    const nlohmann::json parsed = blank ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw Platform::Error(where + " is not valid JSON");
    CompetitionStoredData data;
    if (parsed.is_null())
        return data;
    if (!parsed.is_object())
        throw Platform::Error(where + " must hold a JSON object of win counts");
    for (const auto& [name, value] : parsed.items()) {
        // Only the level's own decimal text names it, so no two members can name one level.
        std::int32_t level = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
        if (error != std::errc() || end != name.data() + name.size() || std::to_string(level) != name)
            throw Platform::Error(fmt::format("{}: member '{}' is not a level number", where, name));
        // Large positive numbers are unsigned in the parsed text, so each kind is range-checked on its own.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : value.is_number_integer() &&
                      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!inRange)
            throw Platform::Error(
                fmt::format("{}: the win count of level {} is not a 32-bit whole number", where, name));
        data.data[level] = value.get<std::int32_t>();
    }
    return data;
}

std::string CompetitionStoredData::CompetitionText() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [level, wins] : data)
        object[std::to_string(level)] = wins;
    return object.dump(2);
}

} // namespace MyGame

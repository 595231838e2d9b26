#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace MyGame {

// One row of the trail table.
class TrailData {
public:
    std::int32_t Id = 0;
    std::string Name;
    std::int32_t Level = 0;
    std::int64_t Income = 0;
    std::int64_t Price = 0;
    float Speed = 0.0f;

    // The rows of the trail table's text by id; an Error names the source, the line and the problem.
    static std::map<std::int32_t, TrailData> ReadTable(std::string_view text, std::string_view sourceName);
};

} // namespace MyGame

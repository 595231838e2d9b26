#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace MyGame {

// One row of the trail table.
class TrailData {
public:
    // The fastest a trail may run: the boost adds half as much again, which must stay a finite number.
    static constexpr float MaxSpeed = std::numeric_limits<float>::max() / 2.0f;

    std::int32_t Id = 0;
    std::string Name;
    std::int32_t Level = 0;
    std::int64_t Income = 0;
    std::int64_t Price = 0;
    float Speed = 0.0f;

    // The rows of the trail table's text by id; an Error names the source, the line and the problem, and
    // for a value out of its range the column too. Ids count from 1, levels, incomes and prices from 0;
    // a speed lies above 0 and at most MaxSpeed. A repeated id keeps its last row, each row checked.
    static std::map<std::int32_t, TrailData> ReadTable(std::string_view text, std::string_view sourceName);
};

} // namespace MyGame

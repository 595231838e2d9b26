#pragma once

#include <cstdint>
#include <string>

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
};

} // namespace MyGame

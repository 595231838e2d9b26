#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

namespace MyGame {

// How a level's world looks around its road: the ground's tint, the sky's gradient (its horizon is
// also the fog's colour), how far the fog lets the player see, and which props line the road and in
// what tint. One row per look, in the level templates.
struct LevelLook {
    std::string name;
    glm::vec3 ground{1.0f};
    glm::vec3 skyTop{0.50f, 0.72f, 0.96f};
    glm::vec3 skyHorizon{0.90f, 0.95f, 0.99f};
    float fogStart = 45.0f;
    float fogEnd = 140.0f;
    // Relative shares of firs, round trees, rocks and flags.
    std::array<int, 4> props{35, 25, 25, 15};
    glm::vec3 propTint{1.0f};
};

} // namespace MyGame

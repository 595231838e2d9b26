#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "run/LevelLook.h"
#include "run/MapConfig.h"

namespace MyGame {

// The level templates, each carrying its own level number (the level-complete screen announces the
// character that number unlocks): seven hand-shaped roads for map levels 1 to 7, then a long run of
// later roads pairing a row of curves with a row of looks (sky, fog, ground and props), each pairing met
// once, and a default road for every level after them. Lengths grow with the speed a player has reached by
// then, so a level takes a few minutes.
class LevelTemplates {
public:
    struct Shape {
        float length;
        // Turning rate in degrees per unit along the road, as a sum of slow waves: (amplitude, period).
        std::vector<glm::vec2> bends;
        // The row of Looks() the level wears.
        std::size_t look = 0;
    };

    // A fresh set of templates for one game. A level's path is made when the level is first copied; its
    // copies share it, the looks and one cache of road meshes, so a level's later visits build nothing.
    static std::shared_ptr<const MapConfig> MakeMapConfig();
    static const std::vector<Shape>& Shapes();
    static const Shape& DefaultShape();
    static const std::vector<LevelLook>& Looks();
    // Control points every few units along the shape, starting at the origin heading +Z.
    static std::vector<glm::vec3> ControlPoints(const Shape& shape);
};

} // namespace MyGame

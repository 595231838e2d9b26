#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "run/MapConfig.h"

namespace MyGame {

// The level templates: seven hand-shaped roads for map levels 1 to 7, each carrying its own level
// number (the level-complete screen announces the character that number unlocks), and a long default
// road, carrying 8, for every level after them. Lengths grow with the speed a player has reached by then, so
// a level takes about a minute.
class LevelTemplates {
public:
    struct Shape {
        float length;
        // Turning rate in degrees per unit along the road, as a sum of slow waves: (amplitude, period).
        std::vector<glm::vec2> bends;
    };

    // A fresh set of templates for one game. A level's path is made when the level is first copied; its
    // copies share it, the looks and one cache of road meshes, so a level's later visits build nothing.
    static std::shared_ptr<const MapConfig> MakeMapConfig();
    static const std::vector<Shape>& Shapes();
    static const Shape& DefaultShape();
    // Control points every few units along the shape, starting at the origin heading +Z.
    static std::vector<glm::vec3> ControlPoints(const Shape& shape);
};

} // namespace MyGame

#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Path.h"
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

    // A fresh set of templates for one game: its levels' copies share the paths, the looks and one cache
    // of road meshes, so the roads of a level's later visits are not built again.
    static std::shared_ptr<const MapConfig> MakeMapConfig();
    // The paths of Shapes() in order and of DefaultShape(), made on first use and shared by every game.
    static const std::vector<std::shared_ptr<const Platform::Path>>& Paths();
    static const std::shared_ptr<const Platform::Path>& DefaultPath();
    static const std::vector<Shape>& Shapes();
    static const Shape& DefaultShape();
    // Control points every few units along the shape, starting at the origin heading +Z.
    static std::vector<glm::vec3> ControlPoints(const Shape& shape);
};

} // namespace MyGame

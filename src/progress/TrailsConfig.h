#pragma once

#include <string_view>
#include <vector>

#include "platform/world/Prefab.h"

namespace MyGame {

// The trail templates; each template's name is the key the trail table's Name column uses.
class TrailsConfig {
public:
    std::vector<Platform::Prefab> Prefabs;

    // The first template of that exact name, or null.
    const Platform::Prefab* GetPrefab(std::string_view name) const;
};

} // namespace MyGame

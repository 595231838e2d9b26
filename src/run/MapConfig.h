#pragma once

#include <cstdint>
#include <vector>

#include "platform/Prefab.h"

namespace MyGame {

// The level templates: one per map level from 1, and a default for every level beyond them.
class MapConfig {
public:
    std::vector<Platform::Prefab> LevelPrefabs;
    Platform::Prefab DefaultLevelPrefabs;

    // The template for a map level; levels below 1 use the first template.
    const Platform::Prefab* GetLevelPrefab(std::int32_t level) const;
};

} // namespace MyGame

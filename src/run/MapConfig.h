#pragma once

#include <cstdint>
#include <vector>

#include "platform/world/Prefab.h"

namespace MyGame {

// The level templates: one per map level from 1, and a default for every level beyond them.
class MapConfig {
public:
    std::vector<Platform::Prefab> LevelPrefabs;
    Platform::Prefab DefaultLevelPrefabs;

    // The template for a map level (from 1): its own up to the number of templates, the default beyond.
    // Null for an empty entry. Throws Platform::Error for a level below 1.
    const Platform::Prefab* GetLevelPrefab(std::int32_t level) const;
};

} // namespace MyGame

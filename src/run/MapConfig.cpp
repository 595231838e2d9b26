#include "run/MapConfig.h"

namespace MyGame {

const Platform::Prefab* MapConfig::GetLevelPrefab(std::int32_t level) const {
    // A level of 0 or less has no template of its own; it is played on the first.
    const std::int64_t index = level < 1 ? 0 : static_cast<std::int64_t>(level) - 1;
    const Platform::Prefab* prefab = index < static_cast<std::int64_t>(LevelPrefabs.size())
                                         ? &LevelPrefabs[static_cast<std::size_t>(index)]
                                         : &DefaultLevelPrefabs;
    return prefab->IsValid() ? prefab : nullptr;
}

} // namespace MyGame

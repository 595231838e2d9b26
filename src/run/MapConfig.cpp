#include "run/MapConfig.h"

#include <fmt/format.h>

#include "platform/base/Error.h"

namespace MyGame {

const Platform::Prefab* MapConfig::GetLevelPrefab(std::int32_t level) const {
    // Map levels start at 1; the saved record is repaired to 1 on load, so anything lower is a fault.
    if (level < 1)
        throw Platform::Error(fmt::format("MapConfig: map level {} is not a level (they start at 1)", level));
    const auto index = static_cast<std::size_t>(level) - 1;
    const Platform::Prefab* prefab =
        index < LevelPrefabs.size() ? &LevelPrefabs[index] : &DefaultLevelPrefabs;
    return prefab->IsValid() ? prefab : nullptr;
}

} // namespace MyGame

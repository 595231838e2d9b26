/*
 * Searches the trail templates in order; the pointer returned leads into Prefabs, so changing that
 * vector can invalidate it.
 */
#include "progress/TrailsConfig.h"

namespace MyGame {

const Platform::Prefab* TrailsConfig::GetPrefab(std::string_view name) const {
    for (const Platform::Prefab& prefab : Prefabs)
        if (prefab.Name() == name)
            return &prefab;
    return nullptr;
}

} // namespace MyGame

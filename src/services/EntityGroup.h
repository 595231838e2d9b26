#pragma once

#include <cstdint>
#include <string>

#include "platform/world/Prefab.h"
#include "platform/world/Transform.h"

namespace MyGame {

// One configured pool: the entity name callers use, the template copied, how many copies are made at
// start and where they are placed.
class EntityGroup {
public:
    std::string name;
    const Platform::Prefab* prefab = nullptr;
    std::int32_t capacity = 0;
    Platform::Ref<Platform::Transform> parent;
};

} // namespace MyGame

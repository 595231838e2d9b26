#pragma once

#include <vector>

#include "platform/world/Prefab.h"

namespace MyGame {

// One template per row of the shipped trail table, named as its Name column ("Trail_Spark", ...), in
// id order. The root carries the Trail with its icon (the ribbon colour on a rounded square with a
// symbol, 64 x 64) and a TrailRenderer in the trail's own colours, fading to transparent at the tail.
std::vector<Platform::Prefab> MakeTrailPrefabs();

} // namespace MyGame

#pragma once

#include "platform/world/Component.h"

// The engine's game kinds, one class each, all given here so no two classes share one: the classes the
// race finds by type on its per-frame paths (a trigger event's racer, a spawned item, a placed marker).
namespace MyGame::ComponentKinds {

inline constexpr Platform::ComponentKind CompetitionPlayer = Platform::ComponentKind::Game0;
inline constexpr Platform::ComponentKind SpeedItem = Platform::ComponentKind::Game1;
inline constexpr Platform::ComponentKind DistanceText = Platform::ComponentKind::Game2;

} // namespace MyGame::ComponentKinds

#pragma once

#include "platform/world/Prefab.h"

namespace MyGame {

// Templates of the pooled objects: effects, the money pop-up and the race's items and markers.
class EffectTemplates {
public:
    static const Platform::Prefab& Confetti();
    static const Platform::Prefab& MysticExplosion();
    static const Platform::Prefab& SpeedLine();
    static const Platform::Prefab& RaceSpeedLines();
    static const Platform::Prefab& PickupPop();
    static const Platform::Prefab& AddMoneyUI();
    static const Platform::Prefab& SpeedItem();
    static const Platform::Prefab& DistanceText();
};

} // namespace MyGame

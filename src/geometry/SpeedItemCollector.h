#pragma once

#include "platform/world/Component.h"

namespace Platform {
class GameObject;
} // namespace Platform

namespace MyGame {

class SpeedItem;

// What a speed item asks of the race it was sprung for. The race sits above the items, so a touch reaches
// it through this side of it: the item tells of the body that touched it, and the race works out whether
// that body is one of its racers and whether the item still counts.
class SpeedItemCollector : public Platform::Component {
public:
    // A racer's body (tag "Player") touched the item.
    virtual void OnSpeedItemTouched(SpeedItem& item, Platform::GameObject& body) = 0;
};

} // namespace MyGame

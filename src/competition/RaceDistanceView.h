#pragma once

#include <cstdint>

#include "platform/world/Component.h"

namespace MyGame {

// The player's flight distance over its racer as the race drives it (the race sits under its HUD): the
// race shows and hides it, places it over the racer, tells it the whole metres flown and punches it at
// the landing.
class RaceDistanceView : public Platform::Component {
public:
    virtual void UpdateDistance(std::int64_t distance) = 0;
    virtual void PunchScale() = 0;
};

} // namespace MyGame

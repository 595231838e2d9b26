#pragma once

#include "platform/world/Component.h"

namespace MyGame {

// The player's energy over its racer as the race drives it (the race sits under its HUD): the race
// shows and hides it, places it over the racer and tells it each new total.
class RaceEnergyView : public Platform::Component {
public:
    virtual void UpdateNum(float num) = 0;
};

} // namespace MyGame

#pragma once

#include <cstdint>
#include <vector>

#include "platform/world/Component.h"

namespace MyGame {

class CompetitionPlayer;

// The race's mini-map as the race drives it (the race sits under its HUD): the racers once the field is
// made, the far end's metres at the jump, then the racers' places every drawn frame of the jump.
class RaceMiniMapView : public Platform::Component {
public:
    virtual void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) = 0;
    virtual void SetMaxDistance(std::int32_t maxDistance) = 0;
    virtual void UpdatePositions() = 0;
};

} // namespace MyGame

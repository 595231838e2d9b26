#pragma once

#include <vector>

#include "platform/world/Component.h"

namespace MyGame {

class CompetitionPlayer;

// The opponents' names over their heads as the race drives them (the race sits under its HUD): bound to
// the racers once the field is made, hidden when the race ends.
class RacerNamesView : public Platform::Component {
public:
    virtual void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) = 0;
};

} // namespace MyGame

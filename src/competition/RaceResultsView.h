#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/ActionList.h"
#include "platform/world/Component.h"

namespace MyGame {

class CompetitionPlayer;

// The results screen as the race drives it (the race sits under its HUD): Reset, then the racers in rank
// order, then Show with the balance and the player's reward; the screen raises OnFinishAction once the
// player has claimed the reward, which ends the race.
class RaceResultsView : public Platform::Component {
public:
    virtual Platform::ActionList& OnFinishAction() = 0;
    virtual void Reset() = 0;
    virtual void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) = 0;
    virtual void Show(std::int64_t oldMoney, std::int64_t addMoney) = 0;
};

} // namespace MyGame

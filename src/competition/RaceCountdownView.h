#pragma once

#include "platform/world/Component.h"

namespace MyGame {

// The start countdown as the race drives it. The race sits under its HUD, so it reaches the countdown
// through this side of it: the labels made ahead of the countdown, then the countdown itself.
class RaceCountdownView : public Platform::Component {
public:
    virtual void PrepareLabels() = 0;
    virtual void StartCountdown() = 0;
};

} // namespace MyGame

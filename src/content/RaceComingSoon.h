#pragma once

#include "platform/world/Component.h"

namespace MyGame {

// Stands in the arena until the race is built: it says so for a moment, then ends the competition the
// way a finished race would, so the player is never stranded.
class RaceComingSoon : public Platform::Component {
public:
    static constexpr float ShowSeconds = 3.0f;

protected:
    void Start() override;

private:
    Platform::Coroutine ReturnToTheRun();
};

} // namespace MyGame

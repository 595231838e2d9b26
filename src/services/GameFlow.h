#pragma once

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace MyGame {

// What the modes and their screens ask of the game controller. The controller loads the modes and
// saves between them, so it sits above all of them and they reach it through this side of it: the main
// HUD's background tap, the competition button, the next-level button and the progress reset, and the
// race's end after the claim. The controller made last is the current one while it lives.
class GameFlow : public Platform::Component {
public:
    // The controller that runs the game; fails naming the missing controller when none does.
    static GameFlow& Current();

    virtual void OnMainBgTapped() = 0;
    virtual void StartCompetition() = 0;
    virtual void GotoNextLevel() = 0;
    virtual void EndCompetition() = 0;
    // False, with nothing changed in play, when the save failed or the main mode is not running.
    virtual bool ResetProgress() = 0;

protected:
    GameFlow() { s_Current = Platform::Ref<GameFlow>(this); }

private:
    static inline Platform::Ref<GameFlow> s_Current;
};

} // namespace MyGame

#pragma once

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace MyGame {

class GameMain;

// Keeps the progress between the game's save points: after every Interval seconds of play in the main
// mode (game time, so neither loading nor the background counts) it has the controller store the record
// as it stands. Purchases and income happen only there; a race changes the record only by its reward,
// which its end saves, so its frames stay free of saves (and of their allocations). The save goes the
// way of every other (one atomic replace, handed to the writer); one that fails shows the save notice
// and the next tries again.
class Autosave : public Platform::Component {
public:
    static constexpr double Interval = 30.0;

    void SetGame(GameMain* game);
    // Main-mode play since the last autosave.
    double PlaySeconds() const { return m_PlaySeconds; }

protected:
    void Update(float deltaSeconds) override;

private:
    Platform::Ref<GameMain> m_Game;
    double m_PlaySeconds = 0.0;
};

} // namespace MyGame

/*
 * Adds up frame time while the main mode runs and asks the controller to store the progress each
 * time the total reaches Interval.
 */
#include "flow/Autosave.h"

#include "flow/GameMain.h"

namespace MyGame {

void Autosave::SetGame(GameMain* game) {
    m_Game = Platform::Ref<GameMain>(game);
}

void Autosave::Update(float deltaSeconds) {
    GameMain* game = m_Game.Get();
    if (!game || !game->HasState() || game->State() != GameMain::States::Main)
        return;
    m_PlaySeconds += static_cast<double>(deltaSeconds);
    // The tolerance keeps rounding in the summed steps from delaying a save by a frame.
    if (m_PlaySeconds + 1e-9 < Interval)
        return;
    m_PlaySeconds = 0.0;
    game->KeepProgress();
}

} // namespace MyGame

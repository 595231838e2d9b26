/*
 * Starts a coroutine that waits ShowSeconds, then has the GameMain instance end the competition.
 */
#include "content/RaceComingSoon.h"

#include "flow/GameMain.h"

namespace MyGame {

void RaceComingSoon::Start() {
    StartCoroutine(ReturnToTheRun());
}

Platform::Coroutine RaceComingSoon::ReturnToTheRun() {
    co_await Platform::WaitForSeconds{ShowSeconds};
    GameMain::Instance().EndCompetition();
}

} // namespace MyGame

#include "ui/main/UIMain.h"

#include <algorithm>

#include "flow/GameMain.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/PoolManager.h"

namespace MyGame {

void UIMain::InitProgress() {
    m_LevelCompleteShown = false;
    m_ShownMoney = Player::Instance().GetPlayerData().Money();
    UpdatePlayerProgress();
}

void UIMain::UpdateMainTrailItems() {}

void UIMain::HideCompetitionButton() { m_CompetitionButtonVisible = false; }

void UIMain::ShowCompetitionButton() { m_CompetitionButtonVisible = true; }

void UIMain::UpdatePlayerProgress() {
    const GameMap* map = MapManager::Instance().CurrentMap();
    const float length = map ? map->TotalLength() : 0.0f;
    const float distance = Player::Instance().GetPlayerData().LevelDistance();
    m_Progress = length > 0.0f ? std::clamp(distance / length, 0.0f, 1.0f) : 0.0f;
}

void UIMain::UpdateProgressAvatar() {}

void UIMain::AddMoney(std::int64_t, glm::vec3 position) {
    m_ShownMoney = Player::Instance().GetPlayerData().Money();
    if (PoolManager::PoolExist("AddMoneyUI")) {
        Platform::GameObject& popup = PoolManager::SpawnObject("AddMoneyUI", position);
        PoolManager::ReleaseObject(popup, 1.0f);
    }
}

void UIMain::OnLevelComplete() { m_LevelCompleteShown = true; }

void UIMain::OnNextButtonClicked() {
    if (!m_LevelCompleteShown)
        return;
    m_LevelCompleteShown = false;
    GameMain::Instance().GotoNextLevel();
}

} // namespace MyGame

#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "flow/Singleton.h"

namespace MyGame {

// The main HUD's controller: the money display and its pop-ups, the level progress, the trail buttons,
// the competition button and the level-complete screen.
class UIMain : public Singleton<UIMain> {
public:
    static constexpr std::string_view ClassName = "UIMain";

    void InitProgress();
    void UpdateMainTrailItems();
    void HideCompetitionButton();
    void ShowCompetitionButton();
    void UpdatePlayerProgress();
    void UpdateProgressAvatar();
    void AddMoney(std::int64_t money, glm::vec3 position);
    void OnLevelComplete();
    void OnNextButtonClicked();

    std::int64_t ShownMoney() const { return m_ShownMoney; }
    float Progress() const { return m_Progress; }
    bool CompetitionButtonVisible() const { return m_CompetitionButtonVisible; }
    bool LevelCompleteShown() const { return m_LevelCompleteShown; }

private:
    std::int64_t m_ShownMoney = 0;
    float m_Progress = 0.0f;
    bool m_CompetitionButtonVisible = true;
    bool m_LevelCompleteShown = false;
};

} // namespace MyGame

#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progress/TrailData.h"
#include "services/Singleton.h"

namespace MyGame {

class UIAddMoney;
class UIBackground;
class UIBagButton;
class UIBagPanel;
class UIClickTips;
class UICompetitionButton;
class UILevelComplete;
class UILevelProgress;
class UISettingsPanel;
class UITrailItem;

// The main HUD's controller: the money display and its pop-ups, the level progress, the two trail
// buttons, the bag button and its notification point, the click guide, and the hooks for the
// competition button and the level-complete screen. It changes the progress record only through the
// runner and never saves.
class UIMain : public Singleton<UIMain> {
public:
    static constexpr std::string_view ClassName = "UIMain";
    static constexpr std::string_view PopupEntity = "AddMoneyUI";
    static constexpr float FadeOutSeconds = 0.5f;

    // The elements the layout hands over; any may be missing in a partial layout (tests).
    struct Parts {
        UIBackground* background = nullptr;
        Platform::Text* moneyText = nullptr;
        UIBagButton* bagButton = nullptr;
        UITrailItem* currentTrailItem = nullptr;
        UITrailItem* nextTrailItem = nullptr;
        UICompetitionButton* competitionButton = nullptr;
        UIBagPanel* bagPanel = nullptr;
        UILevelProgress* levelProgress = nullptr;
        Platform::CanvasGroup* canvasMain = nullptr;
        UILevelComplete* levelComplete = nullptr;
        UIClickTips* clickTips = nullptr;
        UISettingsPanel* settingsPanel = nullptr;
    };
    // Before the HUD wakes: the handlers are subscribed then.
    void SetParts(const Parts& parts);

    // The amount the money label shows or is rolling to.
    std::int64_t ShownMoney() const { return m_OldMoneyNum; }
    bool ShowingClickGuide() const { return m_ShowClickGuide; }
    // What the screen shows now, for the program's report and for tests.
    bool CompetitionButtonShown() const;
    bool LevelCompleteShown() const;
    bool SettingsShown() const;
    float ShownProgress() const;

    void InitProgress();
    void UpdateMainTrailItems();
    void HideCompetitionButton();
    void ShowCompetitionButton();
    // How far under the level bar a pop-up may start, in canvas units: half its label's height (50), its
    // rise (10) and its float (32), with room for its pop's overshoot.
    static constexpr float PopupClearance = 100.0f;
    void AddMoney(std::int64_t money, glm::vec3 pos);
    void UpdateMoney(bool roll = true);
    void UpdatePlayerProgress();
    void UpdateProgressAvatar();
    void UpdateProgressLevel();
    void UpdateCurrentTrailItem();
    void UpdateNextTrailItem();
    void UpdateBagButtonNotification();
    void OnLevelComplete();

    // Bound to buttons of the layout.
    void OnBagButtonTapped();
    void OnCompetitionButtonTapped();
    void OnSettingsButtonTapped();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnBackgroundTap();
    void OnSelectTrailAction(const TrailData& trailData);
    void OnBuyTrailAction(const TrailData& trailData);
    void OnSelectCharacterAction(std::int32_t characterId);
    void OnNextLevelAction();
    void OnBuyMainTrailAction(UITrailItem& trailItem);
    // The label of a pooled pop-up, looked up once per copy: the pool hands out the same few copies again.
    UIAddMoney* PopupLabel(Platform::GameObject& popup);
    // Where a pop-up asked for at pos starts so that its rise stays under the level bar and its marker.
    glm::vec3 UnderLevelBar(glm::vec3 pos) const;

    Platform::Ref<UIBackground> m_Background;
    Platform::Ref<Platform::Text> m_MoneyText;
    Platform::Ref<UIBagButton> m_BagButton;
    Platform::Ref<UITrailItem> m_CurrentTrailItem;
    Platform::Ref<UITrailItem> m_NextTrailItem;
    Platform::Ref<UICompetitionButton> m_CompetitonButton;
    Platform::Ref<UIBagPanel> m_BagPanel;
    Platform::Ref<UILevelProgress> m_UILevelProgress;
    Platform::Ref<Platform::CanvasGroup> m_CanvasMain;
    Platform::Ref<UILevelComplete> m_UILevelComplete;
    Platform::Ref<UIClickTips> m_ClickTips;
    Platform::Ref<UISettingsPanel> m_SettingsPanel;
    std::vector<std::pair<const Platform::GameObject*, Platform::Ref<UIAddMoney>>> m_PopupLabels;
    std::int64_t m_OldMoneyNum = 0;
    bool m_ShowClickGuide = false;
};

} // namespace MyGame

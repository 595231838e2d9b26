/*
 * Runs the level-end screen as a chain of timed fades. Awake makes the screen and its next button
 * transparent; Show fills the reward panel, activates the screen and starts both fades, and the
 * reward panel opens when the screen's own fade completes. OnNextButtonClicked then hands control
 * back to the owner.
 */
#include "ui/main/UILevelComplete.h"

#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/DBManager.h"
#include "run/Character.h"
#include "run/GameMap.h"
#include "run/MapManager.h"

namespace MyGame {

using Platform::UITweens;

void UILevelComplete::Show() {
    const GameMap* map = MapManager::Instance().CurrentMap();
    const std::int32_t level = map ? map->Level() : 0;
    // Level 3 is rewarded and looks up character 4. Level 8 is past the limit of 7, so the title
    // stays blank and the reward panel is not opened.
    const bool rewarded = level <= LastRewardLevel;
    if (UILevelCompleteReward* reward = m_Reward.Get()) {
        Platform::Sprite avatar;
        if (rewarded)
            if (const Platform::Prefab* prefab = DBManager::Instance().FindCharacterPrefab(level + 1))
                if (const Character* character =
                        prefab->Template(Platform::Engine::Current()).GetComponent<Character>())
                    avatar.texture = character->Avatar();
        reward->SetRewardTitle(rewarded ? "New Character!" : "");
        reward->SetRewardSprite(avatar);
    }
    GetGameObject().SetActive(true);

    // Awake fills in this reference, so it must have run by now for the screen to fade in.
    if (Platform::CanvasGroup* group = m_CanvasGroup.Get()) {
        Platform::Tween fade = UITweens::Fade(*group, 1.0f, FadeSeconds);
        // The reward panel lies under this screen, so it lives as long as the fade can call it.
        if (UILevelCompleteReward* reward = m_Reward.Get(); reward && rewarded)
            fade.OnCompleted([reward] { reward->Show(); });
    }
    if (Platform::CanvasGroup* next = m_NextButtonCanvas.Get()) {
        // An invisible button should not take taps: it wakes as its fade begins.
        next->SetInteractable(false);
        UITweens::Fade(*next, 1.0f, NextFadeSeconds).Delayed(NextDelay).OnStarted([next] {
            next->SetInteractable(true);
        });
    }
}

void UILevelComplete::OnNextButtonClicked() {
    // A click with no action set does not use up the single run. The flag goes up before the call,
    // so a click arriving during the action is ignored.
    if (m_NextTaken || !m_OnNextAction)
        return;
    m_NextTaken = true;
    m_OnNextAction();
}

void UILevelComplete::Awake() {
    m_CanvasGroup =
        Platform::Ref<Platform::CanvasGroup>(GetGameObject().GetComponent<Platform::CanvasGroup>());
    if (Platform::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(0.0f);
    if (Platform::CanvasGroup* next = m_NextButtonCanvas.Get())
        next->SetAlpha(0.0f);
}

} // namespace MyGame

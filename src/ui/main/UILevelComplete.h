#pragma once

#include <functional>

#include "platform/base/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/Component.h"
#include "ui/main/UILevelCompleteReward.h"

namespace MyGame {

// The screen after a level: fades in, announces the character the level unlocked and after 2.5 s
// reveals the next button.
class UILevelComplete : public Platform::Component {
public:
    static constexpr float FadeSeconds = 0.8f;
    static constexpr float NextFadeSeconds = 0.3f;
    static constexpr float NextDelay = 2.5f;
    // Levels up to this one unlock the character with the next id.
    static constexpr int LastRewardLevel = 7;

    void SetReward(UILevelCompleteReward* reward) { m_Reward = Platform::Ref<UILevelCompleteReward>(reward); }
    void SetNextButtonCanvas(Platform::CanvasGroup* group) {
        m_NextButtonCanvas = Platform::Ref<Platform::CanvasGroup>(group);
    }
    UILevelCompleteReward* Reward() const { return m_Reward.Get(); }
    Platform::CanvasGroup* NextButtonCanvas() const { return m_NextButtonCanvas.Get(); }
    Platform::CanvasGroup* ScreenCanvasGroup() const { return m_CanvasGroup.Get(); }
    const std::function<void()>& OnNextAction() const { return m_OnNextAction; }
    void SetOnNextAction(std::function<void()> action) { m_OnNextAction = std::move(action); }

    void Show();
    // Runs the next action once per screen; the button only takes taps once it has begun to show.
    void OnNextButtonClicked();

protected:
    void Awake() override;

private:
    Platform::Ref<UILevelCompleteReward> m_Reward;
    Platform::Ref<Platform::CanvasGroup> m_NextButtonCanvas;
    Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    std::function<void()> m_OnNextAction;
    bool m_NextTaken = false;
};

} // namespace MyGame

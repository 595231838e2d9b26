#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The race button: locked with the seconds left ("00:44") while the competition countdown runs, then it
// pops in and pulses until tapped.
class UICompetitionButton : public Platform::Component {
public:
    static constexpr float PopSeconds = 0.5f;
    static constexpr float PulseScale = 1.1f;
    static constexpr float PulseSeconds = 0.5f;

    void SetCountdownText(Platform::Text* text) { m_CountdownText = Platform::Ref<Platform::Text>(text); }
    Platform::Text* CountdownText() const { return m_CountdownText.Get(); }
    bool CompetitionDisabled() const { return m_CompetitionDisabled; }

    void Show();
    void Hide();
    void UpdateStatus();
    void ResetStatus();
    void StartPopAnimation();
    void StopAnimation();
    // Shows v seconds on the label (locked), or unlocks the button for a negative v.
    void SetCountdownTime(std::int32_t seconds);

protected:
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    void ShowCountdown(std::int64_t seconds);
    [[gnu::noinline]] void WriteCountdown(Platform::Text& label, std::int64_t seconds);
    void SetInteractable(bool interactable);

    Platform::Ref<Platform::Text> m_CountdownText;
    Platform::Ref<Platform::Button> m_Button;
    bool m_CompetitionDisabled = false;
    // The tween engine's targeting count when the animation was last finished.
    bool m_AnimationStopped = false;
    std::uint64_t m_TargetingSeen = 0;
    // What the countdown label was last given.
    std::int64_t m_ShownSeconds = -1;
    std::string m_Shown;
};

} // namespace MyGame

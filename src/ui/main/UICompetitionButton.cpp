#include "ui/main/UICompetitionButton.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"
#include "progress/DataManager.h"

namespace MyGame {

using Platform::TransformTweens;

namespace {

// The whole seconds a positive time left shows (truncating is flooring there). A countdown is at most
// minutes long; the cap only keeps the conversion defined.
std::int64_t WholeSeconds(float remain) {
    return static_cast<std::int64_t>(std::min(remain, 1.0e9f));
}

} // namespace

void UICompetitionButton::Show() {
    GetGameObject().SetActive(true);
}

void UICompetitionButton::Hide() {
    GetGameObject().SetActive(false);
}

void UICompetitionButton::UpdateStatus() {
    const float remain = DataManager::Instance().CompetitionRemainTime();
    if (remain > 0.0f) {
        m_CompetitionDisabled = true;
        SetInteractable(false);
        ShowCountdown(WholeSeconds(remain));
    } else {
        m_CompetitionDisabled = false;
        SetInteractable(true);
        if (Platform::Text* label = m_CountdownText.Get())
            label->GetGameObject().SetActive(false);
        StartPopAnimation();
    }
}

void UICompetitionButton::ResetStatus() {
    m_CompetitionDisabled = true;
    SetInteractable(false);
    StopAnimation();
}

void UICompetitionButton::StartPopAnimation() {
    Platform::Transform& transform = GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    Platform::Transform* t = &transform;
    // The pulse is chained to the end of the pop because both drive the same scale and would
    // compete if run together.
    TransformTweens::Scale(transform, 1.0f, PopSeconds).Eased(Platform::Ease::Type::OutBack).OnCompleted([t] {
        TransformTweens::Scale(*t, PulseScale, PulseSeconds)
            .Looped(Platform::Tween::Endless, Platform::Tween::LoopMode::BackAndForth);
    });
}

void UICompetitionButton::StopAnimation() {
    m_TargetingSeen = GetGameObject().GetEngine().Tweens().TargetingCount();
    m_AnimationStopped = true;
    TransformTweens::FinishAll(GetTransform());
}

void UICompetitionButton::SetCountdownTime(std::int32_t seconds) {
    // Zero still locks the button and shows 00:00. The polling flag is not touched here, so while
    // it is set the next Update replaces this state.
    if (seconds < 0) {
        SetInteractable(true);
        if (Platform::Text* label = m_CountdownText.Get())
            label->GetGameObject().SetActive(false);
        return;
    }
    SetInteractable(false);
    ShowCountdown(seconds);
}

void UICompetitionButton::Start() {
    // The button must be found before UpdateStatus, since SetInteractable does nothing while
    // m_Button is empty.
    m_Button = Platform::Ref<Platform::Button>(GetGameObject().GetComponent<Platform::Button>());
    UpdateStatus();
}

// Locked, the button refreshes every frame (ResetStatus, then UpdateStatus). Its animation is finished
// again only when a tween may have come onto it since the last finish left it none: finishing nothing
// does nothing, and without a callback run in between, locking it once stands for both locks.
void UICompetitionButton::Update(float) {
    if (!m_CompetitionDisabled)
        return;
    SetInteractable(false);
    if (!m_AnimationStopped || GetGameObject().GetEngine().Tweens().TargetingCount() != m_TargetingSeen) {
        StopAnimation();
        UpdateStatus();
        return;
    }
    const float remain = DataManager::Instance().CompetitionRemainTime();
    if (remain > 0.0f)
        ShowCountdown(WholeSeconds(remain));
    else
        UpdateStatus();
}

void UICompetitionButton::ShowCountdown(std::int64_t seconds) {
    Platform::Text* label = m_CountdownText.Get();
    if (!label)
        return;
    label->GetGameObject().SetActive(true);
    // Asked every frame while locked; written again only when the second or the label has changed.
    if (seconds != m_ShownSeconds || label->GetText() != m_Shown)
        WriteCountdown(*label, seconds);
}

// Apart from the per-frame check, which then needs no room for the text.
void UICompetitionButton::WriteCountdown(Platform::Text& label, std::int64_t seconds) {
    std::array<char, 32> buffer{};
    const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "00:{:02d}", seconds).out;
    m_Shown.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    m_ShownSeconds = seconds;
    label.SetText(m_Shown);
}

void UICompetitionButton::SetInteractable(bool interactable) {
    if (Platform::Button* button = m_Button.Get())
        button->SetInteractable(interactable);
}

} // namespace MyGame

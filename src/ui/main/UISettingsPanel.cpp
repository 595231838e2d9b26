/*
 * Draws the settings from the engine's audio state and sends changes back through the save
 * gateway. The panel keeps no copy of the switches: a tap reads the current state, Toggle passes
 * on its opposite, and Refresh reads the audio again and redraws all three. A reset takes two
 * steps, first the question and then the owner's action, whose result decides whether the panel
 * closes or reports a failure.
 */
#include "ui/main/UISettingsPanel.h"

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/DataManager.h"
#include "progress/GameSettings.h"
#include "services/BuildInfo.h"
#include "services/GameAudio.h"

namespace MyGame {

namespace {

// Track colours as red, green, blue and alpha: green for on, grey for off.
constexpr glm::vec4 On{0.25f, 0.78f, 0.33f, 1.0f};
constexpr glm::vec4 Off{0.62f, 0.64f, 0.68f, 1.0f};
constexpr std::string_view ConfirmQuestion = "Reset all progress?";

} // namespace

void UISettingsPanel::SetParts(const Parts& parts) {
    m_Sound = Hold(parts.sound);
    m_Music = Hold(parts.music);
    m_Vibration = Hold(parts.vibration);
    m_Confirm = Platform::Ref<Platform::GameObject>(parts.confirm);
    m_ConfirmText = Platform::Ref<Platform::Text>(parts.confirmText);
    m_Version = Platform::Ref<Platform::Text>(parts.version);
}

UISettingsPanel::SwitchRefs UISettingsPanel::Hold(const SwitchParts& parts) {
    return {Platform::Ref<Platform::Image>(parts.track), Platform::Ref<Platform::RectTransform>(parts.knob),
            Platform::Ref<Platform::Text>(parts.state)};
}

void UISettingsPanel::Show() {
    GetGameObject().SetActive(true);
    // A question left open from before must not greet the player when the panel opens again.
    ShowConfirm(false);
    // OnEnable refreshes as well; this call also covers a panel that was already active when Show
    // was called.
    Refresh();
}

void UISettingsPanel::Hide() {
    ShowConfirm(false);
    GetGameObject().SetActive(false);
}

bool UISettingsPanel::ConfirmShown() const {
    const Platform::GameObject* confirm = m_Confirm.Get();
    return confirm && confirm->ActiveInHierarchy();
}

// The new value is the opposite of what the audio reports at this moment, so a tap while sound is
// on passes false.
void UISettingsPanel::OnSoundTapped() {
    Toggle(GameSettings::SoundKey, !GetGameObject().GetEngine().Audio().SoundEnabled());
}

void UISettingsPanel::OnMusicTapped() {
    Toggle(GameSettings::MusicKey, !GetGameObject().GetEngine().Audio().MusicEnabled());
}

void UISettingsPanel::OnVibrationTapped() {
    Toggle(GameSettings::VibrationKey, !GetGameObject().GetEngine().Audio().VibrationEnabled());
}

void UISettingsPanel::OnResetTapped() {
    GameAudio::Button();
    // The question is written anew each time, because a failed reset leaves its message in this
    // same text.
    if (Platform::Text* text = m_ConfirmText.Get())
        text->SetText(ConfirmQuestion);
    ShowConfirm(true);
}

void UISettingsPanel::OnResetConfirmed() {
    GameAudio::Button();
    // The action is tested before the call, since calling an empty std::function throws. Having no
    // action therefore ends like a failed reset, with the confirmation still open.
    if (m_OnResetAction && m_OnResetAction()) {
        Hide();
        return;
    }
    // The old progress is still there: say so, and leave the choice open.
    if (Platform::Text* text = m_ConfirmText.Get())
        text->SetText("Reset failed; progress kept");
}

void UISettingsPanel::OnResetCancelled() {
    GameAudio::Button();
    ShowConfirm(false);
}

void UISettingsPanel::OnCloseTapped() {
    GameAudio::Button();
    Hide();
}

void UISettingsPanel::OnEnable() {
    Refresh();
    if (Platform::Text* version = m_Version.Get())
        version->SetText(std::string(BuildInfo::Line()));
}

void UISettingsPanel::Toggle(std::string_view key, bool on) {
    DataManager::Instance().SetSwitch(GetGameObject().GetEngine().Audio(), key, on);
    // Heard only when sound is on, so switching sound off is silent and switching it on answers.
    GameAudio::Button();
    // Redraws from the audio state and not from the requested value, so the switches show what is
    // really in effect.
    Refresh();
}

void UISettingsPanel::Refresh() {
    const Platform::Audio& audio = GetGameObject().GetEngine().Audio();
    ShowSwitch(m_Sound, audio.SoundEnabled());
    ShowSwitch(m_Music, audio.MusicEnabled());
    ShowSwitch(m_Vibration, audio.VibrationEnabled());
}

void UISettingsPanel::ShowSwitch(const SwitchRefs& refs, bool on) {
    if (Platform::Image* track = refs.track.Get())
        track->SetColor(on ? On : Off);
    // With a travel of 40, on puts the knob at x = 40 and its word at -40; off swaps the two.
    if (Platform::RectTransform* knob = refs.knob.Get())
        knob->SetAnchoredPosition({on ? KnobTravel : -KnobTravel, 0.0f});
    // The word sits on the side the knob has left.
    if (Platform::Text* state = refs.state.Get()) {
        state->SetText(on ? "ON" : "OFF");
        if (Platform::RectTransform* rect = state->GetTransform().As<Platform::RectTransform>())
            rect->SetAnchoredPosition({on ? -KnobTravel : KnobTravel, 0.0f});
    }
}

void UISettingsPanel::ShowConfirm(bool shown) {
    if (Platform::GameObject* confirm = m_Confirm.Get())
        confirm->SetActive(shown);
}

} // namespace MyGame

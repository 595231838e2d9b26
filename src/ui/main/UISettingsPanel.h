#pragma once

#include <functional>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

// The settings panel, opened from the gear on the main HUD: the Sound, Music and Vibration switches,
// the game's version, and "Reset progress" behind a confirmation. A switch takes effect at once and is
// stored through the save gateway (DataManager::SetSwitch); the reset itself is the owner's, through the
// reset action, which says whether it happened.
class UISettingsPanel : public Platform::Component {
public:
    static constexpr float KnobTravel = 40.0f; // the knob's offset from the track's middle

    struct SwitchParts {
        Platform::Image* track = nullptr;
        Platform::RectTransform* knob = nullptr;
        Platform::Text* state = nullptr;
    };
    struct Parts {
        SwitchParts sound;
        SwitchParts music;
        SwitchParts vibration;
        Platform::GameObject* confirm = nullptr;
        Platform::Text* confirmText = nullptr;
        Platform::Text* version = nullptr;
    };
    void SetParts(const Parts& parts);
    using ResetAction = std::function<bool()>;
    void SetOnResetAction(ResetAction action) { m_OnResetAction = std::move(action); }

    void Show();
    void Hide();
    bool IsShown() const { return GetGameObject().ActiveInHierarchy(); }
    bool ConfirmShown() const;

    // Bound to buttons of the layout.
    void OnSoundTapped();
    void OnMusicTapped();
    void OnVibrationTapped();
    void OnResetTapped();
    void OnResetConfirmed();
    void OnResetCancelled();
    void OnCloseTapped();

protected:
    void OnEnable() override;

private:
    struct SwitchRefs {
        Platform::Ref<Platform::Image> track;
        Platform::Ref<Platform::RectTransform> knob;
        Platform::Ref<Platform::Text> state;
    };
    static SwitchRefs Hold(const SwitchParts& parts);
    static void ShowSwitch(const SwitchRefs& refs, bool on);
    void Toggle(std::string_view key, bool on);
    void Refresh();
    void ShowConfirm(bool shown);

    SwitchRefs m_Sound;
    SwitchRefs m_Music;
    SwitchRefs m_Vibration;
    Platform::Ref<Platform::GameObject> m_Confirm;
    Platform::Ref<Platform::Text> m_ConfirmText;
    Platform::Ref<Platform::Text> m_Version;
    ResetAction m_OnResetAction;
};

} // namespace MyGame

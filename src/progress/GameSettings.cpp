/*
 * Carries the sound, music and vibration switches between the settings and the audio service.
 * Apply brings the stored values into the service, and Set changes one switch in both places.
 */
#include "progress/GameSettings.h"

#include <fmt/format.h>

#include "platform/audio/Audio.h"
#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/io/Settings.h"

namespace MyGame {

namespace {

// An absent key reads as 1, so a switch is on until it is stored as off.
bool ReadSwitch(std::string_view key) {
    const std::int32_t value = Platform::Settings::GetInt(key, 1);
    if (value != 0 && value != 1)
        throw Platform::Error(fmt::format("Settings file '{}': '{}' holds {}, not 0 (off) or 1 (on)",
                                          Platform::Settings::FilePath().string(), key, value));
    return value == 1;
}

} // namespace

GameSettings::Switches GameSettings::Load() {
    Switches switches;
    switches.sound = ReadSwitch(SoundKey);
    switches.music = ReadSwitch(MusicKey);
    switches.vibration = ReadSwitch(VibrationKey);
    return switches;
}

void GameSettings::Apply(Platform::Audio& audio) {
    // All three switches are read before the first is applied, so a bad value throws while the
    // service is still unchanged.
    const Switches switches = Load();
    audio.SetSoundEnabled(switches.sound);
    audio.SetMusicEnabled(switches.music);
    audio.SetVibrationEnabled(switches.vibration);
}

bool GameSettings::Set(Platform::Audio& audio, std::string_view key, bool on) {
    // An unknown key throws before anything is stored. The service is set ahead of the settings,
    // so a failed store does not undo the change.
    if (key == SoundKey)
        audio.SetSoundEnabled(on);
    else if (key == MusicKey)
        audio.SetMusicEnabled(on);
    else if (key == VibrationKey)
        audio.SetVibrationEnabled(on);
    else
        throw Platform::Error(fmt::format("No switch named '{}'", key));
    try {
        Platform::Settings::SetInt(key, on ? 1 : 0);
        return true;
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("{} switch not stored: {}", key, error.what());
        return false;
    }
}

} // namespace MyGame

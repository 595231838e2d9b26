/*
 * Moves the sound, music and vibration switches between the stored settings and the audio object.
 * Loading goes from settings to audio; a change goes to audio first, and the settings are then
 * written from its state.
 */
#include "progress/GameSettings.h"

#include <fmt/format.h>

#include "platform/audio/Audio.h"
#include "platform/base/Error.h"
#include "platform/io/Settings.h"

namespace MyGame {

namespace {

bool ReadSwitch(std::string_view key) {
    // On is exactly 1, the form Set writes.
    return Platform::Settings::GetInt(key, 1, 0, 1) == 1;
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
    // All three are read before the first is applied, so an error thrown while reading leaves the
    // audio unchanged.
    const Switches switches = Load();
    audio.SetSoundEnabled(switches.sound);
    audio.SetMusicEnabled(switches.music);
    audio.SetVibrationEnabled(switches.vibration);
}

void GameSettings::Set(Platform::Audio& audio, std::string_view key, bool on) {
    // An unknown key throws before anything is switched or stored.
    if (key == SoundKey)
        audio.SetSoundEnabled(on);
    else if (key == MusicKey)
        audio.SetMusicEnabled(on);
    else if (key == VibrationKey)
        audio.SetVibrationEnabled(on);
    else
        throw Platform::Error(fmt::format("No switch named '{}'", key));
    // All three in one write, so a stored change also stores any switch that failed to before.
    const Platform::Settings::Value switches[] = {
        {SoundKey, audio.SoundEnabled() ? 1 : 0},
        {MusicKey, audio.MusicEnabled() ? 1 : 0},
        {VibrationKey, audio.VibrationEnabled() ? 1 : 0},
    };
    // The audio object already has the new value, so the switch holds for this session even if
    // this write fails.
    Platform::Settings::SetChoices(switches);
}

} // namespace MyGame

#pragma once

#include <string_view>

namespace Platform {
class Audio;
}

namespace MyGame {

// The player's switches for sound, music and vibration, stored as 0 or 1 in Settings.json beside
// ShowClickGuide (all on when absent). They are preferences: a file that cannot be read, or a switch that
// holds anything but 0 or 1, plays with the switch on, with one warning naming the file and the key, and
// the file stays as it is until the player sets a switch.
class GameSettings {
public:
    static constexpr std::string_view SoundKey = "Sound";
    static constexpr std::string_view MusicKey = "Music";
    static constexpr std::string_view VibrationKey = "Vibration";

    struct Switches {
        bool sound = true;
        bool music = true;
        bool vibration = true;
    };

    static Switches Load();
    // Reads the stored switches into the service.
    static void Apply(Platform::Audio& audio);
    // Sets the switch in the service at once, then stores all three switches as the service holds them
    // (over a file that did not read, too). A failed store is an error naming the file; the switch holds
    // for this session and the file stays as it was.
    static void Set(Platform::Audio& audio, std::string_view key, bool on);
    static bool IsSwitch(std::string_view key) {
        return key == SoundKey || key == MusicKey || key == VibrationKey;
    }
};

} // namespace MyGame

#pragma once

#include <string_view>

namespace Platform {
class Audio;
}

namespace MyGame {

// The player's switches for sound, music and vibration, stored as 0 or 1 in Settings.json beside
// ShowClickGuide (all on when absent). A file that cannot be read, or a switch that holds anything but 0
// or 1, stops with an error naming the file and the key, and the file is left as it is.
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
    // Sets the switch in the service at once and stores it; true when it reached the file. A failed
    // store is logged, and the switch holds for this session.
    static bool Set(Platform::Audio& audio, std::string_view key, bool on);
};

} // namespace MyGame

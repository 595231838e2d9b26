#pragma once

#include <string_view>

namespace Platform {
class Audio;
} // namespace Platform

namespace MyGame {

// The game's sounds by what happens, over the engine's audio service (Engine::Audio). Every call is safe
// from any handler on the game thread: the sound bank is put in place on first use, the player's
// switches apply, and nothing here touches the game's random draws or its state.
//
// The race calls its hooks as its moments come: CountdownBeep on each of the three counts and
// CountdownGo on "GO!", ItemPickup on each speed item the player takes (quick pickups climb in pitch),
// Rush as the rush starts, StartWind when the flight begins and StopWind at landing, Landing as the
// racer lands, ResultsFanfare when the results screen shows (the music ducks under it) and ClaimCoins on
// the claim. RaceMusic starts with the race and MainMusic with the main mode.
class GameAudio {
public:
    // The names in the sound bank.
    struct Sound {
        static constexpr std::string_view Tap = "Tap";
        static constexpr std::string_view Coin = "Coin";
        static constexpr std::string_view Purchase = "Purchase";
        static constexpr std::string_view BagOpen = "BagOpen";
        static constexpr std::string_view BagClose = "BagClose";
        static constexpr std::string_view Button = "Button";
        static constexpr std::string_view LevelComplete = "LevelComplete";
        static constexpr std::string_view Confetti = "Confetti";
        static constexpr std::string_view CountdownBeep = "CountdownBeep";
        static constexpr std::string_view CountdownGo = "CountdownGo";
        static constexpr std::string_view ItemPickup = "ItemPickup";
        static constexpr std::string_view Rush = "Rush";
        static constexpr std::string_view Wind = "Wind";
        static constexpr std::string_view Landing = "Landing";
        static constexpr std::string_view ResultsFanfare = "ResultsFanfare";
        static constexpr std::string_view ClaimCoins = "ClaimCoins";
        static constexpr std::string_view MainMusic = "MainMusic";
        static constexpr std::string_view RaceMusic = "RaceMusic";
    };
    static constexpr float MusicFadeSeconds = 1.2f;

    // Puts the game's sound bank into an audio service unless it is there. The bank is content, above
    // the services: the game sets it when it boots, and every sound here puts it in place first.
    using BankInstaller = void (*)(Platform::Audio& audio);
    static void SetBank(BankInstaller install) { s_Bank = install; }

    // --- main mode
    static void Tap();
    static void Coin();
    static void Purchase();
    static void BagOpen();
    static void BagClose();
    static void Button();
    // The level-complete screen: fanfare, a firm buzz, and the music ducks until the next level.
    static void LevelComplete();
    static void Confetti();

    // --- race
    static void CountdownBeep();
    static void CountdownGo();
    static void ItemPickup();
    static void Rush();
    static void StartWind();
    static void StopWind();
    static void Landing();
    static void ResultsFanfare();
    static void ClaimCoins();

    // --- music: cross-fades to the mode's loop at full level
    static void MainMusic();
    static void RaceMusic();

private:
    static Platform::Audio& Service();
    static void Play(std::string_view name);

    static inline BankInstaller s_Bank = nullptr;
};

} // namespace MyGame

/*
 * Turns moments of the game into named sounds, music and vibration on the engine's audio service.
 * Each call reaches the service through Service, which first runs the s_Bank hook if one is set,
 * so the hook sees the service before a sound is asked of it.
 */
#include "services/GameAudio.h"

#include "platform/world/Engine.h"

namespace MyGame {

Platform::Audio& GameAudio::Service() {
    Platform::Audio& audio = Platform::Engine::Current().Audio();
    // The hook runs on every call, not just the first, so it must accept the same service
    // repeatedly; Purchase alone passes it twice.
    if (s_Bank)
        s_Bank(audio);
    return audio;
}

void GameAudio::Play(std::string_view name) {
    Service().Play(name);
}

void GameAudio::Tap() {
    Play(Sound::Tap);
}

void GameAudio::Coin() {
    Play(Sound::Coin);
}

void GameAudio::Purchase() {
    Play(Sound::Purchase);
    Service().Vibrate(0.3f, 0.05f);
}

void GameAudio::BagOpen() {
    Play(Sound::BagOpen);
}

void GameAudio::BagClose() {
    Play(Sound::BagClose);
}

void GameAudio::Button() {
    Play(Sound::Button);
}

void GameAudio::LevelComplete() {
    Platform::Audio& audio = Service();
    audio.Play(Sound::LevelComplete);
    // The music stays lowered until MainMusic or RaceMusic lifts it.
    audio.SetMusicDucked(true);
    audio.Vibrate(0.6f, 0.15f);
}

void GameAudio::Confetti() {
    Play(Sound::Confetti);
}

void GameAudio::CountdownBeep() {
    Play(Sound::CountdownBeep);
}

void GameAudio::CountdownGo() {
    Play(Sound::CountdownGo);
    Service().Vibrate(0.4f, 0.08f);
}

void GameAudio::ItemPickup() {
    Play(Sound::ItemPickup);
}

void GameAudio::Rush() {
    Play(Sound::Rush);
}

void GameAudio::StartWind() {
    Service().StartLoop(Sound::Wind);
}

void GameAudio::StopWind() {
    Service().StopLoop(Sound::Wind, 0.4f);
}

void GameAudio::Landing() {
    Platform::Audio& audio = Service();
    audio.Play(Sound::Landing);
    audio.Vibrate(0.8f, 0.12f);
}

void GameAudio::ResultsFanfare() {
    Platform::Audio& audio = Service();
    audio.Play(Sound::ResultsFanfare);
    audio.SetMusicDucked(true);
}

void GameAudio::ClaimCoins() {
    Play(Sound::ClaimCoins);
}

void GameAudio::MainMusic() {
    Platform::Audio& audio = Service();
    // Lifts the ducking that LevelComplete or ResultsFanfare may have left, which would otherwise
    // carry over to the new track.
    audio.SetMusicDucked(false, MusicFadeSeconds);
    audio.PlayMusic(Sound::MainMusic, MusicFadeSeconds);
}

void GameAudio::RaceMusic() {
    Platform::Audio& audio = Service();
    audio.SetMusicDucked(false, MusicFadeSeconds);
    audio.PlayMusic(Sound::RaceMusic, MusicFadeSeconds);
}

} // namespace MyGame

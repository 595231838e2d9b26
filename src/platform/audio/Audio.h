#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Haptics.h"
#include "platform/base/Random.h"

namespace Platform {

class RecordingAudioBackend;

// The engine's audio service: a bank of named effects and music tracks, the player's master switches
// (sound, music, vibration) and a backend that makes it heard. The game names sounds and never sees a
// device. The engine starts with the silent recording backend; the front end swaps in a real one.
//
// Effects carry rules set when they join the bank: a random pitch spread (drawn from the service's own
// generator, never the game's), a shortest interval between plays, and a pitch that rises step by step
// while plays follow each other quickly. Music is one track at a time, cross-faded on change and
// ducked under screens that want attention.
class Audio {
public:
    struct EffectRules {
        float volume = 1.0f;        // the clip's own level, times the call's
        float pitchSpread = 0.0f;   // semitones either way, fresh for each play
        float minInterval = 0.0f;   // seconds; a play sooner after the last one is dropped
        float riseSemitones = 0.0f; // each play within riseWindow of the last is this much higher...
        float riseWindow = 0.0f;
        int riseSteps = 0; // ...up to this many steps; a pause starts again from the clip's pitch
    };
    static constexpr float DuckedMusicLevel = 0.35f;

    // The clock gives the game time in seconds, which the rules measure intervals by.
    explicit Audio(std::function<double()> clock);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The new backend takes over the music and the pause state where the old one left them.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_Backend; }
    // The backend when it is the recording one (headless runs, tests); null otherwise.
    RecordingAudioBackend* Recorder() { return m_Recorder; }
    void SetHaptics(std::unique_ptr<Haptics> haptics) { m_Haptics = std::move(haptics); }
    Haptics* GetHaptics() { return m_Haptics.get(); }

    // A name may join the bank once.
    void AddEffect(std::shared_ptr<const AudioClip> clip, const EffectRules& rules);
    void AddEffect(std::shared_ptr<const AudioClip> clip) { AddEffect(std::move(clip), EffectRules()); }
    void AddMusic(std::shared_ptr<const AudioClip> track, float volume = 1.0f);
    bool Has(std::string_view name) const;

    // Plays the named effect under its rules; true when it went to the backend. A name not in the bank
    // is an error.
    bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    // A looping effect until stopped, one at a time per name: starting one that runs does nothing, and
    // nothing starts while sound is off. Stopping fades it out.
    void StartLoop(std::string_view name, float volume = 1.0f);
    void StopLoop(std::string_view name, float fadeSeconds = 0.2f);
    bool LoopRunning(std::string_view name) const;
    // Cross-fades to the named track; asking for the track already chosen keeps it playing.
    void PlayMusic(std::string_view name, float fadeSeconds = 1.0f);
    void StopMusic(float fadeSeconds = 1.0f);
    // The chosen track, also while music is switched off; empty when none.
    std::string_view Music() const;
    void SetMusicDucked(bool ducked, float fadeSeconds = 0.5f);
    bool MusicDucked() const { return m_Ducked; }
    // Strength from 0 to 1; nothing without a motor or with vibration off.
    void Vibrate(float strength, float seconds);

    // Switching sound off also ends the running loops; switching music back on resumes the chosen track.
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void SetVibrationEnabled(bool enabled) { m_VibrationEnabled = enabled; }
    bool SoundEnabled() const { return m_SoundEnabled; }
    bool MusicEnabled() const { return m_MusicEnabled; }
    bool VibrationEnabled() const { return m_VibrationEnabled; }

    // While the program is in the background.
    void SetPaused(bool paused);
    bool Paused() const { return m_Paused; }

private:
    struct Effect {
        std::shared_ptr<const AudioClip> clip;
        EffectRules rules;
        double lastPlayed = 0.0;
        bool playedBefore = false;
        int streak = 0;
    };
    struct Track {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
    };

    Effect& FindEffect(std::string_view name);
    int FindTrack(std::string_view name) const;
    const Track* Current() const {
        return m_Music >= 0 ? &m_Tracks[static_cast<std::size_t>(m_Music)] : nullptr;
    }
    float MusicVolume() const;
    float LoopVolume(const AudioClip& clip) const;

    std::function<double()> m_Clock;
    std::unique_ptr<AudioBackend> m_Backend;
    RecordingAudioBackend* m_Recorder = nullptr;
    std::unique_ptr<Haptics> m_Haptics;
    std::vector<Effect> m_Effects;
    std::vector<Track> m_Tracks;
    int m_Music = -1; // index of the chosen track
    struct Loop {
        const AudioClip* clip = nullptr;
        int id = 0;
    };
    std::vector<Loop> m_Loops;
    int m_NextLoopId = 1;
    Random m_Random{0xA0D10u};
    bool m_SoundEnabled = true;
    bool m_MusicEnabled = true;
    bool m_VibrationEnabled = true;
    bool m_Ducked = false;
    bool m_Paused = false;
};

} // namespace Platform

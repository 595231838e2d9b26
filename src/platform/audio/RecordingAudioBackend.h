#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// The silent backend of headless runs: it keeps the last Capacity calls it was given, so a test can
// read what a session would have played, and counts every call. It never grows after construction,
// however long the run.
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t Capacity = 2048;

    enum class Kind { Effect, LoopStart, LoopStop, Music, MusicVolume, Pause, Resume };
    struct Event {
        Kind kind = Kind::Effect;
        const AudioClip* clip = nullptr; // null for the calls without a clip, and for music that stops
        int loopId = 0;
        float volume = 0.0f;
        float pitch = 1.0f;
        float fadeSeconds = 0.0f;

        std::string_view Name() const { return clip ? std::string_view(clip->name) : std::string_view(); }
    };

    RecordingAudioBackend();

    void PlayEffect(const AudioClip& clip, float volume, float pitch) override;
    void StartLoop(int loopId, const AudioClip& clip, float volume) override;
    void StopLoop(int loopId, float fadeSeconds) override;
    void PlayMusic(const AudioClip* track, float volume, float fadeSeconds) override;
    void SetMusicVolume(float volume, float fadeSeconds) override;
    void SetPaused(bool paused) override;

    // The kept calls, oldest first.
    std::vector<Event> Events() const;
    // Effects of that name among the kept calls.
    std::size_t EffectCount(std::string_view name) const;
    // Every call since construction (or Clear), kept or not.
    std::size_t Total() const { return m_Total; }
    void Clear();

private:
    void Record(const Event& event);

    std::vector<Event> m_Ring;
    std::size_t m_Total = 0;
};

} // namespace Platform

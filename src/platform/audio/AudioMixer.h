#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Platform {

// The software mixer behind a device backend: up to MaxVoices clips at once, each at its own volume and
// pitch, looping or not, and the music's cross-fades. The game thread sends calls through a fixed
// single-producer single-consumer queue; the device thread drains it at the start of each Render. Render
// allocates nothing, takes no lock and waits on nothing, so it is safe in a device callback.
//
// A full queue drops the call (counted in DroppedCalls); a voice is taken from the oldest effect when
// every voice is busy.
class AudioMixer {
public:
    static constexpr std::size_t MaxVoices = 32;
    static constexpr std::size_t QueueSize = 256;
    static constexpr float MasterGain = 0.8f;

    explicit AudioMixer(int outputRate);

    // --- game thread
    void PlayEffect(const AudioClip& clip, float volume, float pitch);
    void StartLoop(int loopId, const AudioClip& clip, float volume);
    void StopLoop(int loopId, float fadeSeconds);
    void PlayMusic(const AudioClip* track, float volume, float fadeSeconds);
    void SetMusicVolume(float volume, float fadeSeconds);
    void SetPaused(bool paused);
    std::size_t DroppedCalls() const { return m_Dropped.load(std::memory_order_relaxed); }

    // --- device thread: fills frames of interleaved stereo.
    void Render(float* stereo, std::size_t frames);
    // Voices sounding after the last Render.
    std::size_t ActiveVoices() const;
    int OutputRate() const { return m_OutputRate; }

private:
    enum class Role : std::uint8_t { Free, Effect, Loop, Music };
    struct Voice {
        Role role = Role::Free;
        const AudioClip* clip = nullptr;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        float target = 0.0f;
        float gainStep = 0.0f; // per frame, towards the target
        bool stopWhenSilent = false;
        bool leaving = false; // music that fades out under the next track
        int loopId = 0;
        std::uint64_t started = 0;
    };
    struct Call {
        enum class Type : std::uint8_t { Effect, LoopStart, LoopStop, Music, MusicVolume, Pause, Resume };
        Type type = Type::Effect;
        const AudioClip* clip = nullptr;
        int loopId = 0;
        float volume = 0.0f;
        float pitch = 1.0f;
        float fadeSeconds = 0.0f;
    };

    void Send(const Call& call);
    void Apply(const Call& call);
    Voice& FreeVoice();
    void Start(Voice& voice, Role role, const AudioClip& clip, float volume, float pitch);
    void FadeTo(Voice& voice, float target, float fadeSeconds, bool stopWhenSilent);
    void Mix(Voice& voice, float* stereo, std::size_t frames);

    int m_OutputRate;
    std::array<Call, QueueSize> m_Queue{};
    std::atomic<std::uint32_t> m_Head{0}; // written by the game thread
    std::atomic<std::uint32_t> m_Tail{0}; // written by the device thread
    std::atomic<std::size_t> m_Dropped{0};
    std::array<Voice, MaxVoices> m_Voices{};
    std::uint64_t m_Started = 0;
    bool m_Paused = false;
};

} // namespace Platform

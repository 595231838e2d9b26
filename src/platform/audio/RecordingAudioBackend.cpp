/*
 * Each backend call becomes an Event written to a fixed ring, and the queries rebuild the recent
 * history from the running total. Clips are kept as pointers, so they must outlive the events that
 * name them. Ready is not called here, so recording a deferred clip does not render it.
 */
#include "platform/audio/RecordingAudioBackend.h"

namespace Platform {

RecordingAudioBackend::RecordingAudioBackend() {
    m_Ring.resize(Capacity);
}

void RecordingAudioBackend::PlayEffect(const AudioClip& clip, float volume, float pitch) {
    Record({Kind::Effect, &clip, 0, volume, pitch, 0.0f});
}

void RecordingAudioBackend::StartLoop(int loopId, const AudioClip& clip, float volume) {
    Record({Kind::LoopStart, &clip, loopId, volume, 1.0f, 0.0f});
}

void RecordingAudioBackend::StopLoop(int loopId, float fadeSeconds) {
    Record({Kind::LoopStop, nullptr, loopId, 0.0f, 1.0f, fadeSeconds});
}

void RecordingAudioBackend::PlayMusic(const AudioClip* track, float volume, float fadeSeconds) {
    Record({Kind::Music, track, 0, volume, 1.0f, fadeSeconds});
}

void RecordingAudioBackend::SetMusicVolume(float volume, float fadeSeconds) {
    Record({Kind::MusicVolume, nullptr, 0, volume, 1.0f, fadeSeconds});
}

void RecordingAudioBackend::SetPaused(bool paused) {
    Record({paused ? Kind::Pause : Kind::Resume, nullptr, 0, 0.0f, 1.0f, 0.0f});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Events() const {
    std::vector<Event> events;
    const std::size_t kept = m_Total < Capacity ? m_Total : Capacity;
    events.reserve(kept);
    // Once the ring has wrapped, the oldest kept call lies just after the newest: with a total of
    // 2050, i runs from 2 to 2049 and reads slots 2 to 2047, then 0 and 1.
    for (std::size_t i = m_Total - kept; i < m_Total; ++i)
        events.push_back(m_Ring[i % Capacity]);
    return events;
}

std::size_t RecordingAudioBackend::EffectCount(std::string_view name) const {
    std::size_t count = 0;
    for (const Event& event : Events())
        count += event.kind == Kind::Effect && event.Name() == name ? 1 : 0;
    return count;
}

void RecordingAudioBackend::Clear() {
    // The old entries stay in the ring, but Events reads only below the total.
    m_Total = 0;
}

void RecordingAudioBackend::Record(const Event& event) {
    m_Ring[m_Total % Capacity] = event;
    ++m_Total;
}

} // namespace Platform

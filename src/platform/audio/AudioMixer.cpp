/*
 * Calls from the game thread become Call records in a ring, and Render on the device thread
 * applies them in order to a fixed set of voices before it mixes. The voices and the pause flag
 * belong to the device thread: the game-thread methods touch neither, so the two threads share
 * only the queue, its counters and the drop count. A voice is set up by Start, FadeTo gives it a
 * gain to move towards, and Mix advances its position and gain frame by frame and frees it when it
 * ends.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Error.h"

namespace Platform {

AudioMixer::AudioMixer(int outputRate) : m_OutputRate(outputRate) {
    if (outputRate <= 0)
        throw Error("The audio mixer needs a positive output rate, not " + std::to_string(outputRate));
}

// The clips' samples are made here, on the game thread, before the device thread may read them; the
// queue hands them over.
void AudioMixer::PlayEffect(const AudioClip& clip, float volume, float pitch) {
    clip.Ready();
    Send({Call::Type::Effect, &clip, 0, volume, pitch, 0.0f});
}

void AudioMixer::StartLoop(int loopId, const AudioClip& clip, float volume) {
    clip.Ready();
    Send({Call::Type::LoopStart, &clip, loopId, volume, 1.0f, 0.0f});
}

void AudioMixer::StopLoop(int loopId, float fadeSeconds) {
    Send({Call::Type::LoopStop, nullptr, loopId, 0.0f, 1.0f, fadeSeconds});
}

void AudioMixer::PlayMusic(const AudioClip* track, float volume, float fadeSeconds) {
    if (track)
        track->Ready();
    Send({Call::Type::Music, track, 0, volume, 1.0f, fadeSeconds});
}

void AudioMixer::SetMusicVolume(float volume, float fadeSeconds) {
    Send({Call::Type::MusicVolume, nullptr, 0, volume, 1.0f, fadeSeconds});
}

void AudioMixer::SetPaused(bool paused) {
    Send({paused ? Call::Type::Pause : Call::Type::Resume, nullptr, 0, 0.0f, 1.0f, 0.0f});
}

void AudioMixer::Send(const Call& call) {
    // Only this thread writes m_Head, so a relaxed read is enough. The acquire on m_Tail pairs
    // with the release in Render: a slot is reused only after its call has been applied.
    const std::uint32_t head = m_Head.load(std::memory_order_relaxed);
    // Both counters run freely and wrap at 32 bits; the unsigned difference is still the number
    // waiting. A head of 2 and a tail of 4294967294 give 4.
    if (head - m_Tail.load(std::memory_order_acquire) >= QueueSize) {
        m_Dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_Queue[head % QueueSize] = call;
    // The release must follow the slot write: it publishes the call, and the samples made before
    // it, to the acquire in Render.
    m_Head.store(head + 1, std::memory_order_release);
}

void AudioMixer::Render(float* stereo, std::size_t frames) {
    const std::uint32_t head = m_Head.load(std::memory_order_acquire);
    std::uint32_t tail = m_Tail.load(std::memory_order_relaxed);
    // Draining comes before the pause check, so a Resume can get through while paused. All calls
    // found here take effect at the first frame of this block.
    for (; tail != head; ++tail)
        Apply(m_Queue[tail % QueueSize]);
    m_Tail.store(tail, std::memory_order_release);

    // Mix adds to the buffer, so it has to start at zero; when paused, these zeros are the output
    // and the voices keep their positions and fades.
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    if (m_Paused)
        return;
    for (Voice& voice : m_Voices)
        if (voice.role != Role::Free)
            Mix(voice, stereo, frames);
    // Several loud voices can still pass full scale: two at 1.0 sum to 2.0, become 1.6 after the
    // gain and are cut to 1.0.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        stereo[i] = std::clamp(stereo[i] * MasterGain, -1.0f, 1.0f);
}

std::size_t AudioMixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.role != Role::Free; }));
}

void AudioMixer::Apply(const Call& call) {
    switch (call.type) {
    case Call::Type::Effect:
        Start(FreeVoice(), Role::Effect, *call.clip, call.volume, call.pitch);
        return;
    case Call::Type::LoopStart: {
        Voice& voice = FreeVoice();
        Start(voice, Role::Loop, *call.clip, call.volume, 1.0f);
        voice.loopId = call.loopId;
        return;
    }
    case Call::Type::LoopStop:
        // The id need not be unique: every loop that carries it fades.
        for (Voice& voice : m_Voices)
            if (voice.role == Role::Loop && voice.loopId == call.loopId)
                FadeTo(voice, 0.0f, call.fadeSeconds, true);
        return;
    case Call::Type::Music:
        // The outgoing track is handled before the new one starts, so the new voice is not marked
        // as leaving; with a zero fade, its slot is already free for FreeVoice. Tracks already
        // leaving keep their own fade.
        for (Voice& voice : m_Voices)
            if (voice.role == Role::Music && !voice.leaving) {
                voice.leaving = true;
                FadeTo(voice, 0.0f, call.fadeSeconds, true);
            }
        if (call.clip) {
            Voice& voice = FreeVoice();
            Start(voice, Role::Music, *call.clip, 0.0f, 1.0f);
            FadeTo(voice, call.volume, call.fadeSeconds, false);
        }
        return;
    case Call::Type::MusicVolume:
        for (Voice& voice : m_Voices)
            if (voice.role == Role::Music && !voice.leaving)
                FadeTo(voice, call.volume, call.fadeSeconds, false);
        return;
    case Call::Type::Pause:
        m_Paused = true;
        return;
    case Call::Type::Resume:
        m_Paused = false;
        return;
    }
}

AudioMixer::Voice& AudioMixer::FreeVoice() {
    Voice* oldestEffect = nullptr;
    for (Voice& voice : m_Voices) {
        if (voice.role == Role::Free)
            return voice;
        if (voice.role == Role::Effect && (!oldestEffect || voice.started < oldestEffect->started))
            oldestEffect = &voice;
    }
    // Every voice busy: the oldest effect makes way; failing that, the quietest voice.
    if (oldestEffect)
        return *oldestEffect;
    return *std::min_element(m_Voices.begin(), m_Voices.end(),
                             [](const Voice& a, const Voice& b) { return a.gain < b.gain; });
}

void AudioMixer::Start(Voice& voice, Role role, const AudioClip& clip, float volume, float pitch) {
    // The slot may still hold a voice being replaced; the reset clears its fade, loop id and
    // leaving flag.
    voice = Voice{};
    voice.role = role;
    voice.clip = &clip;
    // Clip samples to advance per output frame: pitch 2 at an output rate of 48000 gives 2 * 44100
    // / 48000 = 1.8375.
    voice.step = static_cast<double>(pitch) * AudioClip::SampleRate / m_OutputRate;
    voice.gain = volume;
    voice.target = volume;
    voice.started = ++m_Started;
}

void AudioMixer::FadeTo(Voice& voice, float target, float fadeSeconds, bool stopWhenSilent) {
    voice.target = target;
    voice.stopWhenSilent = stopWhenSilent;
    const float frames = fadeSeconds * static_cast<float>(m_OutputRate);
    // A fade shorter than one frame jumps to the target, which also keeps a zero out of the
    // division below.
    if (frames < 1.0f) {
        voice.gain = target;
        voice.gainStep = 0.0f;
        if (stopWhenSilent && target <= 0.0f)
            voice.role = Role::Free;
        return;
    }
    // The fade begins at the present gain, so interrupting another fade makes no jump. From 0.5 to
    // 0 over 48000 frames is about -0.00001 per frame.
    voice.gainStep = (target - voice.gain) / frames;
}

void AudioMixer::Mix(Voice& voice, float* stereo, std::size_t frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const std::size_t size = samples.size();
    const bool loops = voice.role == Role::Music || voice.role == Role::Loop || voice.clip->loops;
    // An empty clip has no sample to read and no length to wrap by.
    if (size == 0) {
        voice.role = Role::Free;
        return;
    }
    const double length = static_cast<double>(size);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t index = static_cast<std::size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = samples[index];
        // Past the last sample a looping voice blends into its first one, which keeps the seam
        // smooth; a one-shot blends into silence.
        const float b = index + 1 < size ? samples[index + 1] : (loops ? samples[0] : 0.0f);
        const float value = (a + (b - a) * fraction) * voice.gain;
        stereo[2 * f] += value;
        stereo[2 * f + 1] += value;

        if (voice.gainStep != 0.0f) {
            voice.gain += voice.gainStep;
            // Rounding can carry the gain past the target, so the test depends on the direction
            // and the gain is then set exactly.
            if ((voice.gainStep > 0.0f && voice.gain >= voice.target) ||
                (voice.gainStep < 0.0f && voice.gain <= voice.target)) {
                voice.gain = voice.target;
                voice.gainStep = 0.0f;
                if (voice.stopWhenSilent && voice.target <= 0.0f) {
                    voice.role = Role::Free;
                    return;
                }
            }
        }
        voice.position += voice.step;
        if (voice.position >= length) {
            if (!loops) {
                voice.role = Role::Free;
                return;
            }
            // The overshoot is kept so the loop stays in time: 100.5 in a clip of 100 samples
            // becomes 0.5. fmod also copes with a step longer than the clip.
            voice.position = std::fmod(voice.position, length);
        }
    }
}

} // namespace Platform

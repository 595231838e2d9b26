/*
 * Opens an audio device through SDL_mixer and fills its buffers from an AudioMixer. Calls that
 * play, stop or fade are handed straight to that mixer, while SDL_mixer's music hook calls Fill
 * whenever the device wants samples. Fill takes stereo floats from the mixer and converts them to
 * the sample format and channel count the constructor found.
 */
#include "platform/render/SdlAudioBackend.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/base/Error.h"

namespace Platform {

namespace {

// Frames per device buffer: 1024 at 44.1 kHz is about 23 ms of sound.
constexpr int ChunkFrames = 1024;
constexpr std::size_t ScratchFrames = 4096;

} // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw Error(std::string("SDL audio cannot start: ") + SDL_GetError());
    if (Mix_OpenAudio(AudioClip::SampleRate, AUDIO_F32SYS, 2, ChunkFrames) != 0) {
        // The text is copied first, since shutting SDL's audio down may change the last error.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw Error("No audio device opens: " + reason);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate, format or channel count than asked for, so the mixer
    // is built on what it reports.
    Mix_QuerySpec(&rate, &format, &channels);
    if ((format != AUDIO_F32SYS && format != AUDIO_S16SYS) || channels < 1 || rate <= 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw Error("The audio device offers a format the mixer does not write (" + std::to_string(format) +
                    ", " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz)");
    }
    m_Mixer = std::make_unique<AudioMixer>(rate);
    m_Channels = channels;
    m_Format = format;
    m_Scratch.resize(2 * ScratchFrames);
    // Hooked last: the device thread may call Fill at once, and Fill needs the mixer, the format
    // and the scratch buffer.
    Mix_HookMusic(&SdlAudioBackend::Fill, this);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Unhooked before anything else goes, so that Fill no longer runs when the members are
    // destroyed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::PlayEffect(const AudioClip& clip, float volume, float pitch) {
    m_Mixer->PlayEffect(clip, volume, pitch);
}

void SdlAudioBackend::StartLoop(int loopId, const AudioClip& clip, float volume) {
    m_Mixer->StartLoop(loopId, clip, volume);
}

void SdlAudioBackend::StopLoop(int loopId, float fadeSeconds) {
    m_Mixer->StopLoop(loopId, fadeSeconds);
}

void SdlAudioBackend::PlayMusic(const AudioClip* track, float volume, float fadeSeconds) {
    m_Mixer->PlayMusic(track, volume, fadeSeconds);
}

void SdlAudioBackend::SetMusicVolume(float volume, float fadeSeconds) {
    m_Mixer->SetMusicVolume(volume, fadeSeconds);
}

void SdlAudioBackend::SetPaused(bool paused) {
    m_Mixer->SetPaused(paused);
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Fill(stream, bytes);
}

// On the device thread: the mixer renders in slices of the scratch buffer, which are then written in
// the device's format and channel count.
void SdlAudioBackend::Fill(unsigned char* stream, int bytes) {
    const std::size_t sampleBytes = m_Format == AUDIO_F32SYS ? sizeof(float) : sizeof(Sint16);
    const std::size_t channels = static_cast<std::size_t>(m_Channels);
    // For example, 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024 frames.
    std::size_t frames = static_cast<std::size_t>(bytes) / (sampleBytes * channels);
    unsigned char* out = stream;
    while (frames > 0) {
        const std::size_t slice = std::min(frames, ScratchFrames);
        m_Mixer->Render(m_Scratch.data(), slice);
        for (std::size_t f = 0; f < slice; ++f)
            for (std::size_t c = 0; c < channels; ++c) {
                // Channel 0 takes the left sample and every further one the right, so a mono
                // device plays the left side alone.
                const float value = m_Scratch[2 * f + std::min<std::size_t>(c, 1)];
                if (m_Format == AUDIO_F32SYS) {
                    std::memcpy(out, &value, sizeof(float));
                } else {
                    // Scales to 16 bits and cuts toward zero: 0.5 gives 16383.
                    const auto sample = static_cast<Sint16>(value * 32767.0f);
                    std::memcpy(out, &sample, sizeof(Sint16));
                }
                out += sampleBytes;
            }
        frames -= slice;
    }
}

} // namespace Platform

#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace Platform {

// The sound card through SDL_mixer: the device is opened for 44.1 kHz stereo and the engine's own
// mixer fills it from SDL_mixer's music hook, the one callback on the device thread. Calls from the game
// go through the mixer's lock-free queue, so the game never waits on the device.
class SdlAudioBackend : public AudioBackend {
public:
    // Throws Error with SDL_mixer's reason when no device opens (no sound card, no driver).
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void PlayEffect(const AudioClip& clip, float volume, float pitch) override;
    void StartLoop(int loopId, const AudioClip& clip, float volume) override;
    void StopLoop(int loopId, float fadeSeconds) override;
    void PlayMusic(const AudioClip* track, float volume, float fadeSeconds) override;
    void SetMusicVolume(float volume, float fadeSeconds) override;
    void SetPaused(bool paused) override;

    int OutputRate() const { return m_Mixer->OutputRate(); }
    int Channels() const { return m_Channels; }
    const AudioMixer& Mixer() const { return *m_Mixer; }

private:
    static void Fill(void* self, unsigned char* stream, int bytes);
    void Fill(unsigned char* stream, int bytes);

    std::unique_ptr<AudioMixer> m_Mixer;
    int m_Channels = 2;
    unsigned short m_Format = 0;
    // The mixer's stereo output before conversion to the device's format; sized when the device opens.
    std::vector<float> m_Scratch;
};

} // namespace Platform

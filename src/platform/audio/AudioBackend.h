#pragma once

#include "platform/audio/AudioClip.h"

namespace Platform {

// Where the engine's audio service sends what is to be heard. The service has already applied the
// player's switches; a backend plays exactly what it is given. Clips outlive the backend. Every call
// comes from the game thread and returns at once: a backend that plays on a device thread hands the
// work over without waiting on it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // One shot of the clip; pitch scales its speed (2 is an octave up).
    virtual void PlayEffect(const AudioClip& clip, float volume, float pitch) = 0;
    // A looping clip under the service's id until stopped; stopping fades it out over the given time.
    virtual void StartLoop(int loopId, const AudioClip& clip, float volume) = 0;
    virtual void StopLoop(int loopId, float fadeSeconds) = 0;
    // The music: the new track fades in over fadeSeconds while the one playing fades out; null fades to
    // silence.
    virtual void PlayMusic(const AudioClip* track, float volume, float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume, float fadeSeconds) = 0;
    // Paused, nothing is heard and nothing advances; new sounds still queue.
    virtual void SetPaused(bool paused) = 0;
};

} // namespace Platform

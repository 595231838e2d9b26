#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace MyGame {

// Every sound of the game, made by its own synthesizer and sequencer when the game starts: the effects
// of both modes with their rules (pitch spread, rate limit, rising pitch) and the two music loops. The
// sounds are rendered once per process and shared by every engine.
class SoundBank {
public:
    struct Entry {
        std::shared_ptr<const Platform::AudioClip> clip;
        Platform::Audio::EffectRules rules;
        bool music = false;
        float musicVolume = 1.0f;
    };

    // Renders the whole bank afresh (what start-up costs).
    static std::vector<Entry> Render();
    // Puts the bank into the service unless it is there, rendering it on the first call in the process.
    static void Install(Platform::Audio& audio);
};

} // namespace MyGame

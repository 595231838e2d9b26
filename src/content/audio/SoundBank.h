#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace MyGame {

// Every sound of the game, made by its own synthesizer and sequencer: the effects of both modes with
// their rules (pitch spread, rate limit, rising pitch) and the two music loops. The sounds are rendered
// once per process and shared by every engine, when the first of them is to be heard (a headless run,
// whose backend only records, never renders them) or when Prepare asks.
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
    // Puts the bank into the service unless it is there. The clips are named at once; their samples
    // come with the first AudioClip::Ready of any of them.
    static void Install(Platform::Audio& audio);
    // Renders the installed bank now unless it is done; safe on another thread while the game runs (a
    // sound asked for meanwhile waits for the render).
    static void Prepare();
};

} // namespace MyGame

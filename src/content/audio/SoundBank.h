#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"

namespace MyGame {

// Every sound of the game, made by its own synthesizer and sequencer: the effects of both modes with
// their rules (pitch spread, rate limit, rising pitch, the level each is heard at) and the two songs,
// each a minute or more before it repeats. The sounds are rendered
// once per process and shared by every engine, when the first of them is to be heard (a headless run,
// whose backend only records, never renders them) or when Prepare asks.
class SoundBank {
public:
    // Every effect is made this loud (Loudness), unless its peak would then pass ClipPeak; a song is made
    // to ClipPeak. How loud each is heard is its volume's business.
    static constexpr double ClipLoudness = -16.0;
    static constexpr float ClipPeak = 0.9f;

    struct Entry {
        std::shared_ptr<const Platform::AudioClip> clip;
        Platform::Audio::EffectRules rules;
        bool music = false;
        float musicVolume = 1.0f;
    };

    // Renders the whole bank afresh (what start-up costs).
    static std::vector<Entry> Render();
    // Renders the named sounds in the order given; a name the bank lacks is an error. Each sound's
    // samples depend on nothing but its name, so any order and any company give the same samples.
    static std::vector<Entry> Render(std::span<const std::string_view> names);
    // Every sound's name, in the bank's order.
    static std::vector<std::string_view> Names();
    // Puts the bank into the service unless it is there. The clips are named at once; their samples
    // come with the first AudioClip::Ready of any of them.
    static void Install(Platform::Audio& audio);
    // Renders the installed bank now unless it is done; safe on another thread while the game runs (a
    // sound asked for meanwhile waits for the render).
    static void Prepare();
};

} // namespace MyGame

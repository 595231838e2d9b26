// The sound bank, in sections (each opens with a "// ---" line):
//   helpers   tones
//   effects   taps, coins, chimes, swishes, fanfares, beeps, whooshes, wind, thumps
//   music     the drum kit, the main and race loops
//   the bank  effect rules, the recipes, the installed bank; Render, Install, Prepare

#include "content/audio/SoundBank.h"

#include <array>

#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "services/GameAudio.h"

namespace MyGame {

// --- helpers

namespace {

using Platform::AudioClip;
using Platform::Sequencer;
using Platform::Synth;
using Wave = Synth::Wave;
using Sound = GameAudio::Sound;

Synth::Tone MakeTone(Wave wave, float frequency, float seconds, Synth::Envelope envelope,
                     float volume = 1.0f) {
    Synth::Tone tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.seconds = seconds;
    tone.envelope = envelope;
    tone.volume = volume;
    return tone;
}

// --- effects

std::vector<float> TapTick(Synth& synth) {
    std::vector<float> out;
    Synth::Tone tick = MakeTone(Wave::Triangle, 1400.0f, 0.012f, {0.001f, 0.03f, 0.0f, 0.02f});
    tick.endFrequency = 900.0f;
    synth.Add(out, 0.0, tick);
    Synth::Tone click = MakeTone(Wave::Noise, 0.0f, 0.004f, {0.0005f, 0.004f, 0.0f, 0.004f}, 0.3f);
    click.highpassHz = 3000.0f;
    synth.Add(out, 0.0, click);
    return out;
}

std::vector<float> CoinChime(Synth& synth) {
    std::vector<float> out;
    const Synth::Envelope ping{0.002f, 0.18f, 0.0f, 0.1f};
    synth.Add(out, 0.0, MakeTone(Wave::Sine, Synth::NoteFrequency(83), 0.05f, ping, 0.7f));
    synth.Add(out, 0.06, MakeTone(Wave::Sine, Synth::NoteFrequency(88), 0.2f, ping));
    synth.Add(out, 0.06, MakeTone(Wave::Triangle, Synth::NoteFrequency(100), 0.1f, ping, 0.15f));
    return out;
}

std::vector<float> PurchaseChime(Synth& synth) {
    std::vector<float> out;
    constexpr std::array<int, 4> Notes{72, 76, 79, 84};
    for (std::size_t i = 0; i < Notes.size(); ++i) {
        const double at = 0.07 * static_cast<double>(i);
        const float hold = i + 1 == Notes.size() ? 0.25f : 0.05f;
        synth.Add(
            out, at,
            MakeTone(Wave::Triangle, Synth::NoteFrequency(Notes[i]), hold, {0.003f, 0.2f, 0.3f, 0.25f}));
        synth.Add(out, at,
                  MakeTone(Wave::Sine, Synth::NoteFrequency(Notes[i] + 12), hold, {0.002f, 0.1f, 0.0f, 0.1f},
                           0.3f));
    }
    return out;
}

std::vector<float> BagSwish(Synth& synth, bool opening) {
    std::vector<float> out;
    Synth::Tone air = MakeTone(Wave::Noise, 0.0f, 0.1f, {0.04f, 0.06f, 0.2f, 0.06f}, 0.5f);
    air.lowpassHz = opening ? 2500.0f : 1400.0f;
    air.highpassHz = 300.0f;
    synth.Add(out, 0.0, air);
    Synth::Tone pluck =
        MakeTone(Wave::Triangle, opening ? 520.0f : 700.0f, 0.05f, {0.002f, 0.09f, 0.0f, 0.05f});
    pluck.endFrequency = opening ? 700.0f : 480.0f;
    synth.Add(out, opening ? 0.08 : 0.0, pluck);
    return out;
}

std::vector<float> ButtonClick(Synth& synth) {
    std::vector<float> out;
    Synth::Tone click = MakeTone(Wave::Square, 620.0f, 0.015f, {0.001f, 0.03f, 0.0f, 0.02f});
    click.endFrequency = 480.0f;
    click.lowpassHz = 2200.0f;
    synth.Add(out, 0.0, click);
    return out;
}

// A rising run into a held major chord, each voice a soft square under a triangle.
std::vector<float> Fanfare(Synth& synth, int root, float holdSeconds) {
    std::vector<float> out;
    constexpr std::array<int, 3> Run{0, 4, 7};
    for (std::size_t i = 0; i < Run.size(); ++i) {
        Synth::Tone lead = MakeTone(Wave::Square, Synth::NoteFrequency(root + Run[i]), 0.1f,
                                    {0.005f, 0.05f, 0.6f, 0.06f}, 0.5f);
        lead.lowpassHz = 3000.0f;
        synth.Add(out, 0.12 * static_cast<double>(i), lead);
    }
    constexpr std::array<int, 4> Chord{0, 4, 7, 12};
    for (const int step : Chord) {
        Synth::Tone voice = MakeTone(Wave::Square, Synth::NoteFrequency(root + 12 + step), holdSeconds,
                                     {0.01f, 0.2f, 0.5f, 0.5f}, 0.3f);
        voice.lowpassHz = 2500.0f;
        voice.vibratoHz = 5.5f;
        voice.vibratoSemitones = 0.15f;
        synth.Add(out, 0.36, voice);
        synth.Add(out, 0.36,
                  MakeTone(Wave::Triangle, Synth::NoteFrequency(root + step), holdSeconds,
                           {0.01f, 0.2f, 0.6f, 0.5f}, 0.4f));
    }
    Synth::Tone boom = MakeTone(Wave::Sine, 110.0f, 0.1f, {0.002f, 0.25f, 0.0f, 0.1f});
    boom.endFrequency = 50.0f;
    synth.Add(out, 0.36, boom);
    return out;
}

std::vector<float> ConfettiPops(Synth& synth) {
    std::vector<float> out;
    constexpr std::array<double, 5> At{0.0, 0.07, 0.11, 0.2, 0.26};
    constexpr std::array<float, 5> Pitch{900.0f, 1300.0f, 700.0f, 1100.0f, 1500.0f};
    for (std::size_t i = 0; i < At.size(); ++i) {
        Synth::Tone pop = MakeTone(Wave::Noise, 0.0f, 0.006f, {0.0005f, 0.02f, 0.0f, 0.02f}, 0.8f);
        pop.lowpassHz = 4000.0f;
        pop.highpassHz = 600.0f;
        synth.Add(out, At[i], pop);
        Synth::Tone body = MakeTone(Wave::Sine, Pitch[i], 0.01f, {0.001f, 0.05f, 0.0f, 0.03f}, 0.5f);
        body.endFrequency = Pitch[i] * 0.5f;
        synth.Add(out, At[i], body);
    }
    return out;
}

std::vector<float> Beep(Synth& synth, float frequency, float seconds) {
    std::vector<float> out;
    synth.Add(out, 0.0, MakeTone(Wave::Sine, frequency, seconds, {0.004f, 0.02f, 0.8f, 0.05f}));
    synth.Add(out, 0.0, MakeTone(Wave::Square, frequency, seconds, {0.004f, 0.02f, 0.8f, 0.05f}, 0.08f));
    return out;
}

std::vector<float> PickupBlip(Synth& synth) {
    std::vector<float> out;
    Synth::Tone blip = MakeTone(Wave::Sine, 880.0f, 0.05f, {0.002f, 0.06f, 0.3f, 0.08f});
    blip.endFrequency = 1320.0f;
    synth.Add(out, 0.0, blip);
    Synth::Tone sparkle = MakeTone(Wave::Triangle, 2640.0f, 0.03f, {0.001f, 0.05f, 0.0f, 0.05f}, 0.25f);
    synth.Add(out, 0.03, sparkle);
    return out;
}

std::vector<float> RushWhoosh(Synth& synth) {
    std::vector<float> out;
    Synth::Tone air = MakeTone(Wave::Noise, 0.0f, 0.35f, {0.25f, 0.1f, 0.6f, 0.35f});
    air.lowpassHz = 1800.0f;
    air.highpassHz = 250.0f;
    synth.Add(out, 0.0, air);
    Synth::Tone rise = MakeTone(Wave::Saw, 110.0f, 0.45f, {0.2f, 0.1f, 0.5f, 0.3f}, 0.35f);
    rise.endFrequency = 330.0f;
    rise.lowpassHz = 900.0f;
    synth.Add(out, 0.0, rise);
    return out;
}

// Gusts laid over each other in a loop, so the wind swells and falls without a seam.
std::vector<float> WindLoop(Synth& synth) {
    std::vector<float> loop(Synth::SamplesFor(3.0), 0.0f);
    constexpr std::array<double, 4> At{0.0, 0.8, 1.5, 2.3};
    constexpr std::array<float, 4> Cutoff{500.0f, 800.0f, 420.0f, 650.0f};
    for (std::size_t i = 0; i < At.size(); ++i) {
        Synth::Tone gust = MakeTone(Wave::Noise, 0.0f, 0.9f, {0.7f, 0.3f, 0.7f, 0.9f}, 0.8f);
        gust.lowpassHz = Cutoff[i];
        gust.highpassHz = 80.0f;
        synth.AddWrapped(loop, At[i], gust);
    }
    return loop;
}

std::vector<float> LandingThump(Synth& synth) {
    std::vector<float> out;
    Synth::Tone thump = MakeTone(Wave::Sine, 140.0f, 0.08f, {0.002f, 0.2f, 0.0f, 0.1f});
    thump.endFrequency = 45.0f;
    synth.Add(out, 0.0, thump);
    Synth::Tone dust = MakeTone(Wave::Noise, 0.0f, 0.05f, {0.002f, 0.1f, 0.0f, 0.1f}, 0.5f);
    dust.lowpassHz = 600.0f;
    synth.Add(out, 0.0, dust);
    return out;
}

std::vector<float> ClaimCascade(Synth& synth) {
    std::vector<float> out;
    const Synth::Envelope ping{0.002f, 0.15f, 0.0f, 0.1f};
    for (int i = 0; i < 8; ++i) {
        const double at = 0.09 * i;
        synth.Add(out, at, MakeTone(Wave::Sine, Synth::NoteFrequency(83 + (i % 4) * 2), 0.04f, ping, 0.6f));
        synth.Add(out, at + 0.04, MakeTone(Wave::Sine, Synth::NoteFrequency(88 + (i % 4) * 2), 0.08f, ping));
    }
    return out;
}

// --- music

struct Kit {
    Synth::Tone kick = [] {
        Synth::Tone t = MakeTone(Wave::Sine, 150.0f, 0.06f, {0.001f, 0.15f, 0.0f, 0.05f});
        t.endFrequency = 48.0f;
        return t;
    }();
    Synth::Tone hat = [] {
        Synth::Tone t = MakeTone(Wave::Noise, 0.0f, 0.01f, {0.001f, 0.03f, 0.0f, 0.02f}, 0.25f);
        t.highpassHz = 6000.0f;
        return t;
    }();
    Synth::Tone snare = [] {
        Synth::Tone t = MakeTone(Wave::Noise, 0.0f, 0.03f, {0.001f, 0.12f, 0.0f, 0.06f}, 0.5f);
        t.lowpassHz = 5000.0f;
        t.highpassHz = 900.0f;
        return t;
    }();
};

// A bright, easy loop: plucked arpeggios over a soft bass, four bars of C, A minor, F and G.
std::vector<float> MainLoop(Synth& synth) {
    Sequencer song(104.0f, 16);
    const Kit kit;
    const Synth::Tone pluck = MakeTone(Wave::Triangle, 440.0f, 0.1f, {0.003f, 0.25f, 0.0f, 0.15f}, 0.45f);
    const Synth::Tone bass = MakeTone(Wave::Triangle, 110.0f, 0.5f, {0.01f, 0.2f, 0.6f, 0.1f}, 0.6f);
    Synth::Tone bell = MakeTone(Wave::Sine, 880.0f, 0.2f, {0.005f, 0.4f, 0.0f, 0.3f}, 0.3f);
    constexpr std::array<std::array<int, 3>, 4> Chords{
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    constexpr std::array<int, 16> Melody{76, 0, 79, 0, 76, 0, 72, 0, 77, 0, 76, 0, 74, 0, 71, 0};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = Chords[static_cast<std::size_t>(bar)];
        const float start = 4.0f * static_cast<float>(bar);
        song.Note(bass, start, 1.8f, chord[0] - 24);
        song.Note(bass, start + 2.0f, 1.8f, chord[0] - 24, 0.8f);
        for (int step = 0; step < 8; ++step)
            song.Note(pluck, start + 0.5f * static_cast<float>(step), 0.4f,
                      chord[static_cast<std::size_t>(step % 3)] + (step >= 4 ? 12 : 0),
                      step % 2 ? 0.7f : 1.0f);
        song.Hit(kit.kick, start, 0.6f);
        song.Hit(kit.kick, start + 2.0f, 0.5f);
        for (int beat = 0; beat < 4; ++beat)
            song.Hit(kit.hat, start + static_cast<float>(beat) + 0.5f, 0.7f);
    }
    for (std::size_t i = 0; i < Melody.size(); ++i)
        if (Melody[i] != 0)
            song.Note(bell, static_cast<float>(i), 0.8f, Melody[i]);
    return song.Render(synth);
}

// A quicker, punchier loop for the race: driving bass eighths, a square lead, kick on every beat.
std::vector<float> RaceLoop(Synth& synth) {
    Sequencer song(138.0f, 32);
    const Kit kit;
    Synth::Tone bass = MakeTone(Wave::Saw, 110.0f, 0.15f, {0.003f, 0.1f, 0.5f, 0.05f}, 0.5f);
    bass.lowpassHz = 700.0f;
    Synth::Tone lead = MakeTone(Wave::Square, 440.0f, 0.2f, {0.005f, 0.1f, 0.5f, 0.08f}, 0.3f);
    lead.lowpassHz = 2800.0f;
    lead.duty = 0.3f;
    Synth::Tone stab = MakeTone(Wave::Square, 440.0f, 0.1f, {0.003f, 0.12f, 0.0f, 0.08f}, 0.18f);
    stab.lowpassHz = 2000.0f;
    constexpr std::array<int, 8> Roots{57, 57, 53, 53, 48, 48, 55, 55}; // A minor, F, C, G: two bars each
    constexpr std::array<int, 16> Riff{69, 0, 72, 69, 76, 0, 74, 72, 69, 0, 72, 74, 76, 79, 76, 74};
    for (int bar = 0; bar < 8; ++bar) {
        const int root = Roots[static_cast<std::size_t>(bar)];
        const float start = 4.0f * static_cast<float>(bar);
        for (int step = 0; step < 8; ++step)
            song.Note(bass, start + 0.5f * static_cast<float>(step), 0.4f,
                      root - 24 + (step % 4 == 3 ? 12 : 0), step % 2 ? 0.75f : 1.0f);
        for (int beat = 0; beat < 4; ++beat) {
            song.Hit(kit.kick, start + static_cast<float>(beat), 0.8f);
            song.Hit(kit.hat, start + static_cast<float>(beat) + 0.5f);
            if (beat % 2 == 1)
                song.Hit(kit.snare, start + static_cast<float>(beat), 0.8f);
        }
        song.Note(stab, start + 1.5f, 0.3f, root + 7);
        song.Note(stab, start + 1.5f, 0.3f, root + 12);
    }
    // The riff plays over the second half of the loop, twice, the second time an octave higher.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < Riff.size(); ++i)
            if (Riff[i] != 0)
                song.Note(lead, 16.0f + 8.0f * static_cast<float>(pass) + 0.5f * static_cast<float>(i), 0.4f,
                          Riff[i] + 12 * pass, 0.9f);
    return song.Render(synth);
}

// --- the bank

Platform::Audio::EffectRules Rules(float volume, float pitchSpread = 0.0f, float minInterval = 0.0f) {
    Platform::Audio::EffectRules rules;
    rules.volume = volume;
    rules.pitchSpread = pitchSpread;
    rules.minInterval = minInterval;
    return rules;
}

// Every sound of the bank in the order it is rendered: the synthesizer's noise runs on from one sound
// to the next, so the order is part of how each one sounds.
struct Recipe {
    std::string_view name;
    std::vector<float> (*render)(Synth&);
    Platform::Audio::EffectRules rules;
    bool loops = false;
    bool music = false;
    float musicVolume = 1.0f;
};

std::vector<Recipe> Recipes() {
    Platform::Audio::EffectRules pickup = Rules(0.5f);
    // Quick successive pickups climb a semitone each, up to an octave; a second's pause starts again.
    pickup.riseSemitones = 1.0f;
    pickup.riseWindow = 1.0f;
    pickup.riseSteps = 12;
    return {
        // A quiet tick that wanders a little in pitch, so a fast thumb does not drone.
        {Sound::Tap, TapTick, Rules(0.3f, 1.5f)},
        // Softer than the tap and at most four a second.
        {Sound::Coin, CoinChime, Rules(0.2f, 0.0f, 0.25f)},
        {Sound::Purchase, PurchaseChime, Rules(0.7f)},
        {Sound::BagOpen, [](Synth& synth) { return BagSwish(synth, true); }, Rules(0.45f)},
        {Sound::BagClose, [](Synth& synth) { return BagSwish(synth, false); }, Rules(0.4f)},
        {Sound::Button, ButtonClick, Rules(0.35f, 0.5f)},
        {Sound::LevelComplete, [](Synth& synth) { return Fanfare(synth, 60, 0.9f); }, Rules(0.75f)},
        {Sound::Confetti, ConfettiPops, Rules(0.5f)},
        {Sound::CountdownBeep, [](Synth& synth) { return Beep(synth, 880.0f, 0.14f); }, Rules(0.6f)},
        {Sound::CountdownGo, [](Synth& synth) { return Beep(synth, 1760.0f, 0.4f); }, Rules(0.7f)},
        {Sound::ItemPickup, PickupBlip, pickup},
        {Sound::Rush, RushWhoosh, Rules(0.6f)},
        {Sound::Wind, WindLoop, Rules(0.4f), true},
        {Sound::Landing, LandingThump, Rules(0.8f)},
        {Sound::ResultsFanfare, [](Synth& synth) { return Fanfare(synth, 67, 1.4f); }, Rules(0.8f)},
        {Sound::ClaimCoins, ClaimCascade, Rules(0.55f)},
        {Sound::MainMusic, MainLoop, {}, true, true, 0.4f},
        {Sound::RaceMusic, RaceLoop, {}, true, true, 0.45f},
    };
}

constexpr float kPeak = 0.9f;

std::vector<float> Finished(std::vector<float> samples) {
    Synth::Normalize(samples, kPeak);
    return samples;
}

// The bank the game installs: every clip named at once, all their samples made by one render in the
// bank's order when the first is needed. Kept for the whole process.
struct InstalledBank {
    std::vector<SoundBank::Entry> entries;
    std::shared_ptr<Platform::DeferredSamples> render;
};

InstalledBank MakeInstalledBank() {
    InstalledBank bank;
    std::vector<std::weak_ptr<AudioClip>> clips;
    const std::vector<Recipe> recipes = Recipes();
    for (const Recipe& recipe : recipes) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(recipe.name);
        clip->loops = recipe.loops;
        clips.push_back(clip);
        bank.entries.push_back({clip, recipe.rules, recipe.music, recipe.musicVolume});
    }
    // The clips hold the render, which holds them only weakly.
    bank.render = std::make_shared<Platform::DeferredSamples>([recipes, clips] {
        Synth synth;
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            std::vector<float> samples = Finished(recipes[i].render(synth));
            if (const std::shared_ptr<AudioClip> clip = clips[i].lock())
                clip->samples = std::move(samples);
        }
    });
    for (const SoundBank::Entry& entry : bank.entries)
        std::const_pointer_cast<AudioClip>(entry.clip)->deferred = bank.render;
    return bank;
}

const InstalledBank& Installed() {
    static const InstalledBank bank = MakeInstalledBank();
    return bank;
}

} // namespace

std::vector<SoundBank::Entry> SoundBank::Render() {
    Synth synth;
    std::vector<Entry> bank;
    for (const Recipe& recipe : Recipes()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(recipe.name);
        clip->samples = Finished(recipe.render(synth));
        clip->loops = recipe.loops;
        bank.push_back({std::move(clip), recipe.rules, recipe.music, recipe.musicVolume});
    }
    return bank;
}

void SoundBank::Install(Platform::Audio& audio) {
    if (audio.Has(Sound::Tap))
        return;
    for (const Entry& entry : Installed().entries) {
        if (entry.music)
            audio.AddMusic(entry.clip, entry.musicVolume);
        else
            audio.AddEffect(entry.clip, entry.rules);
    }
}

void SoundBank::Prepare() {
    Installed().render->Make();
}

} // namespace MyGame

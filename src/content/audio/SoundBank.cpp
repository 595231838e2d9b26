// The sound bank, in sections (each opens with a "// ---" line):
//   helpers   tones
//   effects   taps, coins, chimes, swishes, fanfares, beeps, whooshes, wind, thumps
//   music     the drum kit, the main and race loops
//   the bank  effect rules, the recipes, the installed bank; Render, Install, Prepare

#include "content/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "content/audio/Loudness.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/base/Error.h"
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
    // The chord is strummed, a voice every 15 ms, so its onsets do not pile into one peak.
    for (std::size_t v = 0; v < Chord.size(); ++v) {
        const int step = Chord[v];
        const double at = 0.36 + 0.015 * static_cast<double>(v);
        Synth::Tone voice = MakeTone(Wave::Square, Synth::NoteFrequency(root + 12 + step), holdSeconds,
                                     {0.01f, 0.2f, 0.5f, 0.5f}, 0.3f);
        voice.lowpassHz = 2500.0f;
        voice.vibratoHz = 5.5f;
        voice.vibratoSemitones = 0.15f;
        synth.Add(out, at, voice);
        synth.Add(out, at,
                  MakeTone(Wave::Triangle, Synth::NoteFrequency(root + step), holdSeconds,
                           {0.01f, 0.2f, 0.6f, 0.5f}, 0.4f));
    }
    Synth::Tone boom = MakeTone(Wave::Sine, 110.0f, 0.1f, {0.002f, 0.25f, 0.0f, 0.1f}, 0.4f);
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

// A bright, easy song for the main mode: plucked arpeggios over a soft bass, a bell melody and light
// drums, in four-bar sections that come back varied, so it runs 64.6 s before it repeats.
struct MainSection {
    std::array<std::array<int, 3>, 4> chords; // a triad a bar
    std::array<int, 16> melody;               // a bell note a beat, 0 rests
    bool drums = true;
    bool rolling = false; // the arpeggio climbs and falls back instead of climbing twice
};

std::vector<float> MainLoop(Synth& synth) {
    constexpr std::array<int, 3> C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59},
        Dm{50, 53, 57};
    const MainSection verse{{C, Am, F, G}, {76, 0, 79, 0, 76, 0, 72, 0, 77, 0, 76, 0, 74, 0, 71, 0}};
    const MainSection answer{
        {C, Am, F, G}, {76, 0, 79, 0, 81, 0, 79, 0, 77, 0, 76, 0, 74, 0, 72, 0}, true, true};
    const MainSection bridge{
        {F, G, Em, Am}, {72, 0, 74, 0, 76, 0, 74, 0, 71, 0, 72, 0, 76, 0, 0, 0}, true, true};
    const MainSection breather{{Am, F, C, G}, {0, 0, 0, 0, 77, 0, 0, 0, 79, 0, 0, 0, 74, 0, 0, 0}, false};
    const MainSection turn{{Dm, G, C, C}, {77, 0, 76, 0, 74, 0, 72, 0, 74, 0, 76, 0, 72, 0, 0, 0}};
    const std::array<const MainSection*, 7> song{&verse, &answer, &bridge, &verse, &breather, &turn, &answer};
    constexpr int SectionBeats = 16;

    Sequencer sequencer(104.0f, SectionBeats * static_cast<int>(song.size()));
    const Kit kit;
    const Synth::Tone pluck = MakeTone(Wave::Triangle, 440.0f, 0.1f, {0.003f, 0.25f, 0.0f, 0.15f}, 0.45f);
    const Synth::Tone bass = MakeTone(Wave::Triangle, 110.0f, 0.5f, {0.01f, 0.2f, 0.6f, 0.1f}, 0.6f);
    const Synth::Tone bell = MakeTone(Wave::Sine, 880.0f, 0.2f, {0.005f, 0.4f, 0.0f, 0.3f}, 0.3f);
    constexpr std::array<int, 8> Climb{0, 1, 2, 0, 1, 2, 0, 1}, Roll{0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t s = 0; s < song.size(); ++s) {
        const MainSection& section = *song[s];
        const float sectionStart = static_cast<float>(SectionBeats * static_cast<int>(s));
        for (int bar = 0; bar < 4; ++bar) {
            const auto& chord = section.chords[static_cast<std::size_t>(bar)];
            const float start = sectionStart + 4.0f * static_cast<float>(bar);
            sequencer.Note(bass, start, 1.8f, chord[0] - 24);
            sequencer.Note(bass, start + 2.0f, 1.8f, chord[0] - 24, 0.8f);
            const auto& pattern = section.rolling ? Roll : Climb;
            for (std::size_t step = 0; step < pattern.size(); ++step)
                sequencer.Note(pluck, start + 0.5f * static_cast<float>(step), 0.4f,
                               chord[static_cast<std::size_t>(pattern[step])] + (step >= 4 ? 12 : 0),
                               step % 2 ? 0.7f : 1.0f);
            if (!section.drums)
                continue;
            sequencer.Hit(kit.kick, start, 0.45f);
            sequencer.Hit(kit.kick, start + 2.0f, 0.35f);
            for (int beat = 0; beat < 4; ++beat)
                sequencer.Hit(kit.hat, start + static_cast<float>(beat) + 0.5f, 0.7f);
        }
        for (std::size_t i = 0; i < section.melody.size(); ++i)
            if (section.melody[i] != 0)
                sequencer.Note(bell, sectionStart + static_cast<float>(i), 0.8f, section.melody[i]);
    }
    return sequencer.Render(synth);
}

// The race's quicker, punchier song: driving bass eighths, kick on every beat, and a square lead whose
// riff comes and goes, climbs an octave and gives way to a breakdown; 62.6 s before it repeats.
struct RaceSection {
    std::array<int, 4> roots; // a bar each
    int riff = -1;            // which riff plays twice over the section, -1 none
    int octave = 0;           // the riff's shift, in octaves
    bool breakdown = false;   // the kick on the bar's first beat only, no snare, the bass held
};

std::vector<float> RaceLoop(Synth& synth) {
    constexpr std::array<std::array<int, 16>, 2> Riffs{{
        {69, 0, 72, 69, 76, 0, 74, 72, 69, 0, 72, 74, 76, 79, 76, 74},
        {72, 0, 76, 72, 79, 0, 77, 76, 74, 0, 72, 74, 76, 0, 72, 0},
    }};
    constexpr std::array<int, 4> Minor{57, 53, 48, 55}, Lift{53, 55, 57, 57};
    const std::array<RaceSection, 9> song{{{Minor},
                                           {Minor, 0},
                                           {Minor, 0},
                                           {Minor, 0, 1},
                                           {Lift, 1, 0, true},
                                           {Lift, 1},
                                           {Minor, 0},
                                           {Minor, 0, 1},
                                           {Lift, 1, 1}}};
    constexpr int SectionBeats = 16;

    Sequencer sequencer(138.0f, SectionBeats * static_cast<int>(song.size()));
    const Kit kit;
    Synth::Tone bass = MakeTone(Wave::Saw, 110.0f, 0.15f, {0.003f, 0.1f, 0.5f, 0.05f}, 0.5f);
    bass.lowpassHz = 700.0f;
    Synth::Tone lead = MakeTone(Wave::Square, 440.0f, 0.2f, {0.005f, 0.1f, 0.5f, 0.08f}, 0.3f);
    lead.lowpassHz = 2800.0f;
    lead.duty = 0.3f;
    Synth::Tone stab = MakeTone(Wave::Square, 440.0f, 0.1f, {0.003f, 0.12f, 0.0f, 0.08f}, 0.18f);
    stab.lowpassHz = 2000.0f;
    for (std::size_t s = 0; s < song.size(); ++s) {
        const RaceSection& section = song[s];
        const float sectionStart = static_cast<float>(SectionBeats * static_cast<int>(s));
        for (int bar = 0; bar < 4; ++bar) {
            const int root = section.roots[static_cast<std::size_t>(bar)];
            const float start = sectionStart + 4.0f * static_cast<float>(bar);
            if (section.breakdown) {
                sequencer.Note(bass, start, 3.6f, root - 24, 0.8f);
                sequencer.Hit(kit.kick, start, 0.5f);
            } else {
                for (int step = 0; step < 8; ++step)
                    sequencer.Note(bass, start + 0.5f * static_cast<float>(step), 0.4f,
                                   root - 24 + (step % 4 == 3 ? 12 : 0), step % 2 ? 0.75f : 1.0f);
                for (int beat = 0; beat < 4; ++beat) {
                    sequencer.Hit(kit.kick, start + static_cast<float>(beat), 0.5f);
                    if (beat % 2 == 1)
                        sequencer.Hit(kit.snare, start + static_cast<float>(beat), 0.8f);
                }
            }
            for (int beat = 0; beat < 4; ++beat)
                sequencer.Hit(kit.hat, start + static_cast<float>(beat) + 0.5f);
            sequencer.Note(stab, start + 1.5f, 0.3f, root + 7);
            sequencer.Note(stab, start + 1.5f, 0.3f, root + 12);
        }
        if (section.riff < 0)
            continue;
        const auto& riff = Riffs[static_cast<std::size_t>(section.riff)];
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < riff.size(); ++i)
                if (riff[i] != 0)
                    sequencer.Note(
                        lead, sectionStart + 8.0f * static_cast<float>(pass) + 0.5f * static_cast<float>(i),
                        0.4f, riff[i] + 12 * section.octave, 0.9f);
    }
    return sequencer.Render(synth);
}

// --- the bank

Platform::Audio::EffectRules Rules(float volume, float pitchSpread = 0.0f, float minInterval = 0.0f) {
    Platform::Audio::EffectRules rules;
    rules.volume = volume;
    rules.pitchSpread = pitchSpread;
    rules.minInterval = minInterval;
    return rules;
}

// Every sound of the bank. Each is rendered by a synthesizer of its own whose noise is seeded from the
// sound's name, so a sound sounds the same wherever it stands in the list and whatever joins it.
struct Recipe {
    std::string_view name;
    std::vector<float> (*render)(Synth&);
    Platform::Audio::EffectRules rules;
    bool loops = false;
    bool music = false;
    float musicVolume = 1.0f;
};

// The volume at which a clip of the bank is heard at that loudness (Loudness) out of the mixer.
float Heard(double loudness) {
    return static_cast<float>(Loudness::FromDb(loudness - SoundBank::ClipLoudness -
                                               Loudness::ToDb(Platform::AudioMixer::MasterGain)));
}

// Each effect's row says how loud it is heard: all within 3 dB of each other (those heard most often,
// the tap and the coin, a little under the rest; the flight's wind under what happens in it). The music
// sits well under them.
std::vector<Recipe> Recipes() {
    constexpr double Effect = -25.0;
    const auto MusicVolume =
        static_cast<float>(Loudness::FromDb(-16.0) / SoundBank::ClipPeak / Platform::AudioMixer::MasterGain);
    Platform::Audio::EffectRules pickup = Rules(Heard(Effect));
    // Quick successive pickups climb a semitone each, up to an octave; a second's pause starts again.
    pickup.riseSemitones = 1.0f;
    pickup.riseWindow = 1.0f;
    pickup.riseSteps = 12;
    return {
        // A tick that wanders a little in pitch, so a fast thumb does not drone.
        {Sound::Tap, TapTick, Rules(Heard(Effect - 0.5), 1.5f)},
        // Softer than the tap and at most four a second.
        {Sound::Coin, CoinChime, Rules(Heard(Effect - 1.5), 0.0f, 0.25f)},
        {Sound::Purchase, PurchaseChime, Rules(Heard(Effect))},
        {Sound::BagOpen, [](Synth& synth) { return BagSwish(synth, true); }, Rules(Heard(Effect))},
        {Sound::BagClose, [](Synth& synth) { return BagSwish(synth, false); }, Rules(Heard(Effect - 0.5))},
        {Sound::Button, ButtonClick, Rules(Heard(Effect - 0.5), 0.5f)},
        {Sound::LevelComplete, [](Synth& synth) { return Fanfare(synth, 60, 0.9f); }, Rules(Heard(Effect))},
        {Sound::Confetti, ConfettiPops, Rules(Heard(Effect))},
        {Sound::CountdownBeep, [](Synth& synth) { return Beep(synth, 880.0f, 0.14f); }, Rules(Heard(Effect))},
        {Sound::CountdownGo, [](Synth& synth) { return Beep(synth, 1760.0f, 0.4f); }, Rules(Heard(Effect))},
        {Sound::ItemPickup, PickupBlip, pickup},
        {Sound::Rush, RushWhoosh, Rules(Heard(Effect))},
        {Sound::Wind, WindLoop, Rules(Heard(Effect - 1.0)), true},
        {Sound::Landing, LandingThump, Rules(Heard(Effect))},
        {Sound::ResultsFanfare, [](Synth& synth) { return Fanfare(synth, 67, 1.4f); }, Rules(Heard(Effect))},
        {Sound::ClaimCoins, ClaimCascade, Rules(Heard(Effect))},
        // The songs' loudest samples leave the mixer at -16 dBFS, so an effect over them stays under -6.
        {Sound::MainMusic, MainLoop, {}, true, true, MusicVolume},
        {Sound::RaceMusic, RaceLoop, {}, true, true, MusicVolume},
    };
}

// FNV-1a over the name: stable across runs, builds and machines.
std::uint32_t SeedOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::vector<float> RenderRecipe(const Recipe& recipe) {
    Synth synth(SeedOf(recipe.name));
    std::vector<float> samples = recipe.render(synth);
    // A song is peakier than the ceiling lets it be at the effects' loudness, so it is made to the
    // ceiling, which spares measuring two minutes of sound at every start.
    if (recipe.music) {
        Synth::Normalize(samples, SoundBank::ClipPeak);
        return samples;
    }
    // An effect is made as loud as every other, unless that would take its peak past the ceiling.
    const double loudness = Loudness::Measure(samples, recipe.loops);
    if (loudness <= Loudness::Silence)
        return samples;
    const double peak = Loudness::PeakDb(samples);
    const double gainDb =
        std::min(SoundBank::ClipLoudness - loudness, Loudness::ToDb(SoundBank::ClipPeak) - peak);
    const auto gain = static_cast<float>(Loudness::FromDb(gainDb));
    for (float& sample : samples)
        sample *= gain;
    return samples;
}

const Recipe& FindRecipe(const std::vector<Recipe>& recipes, std::string_view name) {
    const auto found =
        std::find_if(recipes.begin(), recipes.end(), [name](const Recipe& r) { return r.name == name; });
    if (found == recipes.end())
        throw Platform::Error("The sound bank has no sound named '" + std::string(name) + "'");
    return *found;
}

SoundBank::Entry MakeEntry(const Recipe& recipe) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(recipe.name);
    clip->samples = RenderRecipe(recipe);
    clip->loops = recipe.loops;
    return {std::move(clip), recipe.rules, recipe.music, recipe.musicVolume};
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
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            std::vector<float> samples = RenderRecipe(recipes[i]);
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
    std::vector<Entry> bank;
    for (const Recipe& recipe : Recipes())
        bank.push_back(MakeEntry(recipe));
    return bank;
}

std::vector<SoundBank::Entry> SoundBank::Render(std::span<const std::string_view> names) {
    const std::vector<Recipe> recipes = Recipes();
    std::vector<Entry> bank;
    for (const std::string_view name : names)
        bank.push_back(MakeEntry(FindRecipe(recipes, name)));
    return bank;
}

std::vector<std::string_view> SoundBank::Names() {
    std::vector<std::string_view> names;
    for (const Recipe& recipe : Recipes())
        names.push_back(recipe.name);
    return names;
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

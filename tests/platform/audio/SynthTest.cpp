/*
 * Renders tones and a short song into sample buffers and measures them by peak, total magnitude
 * and zero crossings, so no recorded reference sound is needed. Plain supplies a tone with a short
 * envelope, and the tests change what they need before handing it to Synth or Sequencer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/base/Error.h"

using Platform::AudioClip;
using Platform::Sequencer;
using Platform::Synth;

namespace {

Synth::Tone Plain(Synth::Wave wave, float frequency, float seconds) {
    Synth::Tone tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.seconds = seconds;
    // The last 0.01 s of the envelope comes after the tone's own length, so a tone of 0.2 s fills
    // 0.21 s of samples.
    tone.envelope = {0.01f, 0.01f, 1.0f, 0.01f};
    return tone;
}

// Upward zero crossings per second over a stretch of samples: the pitch heard there.
double CrossingsPerSecond(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    // One cycle crosses upward once, so the count divided by the time is the frequency. Short
    // stretches are coarse: over 4410 samples, a tenth of a second, one crossing more or less is
    // 10 Hz.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    return crossings * static_cast<double>(AudioClip::SampleRate) / static_cast<double>(to - from);
}

double Sum(const std::vector<float>& samples) {
    // Magnitudes are added because the positive and negative halves of a wave would otherwise
    // cancel out.
    return std::accumulate(samples.begin(), samples.end(), 0.0,
                           [](double a, float b) { return a + std::fabs(b); });
}

} // namespace

TEST(SynthTest, EveryWaveRendersItsLengthInRangeAndFadesInAndOut) {
    for (const Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Triangle, Synth::Wave::Square,
                                   Synth::Wave::Saw, Synth::Wave::Noise}) {
        Synth synth;
        std::vector<float> out;
        synth.Add(out, 0.0, Plain(wave, 440.0f, 0.2f));
        ASSERT_EQ(out.size(), Synth::SamplesFor(0.21)) << static_cast<int>(wave);
        float peak = 0.0f;
        for (const float s : out) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0001f);
        // The lower bound catches a wave that comes out silent, which would pass the other checks.
        EXPECT_GT(peak, 0.5f);
        // No click at either end: the envelope starts and ends at silence.
        EXPECT_LT(std::fabs(out.front()), 0.01f);
        EXPECT_LT(std::fabs(out.back()), 0.01f);
    }
}

TEST(SynthTest, PitchIsTheNotesAndAGlideReachesItsEnd) {
    Synth synth;
    std::vector<float> steady;
    synth.Add(steady, 0.0, Plain(Synth::Wave::Sine, Synth::NoteFrequency(69), 0.5f));
    EXPECT_NEAR(CrossingsPerSecond(steady, 1000, 20000), 440.0, 5.0);
    // Twelve notes above 69 is an octave, so 440 Hz doubles to 880.
    EXPECT_NEAR(Synth::NoteFrequency(81), 880.0f, 0.01f);

    Synth::Tone glide = Plain(Synth::Wave::Sine, 200.0f, 1.0f);
    glide.endFrequency = 800.0f;
    std::vector<float> swept;
    synth.Add(swept, 0.0, glide);
    // With an even rise in pitch, the middle of the first tenth is at 200 * 4^0.05, about 214 Hz.
    // The tolerance also admits a straight rise in hertz, which gives 230.
    EXPECT_NEAR(CrossingsPerSecond(swept, 0, 4410), 215.0, 20.0);
    EXPECT_NEAR(CrossingsPerSecond(swept, 39690, 44100), 760.0, 50.0);
}

TEST(SynthTest, ALoopFoldsItsTailOntoItsStart) {
    Synth synth;
    const Synth::Tone tone = Plain(Synth::Wave::Triangle, 300.0f, 0.3f);
    std::vector<float> open;
    synth.Add(open, 0.0, tone);
    std::vector<float> loop(Synth::SamplesFor(0.5), 0.0f);
    // The tone starts at 0.4 s and lasts 0.31 s with its fade, so it runs 0.21 s past the end of
    // the 0.5 s loop and lands on 0 to 0.21 s.
    synth.AddWrapped(loop, 0.4, tone);
    // The totals agree because the folded tail ends at 0.21 s, well before the note starts at 0.4
    // s; overlapping parts could partly cancel.
    EXPECT_NEAR(Sum(loop), Sum(open), 1e-3 * Sum(open));
    EXPECT_GT(std::fabs(loop[Synth::SamplesFor(0.1)]), 0.0f) << "the tail continues at the start";
    EXPECT_EQ(loop[Synth::SamplesFor(0.35)], 0.0f) << "between the tail's end and the note's start";
}

TEST(SequencerTest, RendersExactlyItsLengthWithNotesOnTheBeat) {
    Synth synth;
    Sequencer song(120.0f, 8);
    EXPECT_DOUBLE_EQ(song.Seconds(), 4.0);
    Synth::Tone pluck = Plain(Synth::Wave::Sine, 1.0f, 0.1f);
    // At 120 beats a minute, beat 2 falls at 1 s and half a beat lasts 0.25 s. The note's pitch
    // and length replace the tone's own 1 Hz and 0.1 s, which is why 440 Hz is still heard between
    // 1.05 and 1.2 s.
    song.Note(pluck, 2.0f, 0.5f, 69);
    const std::vector<float> loop = song.Render(synth);
    ASSERT_EQ(loop.size(), Synth::SamplesFor(4.0));
    EXPECT_EQ(Sum({loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(Synth::SamplesFor(0.99))}), 0.0);
    EXPECT_NEAR(CrossingsPerSecond(loop, Synth::SamplesFor(1.05), Synth::SamplesFor(1.2)), 440.0, 15.0);

    // A tempo of zero gives a beat no finite length and zero beats give an empty song, so both are
    // refused on construction.
    EXPECT_THROW(Sequencer(0.0f, 8), Platform::Error);
    EXPECT_THROW(Sequencer(120.0f, 0), Platform::Error);
}

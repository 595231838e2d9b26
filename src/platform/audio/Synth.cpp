/*
 * Turns tone descriptions into samples that are added onto a caller's buffer, so overlapping tones
 * sum. Add and AddWrapped find where a tone starts, Dispatch picks the loop compiled for its wave,
 * and Render runs envelope, oscillator and filters sample by sample, handing each value to a sink
 * that does the adding. Nothing limits the sum along the way; Normalize rescales a finished
 * buffer. The noise state is all that carries over between tones, so a noise tone's samples depend
 * on what was rendered before it.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace Platform {

namespace {

constexpr float TwoPi = 6.28318531f;
constexpr int SineSize = 4096;

// One period of a sine, read with linear interpolation: far cheaper than std::sin per sample, and
// well under the noise floor of 16-bit output.
const std::array<float, SineSize + 1>& SineTable() {
    // Built on the first call and shared from then on; the language runs this initialisation once
    // even when threads race to it.
    static const std::array<float, SineSize + 1> table = [] {
        std::array<float, SineSize + 1> values{};
        // Runs to SineSize inclusive: the extra entry closes the period, so interpolating from the
        // last index can still read its neighbour.
        for (int i = 0; i <= SineSize; ++i)
            values[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(6.283185307179586 * i / SineSize));
        return values;
    }();
    return table;
}

float FastSine(float phase) { // phase in [0, 1)
    const std::array<float, SineSize + 1>& table = SineTable();
    const float position = phase * SineSize;
    const int index = std::min(static_cast<int>(position), SineSize - 1);
    const float fraction = position - static_cast<float>(index);
    const float a = table[static_cast<std::size_t>(index)];
    return a + (table[static_cast<std::size_t>(index) + 1] - a) * fraction;
}

float OnePoleCoefficient(float cutoffHz) {
    // The share of the remaining distance to the input that a filter covers each sample: 1000 Hz
    // gives 1 - exp(-0.1425), about 0.133.
    return 1.0f - std::exp(-TwoPi * cutoffHz / static_cast<float>(AudioClip::SampleRate));
}

} // namespace

// A zero state would stay zero through every shift and xor, so 1 takes its place.
Synth::Synth(std::uint32_t noiseSeed) : m_NoiseState(noiseSeed ? noiseSeed : 1u) {}

float Synth::Noise() {
    // xorshift32: fast, and the synthesizer's own.
    m_NoiseState ^= m_NoiseState << 13;
    m_NoiseState ^= m_NoiseState >> 17;
    m_NoiseState ^= m_NoiseState << 5;
    return static_cast<float>(m_NoiseState) * (2.0f / 4294967295.0f) - 1.0f;
}

float Synth::NoteFrequency(int midiNote) {
    // Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880.
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

std::size_t Synth::SamplesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * AudioClip::SampleRate));
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

template <Synth::Wave W, typename Sink> void Synth::Render(const Tone& tone, Sink&& sink) {
    const float rate = static_cast<float>(AudioClip::SampleRate);
    const std::size_t held = SamplesFor(tone.seconds);
    const std::size_t total = SamplesFor(ToneSeconds(tone));
    const Envelope& env = tone.envelope;
    // Each stage lasts at least one sample, which keeps the reciprocals below finite when a time
    // is 0.
    const float attack = std::max(env.attack * rate, 1.0f);
    const float decay = std::max(env.decay * rate, 1.0f);
    const float release = std::max(env.release * rate, 1.0f);
    const float perAttack = 1.0f / attack;
    const float perDecay = 1.0f / decay;
    const float perRelease = 1.0f / release;
    // A struck sound that has died away before its release is silent from there on.
    const auto struck = static_cast<std::size_t>(attack + decay) + 1;
    // With attack 0.005, decay 0.1, release 0.05 and sustain 0, struck is 4631. A tone of 0.2 s is
    // held for 8820 samples, so 4631 of its 11025 are rendered; one of 0.1 s is released at 4410,
    // still sounding, and runs in full.
    const std::size_t audible = env.sustain <= 0.0f && held >= struck ? struck : total;

    const float endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    // The glide multiplies the frequency by the same factor every sample until the release.
    const float glide =
        held > 0 ? std::pow(endFrequency / tone.frequency, 1.0f / static_cast<float>(held)) : 1.0f;
    const float vibratoDepth = tone.vibratoSemitones * 0.05776f; // ln 2 / 12, fine for small depths
    const float vibratoStep = tone.vibratoHz / rate;
    // A coefficient of 1 makes the low-pass follow its input at once, which leaves it open; 0
    // skips the high-pass.
    const float lowpass = tone.lowpassHz > 0.0f ? OnePoleCoefficient(tone.lowpassHz) : 1.0f;
    const float highpass = tone.highpassHz > 0.0f ? OnePoleCoefficient(tone.highpassHz) : 0.0f;

    float frequency = tone.frequency;
    float phase = 0.0f;
    float vibratoPhase = 0.0f;
    float low = 0.0f;
    float lowOfHigh = 0.0f;
    float level = 0.0f;
    float releaseFrom = 0.0f;
    for (std::size_t i = 0; i < audible; ++i) {
        const float t = static_cast<float>(i);
        if (i < held) {
            if (t < attack)
                level = t * perAttack;
            else if (t < attack + decay)
                level = 1.0f + (env.sustain - 1.0f) * ((t - attack) * perDecay);
            else
                level = env.sustain;
            // Remembers the level reached, so a release that cuts into the attack or decay falls
            // from there without a jump. The default envelope held for 0.1 s is released at about
            // 0.05, not at the sustain level.
            releaseFrom = level;
        } else {
            level = releaseFrom * std::max(0.0f, 1.0f - (t - static_cast<float>(held)) * perRelease);
        }

        float value = 0.0f;
        if constexpr (W == Wave::Sine)
            value = FastSine(phase);
        else if constexpr (W == Wave::Triangle)
            value = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        else if constexpr (W == Wave::Square)
            value = phase < tone.duty ? 1.0f : -1.0f;
        else if constexpr (W == Wave::Saw)
            value = 2.0f * phase - 1.0f;
        else
            value = Noise();
        low += lowpass * (value - low);
        value = low;
        // The high-pass keeps a second low-passed copy and subtracts it, leaving what changes
        // faster than the cutoff.
        if (highpass > 0.0f) {
            lowOfHigh += highpass * (value - lowOfHigh);
            value -= lowOfHigh;
        }
        sink(i, value * level * tone.volume);

        float step = frequency / rate;
        if (vibratoDepth > 0.0f) {
            step *= 1.0f + vibratoDepth * FastSine(vibratoPhase);
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0f)
                vibratoPhase -= 1.0f;
        }
        // Steps stay below one period (notes far under the sample rate), so one subtraction wraps.
        phase += step;
        if (phase >= 1.0f)
            phase -= 1.0f;
        // The pitch stops gliding at the release, so the tail rings on at the end frequency.
        if (i < held)
            frequency *= glide;
    }
}

// The wave is chosen once per tone, so the sample loop has no branch on it.
template <typename Sink> void Synth::Dispatch(const Tone& tone, Sink&& sink) {
    switch (tone.wave) {
    case Wave::Sine:
        return Render<Wave::Sine>(tone, sink);
    case Wave::Triangle:
        return Render<Wave::Triangle>(tone, sink);
    case Wave::Square:
        return Render<Wave::Square>(tone, sink);
    case Wave::Saw:
        return Render<Wave::Saw>(tone, sink);
    case Wave::Noise:
        return Render<Wave::Noise>(tone, sink);
    }
}

void Synth::Add(std::vector<float>& out, double startSeconds, const Tone& tone) {
    const std::size_t start = SamplesFor(startSeconds);
    const std::size_t end = start + SamplesFor(ToneSeconds(tone));
    if (out.size() < end)
        out.resize(end, 0.0f);
    // Taken after the resize, which may move the storage. The end uses the same sample count as
    // Render's total, so each index the sink receives fits.
    float* base = out.data() + start;
    Dispatch(tone, [base](std::size_t i, float value) { base[i] += value; });
}

void Synth::AddWrapped(std::vector<float>& loop, double startSeconds, const Tone& tone) {
    if (loop.empty())
        return;
    const std::size_t length = loop.size();
    // The empty check above also protects this remainder. In a loop of 44100 samples, a start at
    // 1.5 s lands on 66150 % 44100 = 22050.
    const std::size_t start = SamplesFor(startSeconds) % length;
    float* base = loop.data();
    // The sink is called for consecutive samples, so the index wraps by a compare instead of a division.
    std::size_t index = start;
    Dispatch(tone, [base, length, &index](std::size_t, float value) {
        base[index] += value;
        if (++index == length)
            index = 0;
    });
}

} // namespace Platform

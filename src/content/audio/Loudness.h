#pragma once

#include <span>

namespace MyGame {

// How loud a sound is heard, as the bank levels its sounds and the tests check the mix: the K-weighted
// mean square of the samples (a gentle high-frequency lift and a cut below about 40 Hz, the broadcast
// loudness weighting) in dB, -0.691 + 10 log10(mean square), so a full-scale 1 kHz sine reads -3.0.
// A one-shot sound is measured over the part that sounds, from its first to its last sample above
// 1/1000 of its peak; a loop over its whole length. Mono samples at AudioClip::SampleRate; silence reads
// as Silence.
class Loudness {
public:
    static constexpr double Silence = -200.0;

    static double Measure(std::span<const float> samples, bool loops);
    // The largest magnitude, in dB against full scale (Silence when there is none).
    static double PeakDb(std::span<const float> samples);
    static double ToDb(double gain);
    static double FromDb(double db);
};

} // namespace MyGame

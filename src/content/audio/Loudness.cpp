/*
 * Measures the weighted loudness and the peak of a run of samples, and converts between gain and
 * decibels. Measure finds the peak, trims quiet ends from a one-shot sound, passes the rest
 * through the shelf and then the high-pass, and averages the squared output.
 */
#include "content/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace MyGame {

namespace {

// One biquad of the weighting, in direct form I.
struct Biquad {
    // Coefficients are already divided by a0, so the recurrence needs no division.
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be shifted first, or both delays would hold the same sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The weighting's two stages (a high shelf of +4 dB above about 1.7 kHz, then a high-pass at about
// 38 Hz), made for the clips' sample rate from their analogue prototypes.
Biquad Shelf() {
    constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the bilinear transform's frequency warping, so the corner lands at
    // f0.
    const double k = std::tan(std::numbers::pi * f0 / Platform::AudioClip::SampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
    constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / Platform::AudioClip::SampleRate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero, so a constant offset adds nothing once the filter settles.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

double Loudness::Measure(std::span<const float> samples, bool loops) {
    const float floor = Peak(samples) * 1e-3f;
    // An empty span also has a peak of zero and leaves here, which keeps the division below from
    // meeting a zero count.
    if (floor <= 0.0f)
        return Silence;
    std::size_t first = 0, last = samples.size();
    if (!loops) {
        const auto audible = [floor](float s) { return std::fabs(s) > floor; };
        first =
            static_cast<std::size_t>(std::find_if(samples.begin(), samples.end(), audible) - samples.begin());
        // One past the last audible sample: with 10 samples and 2 quiet ones at the end, last is
        // 8.
        last =
            samples.size() - static_cast<std::size_t>(
                                 std::find_if(samples.rbegin(), samples.rend(), audible) - samples.rbegin());
    }
    // Made afresh for each call, since the filters carry state from sample to sample.
    Biquad shelf = Shelf();
    Biquad highPass = HighPass();
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double y = highPass(shelf(samples[i]));
        sum += y * y;
    }
    const double meanSquare = sum / static_cast<double>(last - first);
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : Silence;
}

double Loudness::PeakDb(std::span<const float> samples) {
    const float peak = Peak(samples);
    return peak > 0.0f ? ToDb(peak) : Silence;
}

// Expects a gain above zero; a gain of 10 gives 20 dB, and FromDb turns it back.
double Loudness::ToDb(double gain) {
    return 20.0 * std::log10(gain);
}

double Loudness::FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

} // namespace MyGame

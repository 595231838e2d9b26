#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform {

// A sound rendered to memory: mono samples in [-1, 1] at the engine's one sample rate. A looping clip
// (music, wind) repeats without a seam: its end runs straight into its start.
struct AudioClip {
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples;
    bool loops = false;

    double Seconds() const { return static_cast<double>(samples.size()) / SampleRate; }
};

} // namespace Platform

#pragma once

#include <cstdint>

namespace Platform {

// The game's random draws, from one seedable generator so a run can be repeated exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED5EEDu) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Whole number in [min, max); max itself is never drawn. min when max <= min.
    int Range(int min, int max);
    // Real number in [min, max], both ends included.
    float Range(float min, float max);
    // Real number in [0, 1].
    float Value();
    std::uint64_t Next();

private:
    std::uint64_t m_State[4] = {};
};

} // namespace Platform

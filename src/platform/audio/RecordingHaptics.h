#pragma once

#include <cstddef>

#include "platform/audio/Haptics.h"

namespace Platform {

// Vibration that only counts, for headless runs and tests.
class RecordingHaptics : public Haptics {
public:
    void Rumble(float strength, float seconds) override;
    std::size_t Rumbles() const { return m_Rumbles; }
    float LastStrength() const { return m_LastStrength; }

private:
    std::size_t m_Rumbles = 0;
    float m_LastStrength = 0.0f;
};

} // namespace Platform

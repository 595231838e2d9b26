#pragma once

#include "platform/audio/Haptics.h"

struct _SDL_Haptic;

namespace Platform {

// The first vibration device SDL finds, with its simple rumble; without one every rumble does nothing.
class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool HasDevice() const { return m_Device != nullptr; }
    void Rumble(float strength, float seconds) override;

private:
    _SDL_Haptic* m_Device = nullptr;
    bool m_SubsystemStarted = false;
};

} // namespace Platform

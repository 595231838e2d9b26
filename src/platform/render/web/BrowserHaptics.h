#pragma once

#include "platform/audio/Haptics.h"

namespace Platform {

// Vibration in the browser: navigator.vibrate where the browser has it (phones), nothing elsewhere. The
// browser has no strength, only a length.
class BrowserHaptics : public Haptics {
public:
    void Rumble(float strength, float seconds) override;
};

} // namespace Platform

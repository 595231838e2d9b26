/*
 * Opens SDL's first haptic device on construction and plays clamped rumbles on it; a failed step
 * leaves the device null, which turns Rumble into a no-op.
 */
#include "platform/render/SdlHaptics.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/base/Debug.h"

namespace Platform {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        return;
    m_SubsystemStarted = true;
    if (SDL_NumHaptics() < 1)
        return;
    m_Device = SDL_HapticOpen(0);
    // A device that cannot rumble is closed here, so a non-null handle means rumble is ready.
    if (m_Device && SDL_HapticRumbleInit(m_Device) != 0) {
        SDL_HapticClose(m_Device);
        m_Device = nullptr;
    }
    if (m_Device)
        Debug::Logf("Vibration through '{}'", SDL_HapticName(0) ? SDL_HapticName(0) : "haptic device");
}

SdlHaptics::~SdlHaptics() {
    if (m_Device)
        SDL_HapticClose(m_Device);
    if (m_SubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Rumble(float strength, float seconds) {
    if (!m_Device)
        return;
    // Held to 0 to 2 s: 0.25 gives 250 ms.
    const auto milliseconds = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 2.0f) * 1000.0f));
    SDL_HapticRumblePlay(m_Device, std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

} // namespace Platform

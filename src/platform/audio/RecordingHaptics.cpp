/*
 * Counts each rumble and keeps its strength, ignoring the duration.
 */
#include "platform/audio/RecordingHaptics.h"

namespace Platform {

void RecordingHaptics::Rumble(float strength, float) {
    ++m_Rumbles;
    m_LastStrength = strength;
}

} // namespace Platform

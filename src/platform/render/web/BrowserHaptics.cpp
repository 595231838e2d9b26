/*
 * Turns a rumble of positive strength into a page vibration of at most two seconds: 0.25 becomes
 * 250 milliseconds.
 */
#include "platform/render/web/BrowserHaptics.h"

#include <algorithm>
#include <cmath>

#include "platform/render/web/BrowserPage.h"

namespace Platform {

void BrowserHaptics::Rumble(float strength, float seconds) {
    if (strength <= 0.0f)
        return;
    BrowserPage::Vibrate(static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 2.0f) * 1000.0f)));
}

} // namespace Platform

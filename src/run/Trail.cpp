/*
 * Fits a trail's ribbon to its speed and width; both calls do nothing without a ribbon.
 */
#include "run/Trail.h"

namespace MyGame {

void Trail::UpdateSpeed(float speed) {
    Platform::TrailRenderer* ribbon = m_TrailRenderer.Get();
    if (!ribbon)
        return;
    // The division is reached only from speed 3 up, so a speed of 0 can't get there. Speed 4 gives
    // 1 second.
    if (speed < 1.5f)
        ribbon->SetTime(3.5f);
    else if (speed < 3.0f)
        ribbon->SetTime(1.5f);
    else
        ribbon->SetTime(4.0f / speed);
}

void Trail::SetWidthScale(float scale) {
    Platform::TrailRenderer* ribbon = m_TrailRenderer.Get();
    if (!ribbon)
        return;
    // The template's width is read once, while the field is still negative, so scales don't pile
    // up: width 0.5 scaled by 2 is 1.0, and scaled by 1 is 0.5 again.
    if (m_BaseWidth < 0.0f)
        m_BaseWidth = ribbon->Width();
    ribbon->SetWidth(m_BaseWidth * scale);
}

} // namespace MyGame

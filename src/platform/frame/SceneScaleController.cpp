/*
 * Averages frame times over fixed windows and turns each full window into at most one change of
 * scale. AddFrame gathers the samples, then weighs their mean against the budget, trying a step
 * down before a step up. Slow and fast streaks and a hold count carry over between windows, so the
 * order of calls matters.
 */
#include "platform/frame/SceneScaleController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Error.h"

namespace Platform {

SceneScaleController::SceneScaleController() : SceneScaleController(Tuning{}) {}

SceneScaleController::SceneScaleController(const Tuning& tuning) : m_Tuning(tuning) {
    // The checks are negated comparisons so that a NaN, which fails every ordering test, is
    // rejected along with out-of-range values.
    if (!(tuning.budgetMilliseconds > 0.0) || !std::isfinite(tuning.budgetMilliseconds))
        throw Error("Scene scale budget " + std::to_string(tuning.budgetMilliseconds) + " ms is unusable");
    if (!(tuning.headroom > 0.0 && tuning.headroom <= 1.0))
        throw Error("Scene scale headroom " + std::to_string(tuning.headroom) + " is not in (0, 1]");
    if (!(tuning.farOver >= 1.0) || !std::isfinite(tuning.farOver))
        throw Error("Scene scale far-over factor " + std::to_string(tuning.farOver) + " is below 1");
    if (tuning.windowFrames < 1 || tuning.windowsToStepDown < 1 || tuning.windowsToStepUp < 1)
        throw Error("Scene scale windows need at least one frame and one window to step");
    if (!(tuning.step > 0.0f && tuning.step <= MaxScale - MinScale))
        throw Error("Scene scale step " + std::to_string(tuning.step) + " is not in (0, 0.5]");
}

// The nearest whole number of steps below MaxScale, within the bounds.
float SceneScaleController::Snapped(float scale) const {
    // Counting steps from MaxScale each time keeps rounding errors from adding up over many
    // changes.
    const float steps = std::round((MaxScale - scale) / m_Tuning.step);
    return std::clamp(MaxScale - steps * m_Tuning.step, MinScale, MaxScale);
}

float SceneScaleController::AddFrame(double milliseconds) {
    // A single NaN or infinity would spoil the whole window's mean, so a bad sample does not count
    // toward the window either.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0)
        return m_Scale;
    m_WindowSum += milliseconds;
    if (++m_WindowCount < m_Tuning.windowFrames)
        return m_Scale;
    const double mean = m_WindowSum / m_WindowCount;
    m_WindowSum = 0.0;
    m_WindowCount = 0;
    if (m_HoldWindows > 0)
        --m_HoldWindows;

    // The scene's cost goes with its pixels, the square of the scale; the rest of the frame does not
    // shrink, so the prediction errs towards a frame slower than it will be.
    const auto predicted = [&](float scale) {
        const double ratio = static_cast<double>(scale) / static_cast<double>(m_Scale);
        return mean * ratio * ratio;
    };
    const double budget = m_Tuning.budgetMilliseconds;
    m_SlowWindows = mean > budget ? m_SlowWindows + 1 : 0;
    const float up = Snapped(m_Scale + m_Tuning.step);
    m_FastWindows = up > m_Scale && predicted(up) <= budget * m_Tuning.headroom ? m_FastWindows + 1 : 0;
    if (m_Scale > MinScale &&
        (m_SlowWindows >= m_Tuning.windowsToStepDown || mean > budget * m_Tuning.farOver)) {
        // Aims a little under the budget, and at least one step down.
        const float wanted = m_Scale * static_cast<float>(std::sqrt(budget * m_Tuning.headroom / mean));
        // With the default tuning at scale 1, a 20 ms mean gives wanted 0.798, about 4.03 steps,
        // rounded up to 5 for a scale of 0.75. The small subtraction keeps float noise from adding
        // a step to a whole number.
        const float steps = std::max(1.0f, std::ceil((m_Scale - wanted) / m_Tuning.step - 1e-3f));
        m_Scale = Snapped(m_Scale - steps * m_Tuning.step);
        m_HoldWindows = m_Tuning.holdWindowsAfterStepDown;
        m_SlowWindows = m_FastWindows = 0;
        return m_Scale;
    }
    // Fast windows also count during the hold, so a rise can come as soon as it ends.
    if (m_HoldWindows == 0 && m_FastWindows >= m_Tuning.windowsToStepUp) {
        m_Scale = up;
        m_FastWindows = 0;
    }
    return m_Scale;
}

} // namespace Platform

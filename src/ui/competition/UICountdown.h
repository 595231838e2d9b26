#pragma once

#include <array>

#include "competition/RaceCountdownView.h"
#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "platform/world/Coroutine.h"
#include "platform/world/Prefab.h"

namespace MyGame {

// The start countdown: "3", "2", "1" and "GO!", a new label every second. Each label holds still for
// 0.5 s, then grows to five times its size and fades out over 1 s and is put away; the last one is gone
// 4.5 s after the start. The four labels are made from the template once, ahead of the countdown, and
// only shown while they are on screen.
class UICountdown : public RaceCountdownView {
public:
    static constexpr int Steps = 4;
    static constexpr float StepSeconds = 1.0f;
    static constexpr float HoldSeconds = 0.5f;
    static constexpr float VanishSeconds = 1.0f;
    static constexpr float VanishScale = 5.0f;

    // The label template: a scene object with a text label, at scale 1 and full opacity.
    void SetCountdownTextPrefab(const Platform::Prefab* prefab) { m_CountdownTextPrefab = prefab; }
    const Platform::Prefab* CountdownTextPrefab() const { return m_CountdownTextPrefab; }

    // Makes the four labels, hidden, so that the countdown's frames make nothing; the race calls it as it
    // sets up. StartCountdown makes them itself if nobody did.
    void PrepareLabels() override;
    void StartCountdown() override;

private:
    Platform::Coroutine Countdown();
    void ShowLabel(int step);

    const Platform::Prefab* m_CountdownTextPrefab = nullptr;
    std::array<Platform::Ref<Platform::GameObject>, Steps> m_Labels;
    bool m_LabelsMade = false;
};

} // namespace MyGame

#pragma once

#include <cstdint>

#include "competition/RaceDistanceView.h"
#include "platform/base/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The player's flight distance above its racer during the jump, in the short game number form, and a
// punch of the widget at the landing.
class UIPlayerDistance : public RaceDistanceView {
public:
    static constexpr float PunchSeconds = 0.25f;
    static constexpr int PunchVibrations = 10;
    static constexpr float PunchElasticity = 1.0f;

    void SetNumText(Platform::Text* text) { m_NumText = Platform::Ref<Platform::Text>(text); }
    Platform::Text* NumText() const { return m_NumText.Get(); }

    // Whole metres, already cut toward zero by the caller; no unit is shown. Called every frame of the
    // flight, so it allocates nothing once the label holds room for its text.
    void UpdateDistance(std::int64_t distance) override;
    // Punches the scale without putting a running punch back first.
    void PunchScale() override;

private:
    Platform::Ref<Platform::Text> m_NumText;
};

} // namespace MyGame

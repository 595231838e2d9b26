#pragma once

#include "competition/RaceEnergyView.h"
#include "platform/base/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The player's energy above its racer while items are collected: the number with one decimal and a
// springy punch of the widget for every item.
class UIPlayerEnergy : public RaceEnergyView {
public:
    static constexpr float PunchSeconds = 0.25f;
    static constexpr int PunchVibrations = 10;
    static constexpr float PunchElasticity = 1.0f;

    void SetNumText(Platform::Text* text) { m_NumText = Platform::Ref<Platform::Text>(text); }
    Platform::Text* NumText() const { return m_NumText.Get(); }

    // Shows the energy ("2.0") and punches the widget from its resting scale: a punch still playing is
    // put back to its start and dropped first, so two items in quick succession never stack two punches.
    void UpdateNum(float num) override;

private:
    Platform::Ref<Platform::Text> m_NumText;
};

} // namespace MyGame

#pragma once

#include <cstdint>

#include "platform/base/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The reward panel of the results: fades in over 0.5 s from "0", then counts up to the reward in 0.4 s.
class UICompetitionReward : public Platform::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

    void SetMoneyText(Platform::Text* text) { m_MoneyText = Platform::Ref<Platform::Text>(text); }
    Platform::Text* MoneyText() const { return m_MoneyText.Get(); }
    // The panel's own group, transparent from the moment the panel wakes.
    Platform::CanvasGroup* Group() const { return m_CanvasGroup.Get(); }

    void Show(std::int64_t money);

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Text> m_MoneyText;
    Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
};

} // namespace MyGame

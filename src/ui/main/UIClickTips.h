#pragma once

#include "platform/base/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Component.h"

namespace MyGame {

// The first-start guide: a hand icon that pulses over the background until the player taps it.
class UIClickTips : public Platform::Component {
public:
    static constexpr float PulseScale = 1.25f;
    static constexpr float PulseSeconds = 0.2f;

    void SetHandIcon(Platform::RectTransform* icon) {
        m_HandIcon = Platform::Ref<Platform::RectTransform>(icon);
    }
    Platform::RectTransform* HandIcon() const { return m_HandIcon.Get(); }

protected:
    void Start() override;

private:
    Platform::Ref<Platform::RectTransform> m_HandIcon;
};

} // namespace MyGame

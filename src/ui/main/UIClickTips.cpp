/*
 * Starts an endless linear pulse on the hand icon, which must be set before Start runs or nothing
 * will pulse.
 */
#include "ui/main/UIClickTips.h"

#include "platform/world/TransformTweens.h"

namespace MyGame {

void UIClickTips::Start() {
    if (Platform::RectTransform* icon = m_HandIcon.Get())
        Platform::TransformTweens::Scale(*icon, PulseScale, PulseSeconds)
            .Eased(Platform::Ease::Type::Linear)
            .Looped(Platform::Tween::Endless, Platform::Tween::LoopMode::BackAndForth);
}

} // namespace MyGame

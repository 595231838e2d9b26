#include "content/motion/PopupRise.h"

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

void PopupRise::OnEnable() {
    Platform::Text* label = m_Label.Get();
    // Only seen: a run nobody draws leaves the look alone.
    if (!label || !GetGameObject().GetEngine().Presenting())
        return;
    // A pop-up comes back from the pool as it was left: start every part of the look afresh.
    Platform::RectTransform& rect = label->GetRectTransform();
    TransformTweens::StopAll(rect);
    TransformTweens::StopAll(*label);
    rect.SetAnchoredPosition(glm::vec2(0.0f));
    rect.SetLocalScale(glm::vec3(StartScale));
    glm::vec4 color = label->Color();
    color.a = 1.0f;
    label->SetColor(color);

    TransformTweens::Scale(rect, 1.0f, PopSeconds).Eased(Platform::Ease::Type::OutBack);
    UITweens::AnchorMoveY(rect, FloatUnits, FloatSeconds).Eased(Platform::Ease::Type::OutSine);
    UITweens::Fade(*label, 0.0f, FadeSeconds).Delayed(FadeDelay).Eased(Platform::Ease::Type::InSine);
    if (Platform::Image* icon = m_Icon.Get()) {
        TransformTweens::StopAll(*icon);
        glm::vec4 iconColor = icon->Color();
        iconColor.a = 1.0f;
        icon->SetColor(iconColor);
        UITweens::Fade(*icon, 0.0f, FadeSeconds).Delayed(FadeDelay).Eased(Platform::Ease::Type::InSine);
    }
}

} // namespace MyGame

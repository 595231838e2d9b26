#include "ui/main/UIAddMoney.h"

#include <string>

#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "platform/world/TransformTweens.h"
#include "services/PoolManager.h"
#include "services/Utils.h"

namespace MyGame {

void UIAddMoney::Show(std::int64_t money) {
    if (Platform::Text* text = m_NumText.Get()) {
        // Short enough for the string's own buffer: no allocation per pop-up.
        std::string label = "+";
        label += Utils::FormatGameNumberString(money);
        text->SetText(label);
    }
    Platform::Transform& transform = GetTransform();
    Platform::GameObject* object = &GetGameObject();
    Platform::TransformTweens::MoveY(transform, transform.Position().y + RiseHeight, RiseSeconds)
        .Eased(Platform::Ease::Type::OutBack)
        .OnCompleted([object] { PoolManager::ReleaseObject(*object, ReleaseDelay); });
}

} // namespace MyGame

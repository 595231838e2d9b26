#include "ui/main/UIAddMoney.h"

#include <string>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "platform/world/TransformTweens.h"
#include "services/PoolManager.h"
#include "services/Utils.h"

namespace MyGame {

void UIAddMoney::SetAmount(std::int64_t money) {
    Platform::Text* text = m_NumText.Get();
    if (!text)
        return;
    if (money <= 0) {
        text->SetText("");
        return;
    }
    // The same few pooled pop-ups show the same income tick after tick: the text is made again only for
    // another amount.
    if (money != m_ShownAmount) {
        m_Shown = "+";
        m_Shown += Utils::FormatGameNumberString(money);
        m_ShownAmount = money;
    }
    text->SetText(m_Shown);
}

void UIAddMoney::Show(std::int64_t money) {
    SetAmount(money);
    Platform::Transform& transform = GetTransform();
    Platform::GameObject* object = &GetGameObject();
    Platform::Engine& engine = object->GetEngine();
    // A run nobody draws keeps the rise's timing, which hands the pop-up back, without the movement: a
    // tween that only waits out the rise's length ends in the same update, with nothing to write before.
    Platform::Tween rise =
        engine.Presenting()
            ? Platform::TransformTweens::MoveY(transform, transform.Position().y + RiseHeight, RiseSeconds)
                  .Eased(Platform::Ease::Type::OutBack)
            : engine.Tweens()
                  .Between<float>(0.0f, 1.0f, 0.0f, [](float) {})
                  .Delayed(RiseSeconds)
                  .Targeting(&transform);
    rise.OnCompleted([object] { PoolManager::ReleaseObject(*object, ReleaseDelay); });
}

} // namespace MyGame

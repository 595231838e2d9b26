/*
 * Shows the reward by chaining a number roll to the end of the panel's fade, using the group that
 * Awake finds and makes transparent.
 */
#include "ui/competition/UICompetitionReward.h"

#include "platform/ui/UITweens.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"
#include "services/Utils.h"

namespace MyGame {

void UICompetitionReward::Show(std::int64_t money) {
    Platform::Text* text = m_MoneyText.Get();
    if (text)
        text->SetText("0");
    Platform::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group)
        return;
    // The label may be gone when the fade ends, so the callback holds a Ref and tests it again
    // instead of keeping the raw pointer.
    Platform::Ref<Platform::Text> label(text);
    Platform::UITweens::Fade(*group, 1.0f, FadeSeconds).OnCompleted([label, money] {
        if (Platform::Text* amount = label.Get())
            Utils::ScoreRolling(*amount, 0, money);
    });
}

void UICompetitionReward::Awake() {
    m_CanvasGroup =
        Platform::Ref<Platform::CanvasGroup>(GetGameObject().GetComponent<Platform::CanvasGroup>());
    if (Platform::CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(0.0f);
}

} // namespace MyGame

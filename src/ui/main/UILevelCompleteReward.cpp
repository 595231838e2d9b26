/*
 * Fills the reward panel and plays its entrance as one tween sequence. The owner sets the title
 * and sprite first; Show then puts the parts in their starting poses and lets the sequence bring
 * them to rest. The shine's endless turn is started from within the sequence as a tween of its
 * own, so it does not hold up the avatar's entrance.
 */
#include "ui/main/UILevelCompleteReward.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

void UILevelCompleteReward::SetParts(const Parts& parts) {
    m_RewardText = Platform::Ref<Platform::Text>(parts.rewardText);
    m_RewardImage = Platform::Ref<Platform::Image>(parts.rewardImage);
    m_ShineImage = Platform::Ref<Platform::Image>(parts.shineImage);
}

void UILevelCompleteReward::SetRewardTitle(std::string_view title) {
    if (Platform::Text* text = m_RewardText.Get())
        text->SetText(title);
}

void UILevelCompleteReward::SetRewardSprite(Platform::Sprite sprite) {
    if (Platform::Image* image = m_RewardImage.Get())
        image->SetSprite(std::move(sprite));
}

void UILevelCompleteReward::Show() {
    GetGameObject().SetActive(true);
    Platform::Text* title = m_RewardText.Get();
    Platform::Image* avatar = m_RewardImage.Get();
    Platform::Image* shine = m_ShineImage.Get();
    // The panel is already active here, so with a part missing it appears without any animation.
    if (!title || !avatar || !shine)
        return;

    Platform::RectTransform& titleRect = title->GetRectTransform();
    // The current position is the end of the rise, so it is read before the title is moved. With a
    // drop of 10, a title at y = 50 starts at 40 and returns to 50.
    const glm::vec2 end = titleRect.AnchoredPosition();
    glm::vec4 color = title->Color();
    color.a = 0.0f;
    title->SetColor(color);
    titleRect.SetAnchoredPosition(end - glm::vec2(0.0f, TitleDrop));
    avatar->GetTransform().SetLocalScale(glm::vec3(0.0f));
    shine->GetGameObject().SetActive(false);

    Platform::Transform* shineTransform = &shine->GetTransform();
    // The title fades and rises from 0 to 0.3 s, and the pause lasts until 0.6 s. Then the shine
    // appears and the avatar grows until 1.2 s, its fade ending earlier, at 0.9 s.
    Platform::Engine::Current()
        .Tweens()
        .Sequence()
        .Then(UITweens::Fade(*title, 1.0f, TitleSeconds))
        .With(UITweens::AnchorMove(titleRect, end, TitleSeconds))
        .Wait(PauseSeconds)
        .ThenCall([shineTransform] {
            shineTransform->GetGameObject().SetActive(true);
            // A full turn that starts over without end; it ends with the shine.
            TransformTweens::LocalRotate(*shineTransform, {0.0f, 0.0f, 360.0f}, ShineTurnSeconds,
                                         Platform::TweenEngine::RotateMode::FullTurn)
                .Eased(Platform::Ease::Type::Linear)
                .Looped(Platform::Tween::Endless, Platform::Tween::LoopMode::Restart);
        })
        .Then(TransformTweens::Scale(avatar->GetTransform(), 1.0f, AvatarPopSeconds)
                  .Eased(Platform::Ease::Type::OutBack))
        .With(UITweens::Fade(*avatar, 1.0f, AvatarFadeSeconds))
        .Targeting(this);
}

} // namespace MyGame

#pragma once

#include <string_view>

#include "platform/base/Object.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The reward panel of the level-complete screen: the title rises into place, then the new character's
// avatar pops in over a shine that turns once every 10 s for as long as the panel lives.
class UILevelCompleteReward : public Platform::Component {
public:
    static constexpr float TitleSeconds = 0.3f;
    static constexpr float TitleDrop = 10.0f;
    static constexpr float PauseSeconds = 0.3f;
    static constexpr float AvatarPopSeconds = 0.6f;
    static constexpr float AvatarFadeSeconds = 0.3f;
    static constexpr float ShineTurnSeconds = 10.0f;

    struct Parts {
        Platform::Text* rewardText = nullptr;
        Platform::Image* rewardImage = nullptr;
        Platform::Image* shineImage = nullptr;
    };
    void SetParts(const Parts& parts);
    Platform::Text* RewardText() const { return m_RewardText.Get(); }
    Platform::Image* RewardImage() const { return m_RewardImage.Get(); }
    Platform::Image* ShineImage() const { return m_ShineImage.Get(); }

    void SetRewardTitle(std::string_view title);
    void SetRewardSprite(Platform::Sprite sprite);
    void Show();

private:
    Platform::Ref<Platform::Text> m_RewardText;
    Platform::Ref<Platform::Image> m_RewardImage;
    Platform::Ref<Platform::Image> m_ShineImage;
};

} // namespace MyGame

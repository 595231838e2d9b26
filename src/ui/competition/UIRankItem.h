#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/base/Object.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// One row of the results list (ranks 4 and below): rank number and suffix, avatar, name and distance,
// coloured for the player's row or another racer's. Rows of other racers fade in; the player's row pops
// from half size with overshoot and is fully opaque from the moment its turn comes.
class UIRankItem : public Platform::Component {
public:
    static constexpr float ShowSeconds = 0.5f;
    static constexpr float PlayerStartScale = 0.5f;
    // From this distance on the short game number form is used.
    static constexpr float ShortFormDistance = 10000.0f;

    // Colours of the player's row and of another racer's row.
    static constexpr glm::vec4 PlayerBgColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 DefaultBgColor{1.0f, 0.655f, 0.212f, 1.0f};
    static constexpr glm::vec4 PlayerNumColor{0.835f, 0.89f, 1.0f, 1.0f};
    static constexpr glm::vec4 DefaultNumColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 PlayerNameColor{1.0f, 0.656f, 0.269f, 1.0f};
    // Dark on the orange row: the names read at 9:1 there.
    static constexpr glm::vec4 DefaultNameColor{0.08f, 0.1f, 0.18f, 1.0f};
    static constexpr glm::vec4 PlayerDistanceColor{1.0f, 0.837f, 0.297f, 1.0f};
    static constexpr glm::vec4 DefaultDistanceColor{1.0f, 1.0f, 1.0f, 1.0f};

    // How the results write a distance in metres: two decimals below 10000 ("9999.99m"), from there the
    // short game number form of the whole metres ("12.34Km"). A value that is not a number shows as 0.
    static std::string DistanceText(float distance);

    // The row's background image and canvas group are its own object's, taken when it wakes.
    struct Parts {
        Platform::Sprite defaultBgSprite;
        Platform::Sprite playerBgSprite;
        Platform::Text* numText = nullptr;
        Platform::Text* thText = nullptr;
        Platform::Image* playerImage = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* distanceText = nullptr;
    };
    void SetParts(const Parts& parts);
    Platform::Image* BgImage() const;
    Platform::CanvasGroup* Group() const;
    Platform::Text* NumText() const { return m_NumText.Get(); }
    Platform::Text* ThText() const { return m_ThText.Get(); }
    Platform::Image* PlayerImage() const { return m_PlayerImage.Get(); }
    Platform::Text* NameText() const { return m_NameText.Get(); }
    Platform::Text* DistanceTextLabel() const { return m_DistanceText.Get(); }

    bool IsPlayer() const { return m_IsPlayer; }
    // Stores the flag and colours the row for it.
    void SetIsPlayer(bool isPlayer);
    void SetRankNum(std::int32_t rankNum);
    void SetName(std::string_view name);
    void SetAvatar(Platform::Sprite avatar);
    void SetDistance(float distance);

    // Transparent.
    void Reset();
    // Comes into view after the delay (seconds), as told above.
    void Show(float delay = 0.0f);

protected:
    void Awake() override;

private:
    mutable Platform::Ref<Platform::Image> m_BgImage;
    mutable Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    Platform::Sprite m_DefaultBgSprite;
    Platform::Sprite m_PlayerBgSprite;
    Platform::Ref<Platform::Text> m_NumText;
    Platform::Ref<Platform::Text> m_ThText;
    Platform::Ref<Platform::Image> m_PlayerImage;
    Platform::Ref<Platform::Text> m_NameText;
    Platform::Ref<Platform::Text> m_DistanceText;
    bool m_IsPlayer = false;
};

} // namespace MyGame

#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

class CompetitionPlayer;

// One racer's marker on the race mini-map: the racer's avatar, and for the player's racer alone its
// name and live rank ("1st", "2nd", "3rd", "4th" ... also "21th": every other number ends in "th"),
// its mark (an outline, a backing for the rank) and a larger size, so it is found at a glance.
class UIPlayerPosition : public Platform::Component {
public:
    struct Parts {
        Platform::Image* playerImage = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* rankText = nullptr;
        Platform::GameObject* playerMark = nullptr;
        // The player's marker's scale; the others keep unit scale.
        float playerScale = 1.0f;
    };
    void SetParts(const Parts& parts);
    Platform::Image* PlayerImage() const { return m_PlayerImage.Get(); }
    Platform::Text* NameText() const { return m_NameText.Get(); }
    Platform::Text* RankText() const { return m_RankText.Get(); }
    Platform::GameObject* PlayerMark() const { return m_PlayerMark.Get(); }
    float PlayerScale() const { return m_PlayerScale; }

    CompetitionPlayer* Player() const { return m_Player.Get(); }
    // Shows the racer's avatar; the name and rank labels and the mark show only on the player's own
    // marker, which takes its larger scale.
    void SetPlayer(CompetitionPlayer* player);
    // Written every frame of the jump; allocates nothing.
    void SetRank(std::int32_t rank);

private:
    Platform::Ref<Platform::Image> m_PlayerImage;
    Platform::Ref<Platform::Text> m_NameText;
    Platform::Ref<Platform::Text> m_RankText;
    Platform::Ref<Platform::GameObject> m_PlayerMark;
    float m_PlayerScale = 1.0f;
    Platform::Ref<CompetitionPlayer> m_Player;
    // The rank last written and its text, so an unchanged rank is not written out again.
    bool m_RankShown = false;
    std::int32_t m_ShownRank = 0;
    std::string m_ShownRankText;
};

} // namespace MyGame

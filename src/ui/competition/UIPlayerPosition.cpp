/*
 * Dresses a mini-map marker for its racer and keeps its rank label current. SetParts must come
 * first, since SetPlayer works on the stored parts and scale. SetRank remembers the number and
 * text it last wrote, which lets repeated calls with an unchanged rank end early.
 */
#include "ui/competition/UIPlayerPosition.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "competition/CompetitionPlayer.h"
#include "platform/world/GameObject.h"
#include "run/Character.h"

namespace MyGame {

void UIPlayerPosition::SetParts(const Parts& parts) {
    m_PlayerImage = Platform::Ref<Platform::Image>(parts.playerImage);
    m_NameText = Platform::Ref<Platform::Text>(parts.nameText);
    m_RankText = Platform::Ref<Platform::Text>(parts.rankText);
    m_PlayerMark = Platform::Ref<Platform::GameObject>(parts.playerMark);
    m_PlayerScale = parts.playerScale;
}

void UIPlayerPosition::SetPlayer(CompetitionPlayer* player) {
    m_Player = Platform::Ref<CompetitionPlayer>(player);
    const bool isPlayer = player && player->IsPlayer();
    if (Platform::Text* name = m_NameText.Get()) {
        // Hides the whole label object for other racers; their name is still written to it below.
        name->GetGameObject().SetActive(isPlayer);
        if (player)
            name->SetText(player->PlayerName());
    }
    if (Platform::Text* rank = m_RankText.Get())
        rank->GetGameObject().SetActive(isPlayer);
    if (Platform::GameObject* mark = m_PlayerMark.Get())
        mark->SetActive(isPlayer);
    // Unit scale is set explicitly, so a marker passed from the player to another racer shrinks
    // back.
    GetTransform().SetLocalScale(glm::vec3(isPlayer ? m_PlayerScale : 1.0f));
    const Character* character = player ? player->GetCharacter() : nullptr;
    // Without a character or an avatar the image keeps the sprite it already had.
    if (Platform::Image* image = m_PlayerImage.Get(); image && character && character->Avatar())
        image->SetSprite(Platform::Sprite{character->Avatar()});
}

void UIPlayerPosition::SetRank(std::int32_t rank) {
    Platform::Text* text = m_RankText.Get();
    if (!text)
        return;
    // The same rank with the label still showing it needs no new text.
    if (m_RankShown && rank == m_ShownRank && text->GetText() == m_ShownRankText)
        return;
    const std::string_view suffix = rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th";
    // The longest 32-bit number takes 11 characters and the suffix 2, so 13 of the 32 are enough.
    std::array<char, 32> buffer{};
    const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "{}{}", rank, suffix).out;
    // Keeping the text as well as the number lets the test above notice a label that was changed
    // from elsewhere, and write it again.
    m_ShownRankText.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    m_ShownRank = rank;
    m_RankShown = true;
    text->SetText(m_ShownRankText);
}

} // namespace MyGame

/*
 * Maps a podium place to its two labels and its picture. Access by place goes through Index,
 * directly or by way of the getters, so a number outside 1 to 3 throws instead of reaching past
 * the tables.
 */
#include "ui/competition/UICompetitionTop3.h"

#include <string>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "ui/competition/UIRankItem.h"

namespace MyGame {

std::size_t UICompetitionTop3::Index(int num) {
    if (num < 1 || num > Places)
        throw Platform::Error("The podium has places 1 to 3, not " + std::to_string(num));
    return static_cast<std::size_t>(num - 1);
}

void UICompetitionTop3::SetPlace(int num, const Place& place) {
    // Checked before any member is written, so a bad number changes nothing.
    const std::size_t index = Index(num);
    // The labels are separate members, so these tables let one index choose among them. Their
    // order must follow the place numbers, here and in the getters: place 2 is index 1.
    Platform::Ref<Platform::Text>* names[] = {&m_NameText1, &m_NameText2, &m_NameText3};
    Platform::Ref<Platform::Text>* distances[] = {&m_DistanceText1, &m_DistanceText2, &m_DistanceText3};
    *names[index] = Platform::Ref<Platform::Text>(place.nameText);
    *distances[index] = Platform::Ref<Platform::Text>(place.distanceText);
    m_PodiumImages[index] = Platform::Ref<Platform::RawImage>(place.podiumImage);
}

Platform::Text* UICompetitionTop3::NameText(int num) const {
    const Platform::Ref<Platform::Text>* names[] = {&m_NameText1, &m_NameText2, &m_NameText3};
    return names[Index(num)]->Get();
}

Platform::Text* UICompetitionTop3::DistanceText(int num) const {
    const Platform::Ref<Platform::Text>* distances[] = {&m_DistanceText1, &m_DistanceText2, &m_DistanceText3};
    return distances[Index(num)]->Get();
}

Platform::RawImage* UICompetitionTop3::PodiumImage(int num) const {
    return m_PodiumImages[Index(num)].Get();
}

void UICompetitionTop3::SetPodiumTexture(int num, std::shared_ptr<Platform::RenderTexture> texture) {
    // The caller's share of the texture is moved on to the image; with no image it is dropped on
    // return.
    if (Platform::RawImage* image = PodiumImage(num))
        image->SetTexture(std::move(texture));
}

void UICompetitionTop3::SetUpPlayer(int num, const CompetitionPlayer& player) {
    // The two labels are tested separately, so a place with only one of them still fills it.
    if (Platform::Text* name = NameText(num))
        name->SetText(player.PlayerName());
    if (Platform::Text* distance = DistanceText(num))
        distance->SetText(UIRankItem::DistanceText(player.Distance()));
}

} // namespace MyGame

/*
 * Orders a field by flight distance, then shows off its leaders. RankByDistance has to run first,
 * because Film and Pose take the list's opening entries as first, second and third without
 * checking the order.
 */
#include "competition/RacePodium.h"

#include <array>

#include "competition/CompetitionPlayer.h"
#include "platform/graphics/RenderTexture.h"
#include "progress/Constant.h"

namespace MyGame {

void RacePodium::RankByDistance(std::vector<CompetitionPlayer*>& players) {
    // Insertion sort: stable (a racer passes another only with a strictly greater distance) and free
    // of allocation, for a field of eight.
    for (std::size_t i = 1; i < players.size(); ++i) {
        CompetitionPlayer* racer = players[i];
        const float distance = racer->Distance();
        std::size_t j = i;
        // Distances 5, 9, 9 become 9, 9, 5 with the two nines in their old order, since an equal
        // distance stops the shift.
        while (j > 0 && players[j - 1]->Distance() < distance) {
            players[j] = players[j - 1];
            --j;
        }
        players[j] = racer;
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i]->SetCompetitionRank(static_cast<std::int32_t>(i) + 1);
}

void RacePodium::Film(const std::vector<CompetitionPlayer*>& ranked) const {
    if (ranked.size() <= Places || m_RenderTextures.size() < Places)
        return;
    const std::array<int, Places> layers = {
        Constant::Layer::VictoryLayer1(), Constant::Layer::VictoryLayer2(), Constant::Layer::VictoryLayer3()};
    // A null texture skips its own place; the other places are still filmed.
    for (std::size_t i = 0; i < Places; ++i)
        if (m_RenderTextures[i])
            ranked[i]->SetUpRenderTexture(*m_RenderTextures[i], layers[i]);
}

void RacePodium::Pose(const std::vector<CompetitionPlayer*>& ranked) {
    if (ranked.size() <= Places)
        return;
    for (std::size_t i = 0; i < Places; ++i)
        ranked[i]->Victory(static_cast<int>(i) + 1);
}

} // namespace MyGame

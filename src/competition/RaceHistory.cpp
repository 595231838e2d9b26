/*
 * Copies each racer's results into plain records, in the order given, so reports need no live
 * racer.
 */
#include "competition/RaceHistory.h"

#include "competition/CompetitionPlayer.h"

namespace MyGame {

void RaceHistory::RecordRanking(const std::vector<CompetitionPlayer*>& players, std::int64_t reward) {
    // The reset also clears claimed, so RecordClaim has to come after this call.
    m_LastRace = {};
    for (const CompetitionPlayer* player : players)
        m_LastRace.racers.push_back({player->PlayerName(), player->IsPlayer(), player->CompetitionRank(),
                                     player->Energy(), player->Distance()});
    m_LastRace.reward = reward;
    ++m_RaceCount;
}

} // namespace MyGame

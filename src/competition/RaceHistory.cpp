#include "competition/RaceHistory.h"

#include <algorithm>

#include "competition/CompetitionPlayer.h"

namespace MyGame {

void RaceHistory::MakeRoom(const std::vector<CompetitionPlayer*>& players) {
    m_NextRacers.reserve(players.size());
    while (m_NextRacers.size() < players.size())
        m_NextRacers.emplace_back();
    // Any racer may take any place, so every place gets room for the longest name.
    std::size_t longest = 0;
    for (const CompetitionPlayer* player : players)
        longest = std::max(longest, player->PlayerName().size());
    for (Racer& racer : m_NextRacers)
        racer.name.reserve(longest);
}

void RaceHistory::RecordRanking(const std::vector<CompetitionPlayer*>& players, std::int64_t reward) {
    // Written over the spare list's strings, which keep their room, then swapped in.
    if (m_NextRacers.size() > players.size())
        m_NextRacers.erase(m_NextRacers.begin() + static_cast<std::ptrdiff_t>(players.size()),
                           m_NextRacers.end());
    while (m_NextRacers.size() < players.size())
        m_NextRacers.emplace_back();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const CompetitionPlayer& player = *players[i];
        Racer& racer = m_NextRacers[i];
        racer.name = player.PlayerName();
        racer.isPlayer = player.IsPlayer();
        racer.rank = player.CompetitionRank();
        racer.energy = player.Energy();
        racer.distance = player.Distance();
    }
    m_LastRace.racers.swap(m_NextRacers);
    m_LastRace.reward = reward;
    m_LastRace.claimed = false;
    ++m_RaceCount;
}

} // namespace MyGame

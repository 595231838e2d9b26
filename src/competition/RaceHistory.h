#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/Singleton.h"

namespace MyGame {

class CompetitionPlayer;

// What the last race came to, kept across the race scene's end for reports: every racer in rank order
// with its name, energy and distance, and the player's reward and whether it was claimed.
class RaceHistory : public Singleton<RaceHistory> {
public:
    static constexpr std::string_view ClassName = "RaceHistory";

    struct Racer {
        std::string name;
        bool isPlayer = false;
        std::int32_t rank = 0;
        float energy = 0.0f;
        float distance = 0.0f;
    };
    struct Race {
        std::vector<Racer> racers;
        std::int64_t reward = 0;
        bool claimed = false;
    };

    // Makes room for a race of these racers, so that recording its ranking allocates nothing; the race
    // calls it once its field is named. The last race stays as it was.
    void MakeRoom(const std::vector<CompetitionPlayer*>& players);
    // The race list in rank order, once ranked.
    void RecordRanking(const std::vector<CompetitionPlayer*>& players, std::int64_t reward);
    void RecordClaim() { m_LastRace.claimed = true; }

    int RaceCount() const { return m_RaceCount; }
    // The last ranked race; empty before the first.
    const Race& LastRace() const { return m_LastRace; }

private:
    Race m_LastRace;
    // The list the next ranking is written into before it takes the last race's place.
    std::vector<Racer> m_NextRacers;
    int m_RaceCount = 0;
};

} // namespace MyGame

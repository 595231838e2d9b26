#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "flow/GameMain.h"
#include "platform/base/Error.h"
#include "progress/CompetitionStoredData.h"
#include "progress/DataManager.h"
#include "progress/PlayerData.h"
#include "run/Player.h"
#include "support/GameRig.h"

namespace Testing {

// What a race starts from: the trail level of the save and the trail worn (0 wears the trail level),
// the wins already recorded with the worn trail, the seed and the money.
struct RaceStart {
    int trailLevel = 3;
    int selectedTrail = 0;
    int wins = 0;
    std::uint64_t seed = 1;
    long long money = 1000;
};

// The whole game brought into a race from a save with the given trail worn, the stick at rest and no
// autoplay. Frames are 1/60 s. Construction ends in the frame that loaded the race scene.
class RaceRig {
public:
    explicit RaceRig(int trailLevel = 3, std::uint64_t seed = 1, long long money = 1000)
        : RaceRig(RaceStart{trailLevel, 0, 0, seed, money}) {}
    explicit RaceRig(const RaceStart& start) : rig(start.seed) {
        const int worn = start.selectedTrail ? start.selectedTrail : start.trailLevel;
        rig.WriteSave(fmt::format(R"({{"MapLevel":1,"LevelDistance":0.0,"TrailLevel":{},"SelectedTrail":{},)"
                                  R"("CharacterLevel":2,"SelectedCharacter":2,"Money":{}}})",
                                  start.trailLevel, worn, start.money));
        rig.BootIntoMain();
        for (int i = 0; i < start.wins; ++i)
            MyGame::DataManager::Instance().GetCompetitionStoredData().SetWin(worn);
        MyGame::GameMain::Instance().StartCompetition();
        rig.StepUntil(MyGame::GameMain::States::Competition);
        loadedAt = rig.Engine().TimeExact();
    }

    MyGame::CompetitionManager& Race() { return MyGame::CompetitionManager::Instance(); }
    MyGame::CompetitionPlayer& You() { return *Race().GetPlayer(); }
    MyGame::PlayerData& Record() { return MyGame::Player::Instance().GetPlayerData(); }
    double Now() { return rig.Engine().TimeExact(); }
    void Step() { rig.Step(); }

    // Steps until the race is in the state, failing loudly after `seconds` of game time.
    void StepUntil(MyGame::CompetitionManager::States state, double seconds = 60.0) {
        const double giveUpAt = Now() + seconds;
        while (Race().State() != state) {
            if (Now() > giveUpAt)
                throw Platform::Error("The race never reached state " +
                                      std::to_string(static_cast<int>(state)));
            Step();
        }
    }
    // The opponents in creation order (the race list before the ranking).
    std::vector<MyGame::CompetitionPlayer*> Opponents() {
        const auto& all = Race().AllPlayers();
        return {all.begin() + 1, all.end()};
    }

    GameRig rig;
    double loadedAt = 0.0;
};

} // namespace Testing

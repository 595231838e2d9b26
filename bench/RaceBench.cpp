#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Session.h"
#include "competition/CompetitionManager.h"
#include "competition/RaceHistory.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "platform/world/Engine.h"

namespace {

using MyGame::CompetitionManager;
using MyGame::GameMain;
using RaceState = CompetitionManager::States;

// A scratch data folder holding a save that wears the third trail, removed at the end.
class RaceFolder {
public:
    RaceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "streakline-race-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~RaceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    void WriteSave() const {
        std::filesystem::remove_all(m_Path / "Saves");
        std::filesystem::remove(m_Path / "CompetitionData.json");
        std::filesystem::create_directories(m_Path / "Saves");
        std::ofstream(m_Path / "Saves" / "Player.json")
            << R"({"MapLevel":1,"LevelDistance":0.0,"TrailLevel":3,"SelectedTrail":3,)"
               R"("CharacterLevel":2,"SelectedCharacter":2,"Money":0})";
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

bool GameIn(GameMain::States state) {
    return GameMain::Instance().HasState() && GameMain::Instance().State() == state;
}

// A keen player's session (steering, claiming) stepped into the first frame of a loaded race.
std::unique_ptr<Session> RaceSession(const RaceFolder& folder) {
    folder.WriteSave();
    Session::Options options;
    options.dataDir = folder.Path();
    options.resourceDir = STREAKLINE_RESOURCE_DIR;
    options.seed = 1;
    options.autoBuy = true;
    auto session = std::make_unique<Session>(options, std::make_unique<MyGame::StreaklineGame>());
    session->Boot();
    while (!GameIn(GameMain::States::Main))
        session->Step();
    GameMain::Instance().StartCompetition();
    while (!GameIn(GameMain::States::Competition))
        session->Step();
    return session;
}

RaceState Stage() {
    return CompetitionManager::Instance().State();
}

// One race frame late in the collection stage: eight racers, the last batches out (up to 100 items
// less those collected), the AI searching and walking, the player steering for items. Each race gives
// the frames from its fifth batch to the end of the stage; then a new race is set up, off the clock.
void BM_RaceCollectionFrame(benchmark::State& state) {
    const RaceFolder folder;
    std::unique_ptr<Session> session;
    double items = 0.0, frames = 0.0;
    for (auto _ : state) {
        if (!session || Stage() != RaceState::StartCollect) {
            state.PauseTiming();
            session.reset();
            session = RaceSession(folder);
            while (Stage() != RaceState::StartCollect)
                session->Step();
            // The fifth batch comes 12 s into the stage.
            for (int i = 0; i < 12 * 60 + 5; ++i)
                session->Step();
            state.ResumeTiming();
        }
        session->Step();
        items += static_cast<double>(CompetitionManager::Instance().SpeedItems().size());
        frames += 1.0;
    }
    state.counters["items"] = items / frames;
}
BENCHMARK(BM_RaceCollectionFrame)->Unit(benchmark::kMicrosecond);

// One race frame in the jump stage: 30 markers moved and labelled, the mini-map, the widgets, racers
// walking to the line, rushing and flying. Each race gives its whole jump stage.
void BM_RaceJumpFrame(benchmark::State& state) {
    const RaceFolder folder;
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        if (!session || Stage() != RaceState::StartJump) {
            state.PauseTiming();
            session.reset();
            session = RaceSession(folder);
            while (Stage() != RaceState::StartJump)
                session->Step();
            state.ResumeTiming();
        }
        session->Step();
    }
    state.counters["markers"] = static_cast<double>(CompetitionManager::Instance().DistanceTexts().size());
}
BENCHMARK(BM_RaceJumpFrame)->Unit(benchmark::kMicrosecond);

// The frame that ends a stage: the collection stage's last (range 0), in which the jump stage opens (the
// items go, the track and its markers come), or the jump stage's last (range 1), the last landing (the
// ranking, the podium cameras, the results laid out). Each race gives that one frame; the race is the
// same every time, so the frames before it are counted once and then stepped off the clock.
void BM_RaceStageEnd(benchmark::State& state) {
    const RaceState stage = state.range(0) == 0 ? RaceState::StartCollect : RaceState::StartJump;
    const RaceFolder folder;
    long long before = 0;
    {
        const std::unique_ptr<Session> session = RaceSession(folder);
        while (Stage() != stage) {
            session->Step();
            ++before;
        }
        while (Stage() == stage) {
            session->Step();
            ++before;
        }
        --before;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Session> session = RaceSession(folder);
        for (long long i = 0; i < before; ++i)
            session->Step();
        if (Stage() != stage) {
            state.SkipWithError("the race did not repeat itself");
            break;
        }
        state.ResumeTiming();
        session->Step();
        state.PauseTiming();
        if (Stage() == stage) {
            state.SkipWithError("the stage did not end in the frame it ended in before");
            break;
        }
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RaceStageEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A whole race played headless by the keen player, from the race scene's first frame to the claim
// and the main mode loaded again; `realtime` is game time over wall time.
void BM_WholeRace(benchmark::State& state) {
    const RaceFolder folder;
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Session> session = RaceSession(folder);
        const double start = session->Engine().TimeExact();
        state.ResumeTiming();
        const auto wallStart = std::chrono::steady_clock::now();
        while (!GameIn(GameMain::States::Main))
            session->Step();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        gameSeconds += session->Engine().TimeExact() - start;
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["realtime"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond);

} // namespace

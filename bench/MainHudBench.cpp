#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "platform/ui/RectTransform.h"

namespace {

// A fresh data folder under the temporary one, holding a player at level 1 with three trails and money.
std::filesystem::path SavedPlayer(const char* folder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Saves");
    std::ofstream(data / "Saves/Player.json")
        << R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":3,"SelectedTrail":3,)"
           R"("CharacterLevel":4,"SelectedCharacter":2,"Money":50000})";
    return data;
}

// A main-mode frame with the HUD live, money pop-ups rising (a tap every fifth frame keeps the income
// coming every 0.33 s) and the bag panel open over it.
void BM_MainHudFrame(benchmark::State& state) {
    const std::filesystem::path data = SavedPlayer("streakline-bench-hud");
    Session::Options options;
    options.dataDir = data;
    options.resourceDir = STREAKLINE_RESOURCE_DIR;
    options.seed = 3;
    options.autoNext = false;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    for (int i = 0; i < 120; ++i)
        session.Step();
    session.Input().ClickElement("BagButton");
    for (int i = 0; i < 30; ++i)
        session.Step();
    const glm::vec2 open(640.0f, 60.0f);
    long long frame = 0;
    for (auto _ : state) {
        if (++frame % 5 == 0) {
            session.Input().PointerDown(0, open);
            session.Input().PointerUp(0, open);
        }
        session.Step();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MainHudFrame);

// A main-mode frame of the keen player in a run nobody draws: taps four times a second and, twice a
// second, the search for what there is to press; the money rolls, the pop-ups come and go, trails are
// bought.
void BM_KeenPlayerMainFrame(benchmark::State& state) {
    const std::filesystem::path data = SavedPlayer("streakline-bench-keen");
    Session::Options options;
    options.dataDir = data;
    options.resourceDir = STREAKLINE_RESOURCE_DIR;
    options.seed = 3;
    options.tapsPerSecond = 4.0;
    options.autoBuy = true;
    options.autoNext = false;
    options.presenting = false;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    for (int i = 0; i < 120; ++i)
        session.Step();
    for (auto _ : state)
        session.Step();
    std::filesystem::remove_all(data);
}
// A minute of play on the first level: long enough to take in every kind of frame, short of its end.
BENCHMARK(BM_KeenPlayerMainFrame)->Iterations(60 * 60)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

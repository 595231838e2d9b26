#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"

namespace {

// A headless game booted into the main mode on level 1, saving into a scratch folder.
std::unique_ptr<Session> MainMode(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Session::Options options;
    options.dataDir = data;
    options.seed = 1;
    options.autoNext = false;
    auto session = std::make_unique<Session>(options, std::make_unique<MyGame::StreaklineGame>());
    session->Boot();
    for (int frame = 0; frame < 600; ++frame) {
        session->Step();
        if (MyGame::GameMain::Instance().HasState() &&
            MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main)
            break;
    }
    return session;
}

// One step of the runner along the curved road of level 1: distance, point, heading and run pace. The
// runner is put back to the start before it reaches the end.
void BM_RunnerMovement(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "streakline-bench-run";
    const auto session = MainMode(data);
    MyGame::Player& player = MyGame::Player::Instance();
    MyGame::PlayerData& record = player.GetPlayerData();
    const float length = MyGame::MapManager::Instance().CurrentMap()->TotalLength();
    for (auto _ : state) {
        if (record.LevelDistance() > length - 10.0f)
            record.SetLevelDistance(0.0f);
        player.Movement(Session::FrameSeconds);
        benchmark::DoNotOptimize(player.GetTransform().Position());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RunnerMovement);

} // namespace

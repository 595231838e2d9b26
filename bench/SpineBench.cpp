#include <stdlib.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "platform/io/DataFolder.h"
#include "platform/world/Engine.h"
#include "progress/DataManager.h"
#include "run/Player.h"
#include "services/PoolManager.h"

namespace {

using MyGame::GameMain;

// A fresh folder for the save files of one benchmark, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "streakline-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

std::unique_ptr<Session> MakeSession(const ScratchFolder& folder) {
    Session::Options options;
    options.dataDir = folder.Path();
    options.seed = 1;
    return std::make_unique<Session>(options, std::make_unique<MyGame::StreaklineGame>());
}

bool InMain() {
    return GameMain::Instance().HasState() && GameMain::Instance().State() == GameMain::States::Main;
}

// A session booted and stepped until its first main-mode frame.
std::unique_ptr<Session> MainModeSession(const ScratchFolder& folder) {
    auto session = MakeSession(folder);
    session->Boot();
    while (!InMain())
        session->Step();
    return session;
}

// One main-mode frame: the controller's tick with the runner moving, income paid by its interval and
// a pop-up shown per payout, taps four times a second. The runner is set back to the road's start every
// 50 metres so the level never ends.
void BM_MainModeFrame(benchmark::State& state) {
    const ScratchFolder folder;
    auto session = MainModeSession(folder);
    MyGame::PlayerData& record = MyGame::Player::Instance().GetPlayerData();
    long long frame = 0;
    for (auto _ : state) {
        if (++frame % 15 == 0)
            GameMain::Instance().OnMainBgTapped();
        if (record.LevelDistance() > 50.0f)
            record.SetLevelDistance(0.0f);
        session->Engine().Step(Session::FrameSeconds);
    }
    benchmark::DoNotOptimize(record.Money());
    session.reset();
    Platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_MainModeFrame);

// Handing one copy out of a warm pool and taking it back.
void BM_PoolSpawnAndRelease(benchmark::State& state) {
    Platform::Engine engine;
    const Platform::Prefab spark("Spark", [](Platform::Engine&, Platform::GameObject&) {});
    {
        Platform::Engine::BuildScope build(engine, &engine.StartScene());
        engine.CreateObject("Pools").AddComponent<MyGame::PoolManager>().SetEntityGroups(
            {{"Spark", &spark, 16, {}}});
    }
    const glm::vec3 position(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        Platform::GameObject& copy = MyGame::PoolManager::SpawnObject("Spark", position);
        MyGame::PoolManager::ReleaseObject(copy);
    }
}
BENCHMARK(BM_PoolSpawnAndRelease);

// From an empty engine to the first main-mode frame: the start scene, the save store's first write, the
// trail table, the one-second load of "Main" at 60 frames per second, the level's road and the HUD.
void BM_StartUpToFirstMainFrame(benchmark::State& state) {
    const ScratchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder.Path() / "Saves");
        state.ResumeTiming();
        auto session = MakeSession(folder);
        session->Boot();
        while (!InMain())
            session->Step();
        session->Step();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    Platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_StartUpToFirstMainFrame)->Unit(benchmark::kMillisecond);

// The main mode left and entered again on the long default road (level 8 and on), as every finished
// race and level does: the save on leaving, the unload, the one-second load at 60 frames per second, the
// new copy of the level with its road and the HUD, and the record loaded again.
void BM_MainModeRevisit(benchmark::State& state) {
    const ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "Saves");
    {
        std::FILE* save = std::fopen((folder.Path() / "Saves" / "Player.json").c_str(), "w");
        std::fputs(R"({"MapLevel":9,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                   R"("CharacterLevel":8,"SelectedCharacter":8,"Money":0})",
                   save);
        std::fclose(save);
    }
    auto session = MainModeSession(folder);
    for (auto _ : state) {
        GameMain::Instance().GotoNextLevel();
        session->Step();
        while (!InMain())
            session->Step();
    }
    session.reset();
    Platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_MainModeRevisit)->Unit(benchmark::kMillisecond);

// One save of the progress record: the seven keys written through one atomic replace of Player.json,
// two fsyncs included, so the figure is the disk's as much as the game's.
void BM_SaveProgress(benchmark::State& state) {
    const ScratchFolder folder;
    auto session = MainModeSession(folder);
    MyGame::PlayerData& record = MyGame::Player::Instance().GetPlayerData();
    for (auto _ : state) {
        record.AddMoney(1);
        benchmark::DoNotOptimize(MyGame::DataManager::Instance().Save(record));
    }
    session.reset();
    Platform::DataFolder::SetOverride({});
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

} // namespace

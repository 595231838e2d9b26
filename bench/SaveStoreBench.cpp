#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/io/SaveStore.h"

namespace {

// A save holding the seven keys after `extra` members the game does not know, in a fresh folder.
std::filesystem::path SaveWithExtraKeys(int extra) {
    std::string folder = (std::filesystem::temp_directory_path() / "streakline-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        std::abort();
    std::string text = "{";
    for (int i = 0; i < extra; ++i)
        text += fmt::format(R"("extra{}":{},)", i, i);
    text += R"("MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
            R"("SelectedCharacter":1,"Money":0})";
    const std::filesystem::path file = std::filesystem::path(folder) / "Player.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Opening a store reads and parses the whole file; its cost must grow with the file, not its square.
void BM_SaveStoreOpenWithExtraKeys(benchmark::State& state) {
    const std::filesystem::path file = SaveWithExtraKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Platform::SaveStore store(file, Platform::SaveStore::Access::Read);
        benchmark::DoNotOptimize(store.HasKey("Money"));
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SaveStoreOpenWithExtraKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

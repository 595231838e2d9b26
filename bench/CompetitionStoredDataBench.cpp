#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "progress/CompetitionStoredData.h"

namespace {

// One win on each level from 1 to `members`, as the game writes the file.
std::string WinsText(int members) {
    std::string text = "{";
    for (int level = 1; level <= members; ++level)
        text += fmt::format(R"({}"{}":1)", level == 1 ? "" : ",", level);
    return text + "}";
}

// Reading the wins at the start of a race; its cost must grow with the file, not its square.
void BM_CompetitionWinsRead(benchmark::State& state) {
    const std::string text = WinsText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MyGame::CompetitionStoredData::ParseCompetitionText(text, "CompetitionData.json").data.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompetitionWinsRead)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Arg(90'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Writing them back after a win, the same way.
void BM_CompetitionWinsWrite(benchmark::State& state) {
    const MyGame::CompetitionStoredData wins = MyGame::CompetitionStoredData::ParseCompetitionText(
        WinsText(static_cast<int>(state.range(0))), "CompetitionData.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(wins.CompetitionText().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompetitionWinsWrite)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Arg(90'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

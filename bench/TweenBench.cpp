#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/TweenEngine.h"

using Platform::Tween;
using Platform::TweenEngine;

namespace {

// One update of n running float tweens that never end during the measurement.
void UpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenEngine engine(count);
    std::vector<float> values(count, 0.0f);
    for (float& value : values)
        engine.To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 2.0f)
            .Looped(Tween::Endless, Tween::LoopMode::BackAndForth);
    for (auto _ : state) {
        engine.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateFloatTweens)->Arg(1000)->Arg(50000);

// Making one tween from the pool; the pool is emptied, untimed, every thousand.
void CreateFloatTween(benchmark::State& state) {
    TweenEngine engine(1024);
    float value = 0.0f;
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine.To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5f)
                .Handle());
        if (++made == 1000) {
            state.PauseTiming();
            engine.Clear();
            made = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(CreateFloatTween);

} // namespace

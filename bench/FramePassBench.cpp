#include <benchmark/benchmark.h>

#include <vector>

#include "platform/world/Engine.h"

namespace {

using Platform::Component;
using Platform::Engine;

// Counts its frames; out of the Update pass when told, as a component whose work waits for a call of its
// own.
class Ticker : public Component {
public:
    int ticks = 0;
    void SetAwake(bool awake) { SetUpdating(awake); }

protected:
    void Update(float) override { ++ticks; }
};

// One engine frame of nothing but the passes: 2,000 tickers, the first argument of them in the Update
// pass (spread evenly through the list) and the rest out of it until woken or switched off.
void BM_FramePass(benchmark::State& state) {
    constexpr int Tickers = 2000;
    const int awake = static_cast<int>(state.range(0));
    Engine engine;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < Tickers; ++i)
        tickers.push_back(&engine.CreateObject("Ticker").AddComponent<Ticker>());
    for (int i = 0; i < Tickers; ++i) {
        tickers[static_cast<std::size_t>(i)]->SetAwake(awake > 0 && i % (Tickers / awake) == 0);
        if (i % 2 == 1)
            tickers[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
    engine.Step(1.0f / 60);
    for (auto _ : state)
        engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(tickers.front()->ticks);
}
BENCHMARK(BM_FramePass)->Arg(0)->Arg(10)->Arg(200);

} // namespace

#include <benchmark/benchmark.h>

#include "content/scenes/WorldDressing.h"
#include "content/templates/LevelTemplates.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"

namespace {

// The props of the first level's road (about 550 units, a sample each half unit), as a new level makes them.
void BM_BuildProps(benchmark::State& state) {
    const std::vector<glm::vec3> points =
        MyGame::LevelTemplates::ControlPoints(MyGame::LevelTemplates::Shapes()[0]);
    const Platform::Path path(points, {.space = Platform::Path::Space::XZ, .spacing = 0.5f});
    std::size_t vertices = 0;
    for (auto _ : state) {
        Platform::Random random(0x57EA4u);
        const auto chunks = MyGame::WorldDressing::BuildProps(path, 0.4f, random);
        vertices = 0;
        for (const auto& chunk : chunks)
            vertices += chunk->vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
    state.counters["samples"] = double(path.NumPoints());
}
BENCHMARK(BM_BuildProps)->Unit(benchmark::kMillisecond);

} // namespace

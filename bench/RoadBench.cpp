/*
 * Times three costs of one long winding road: meshing it, looking up a point and a direction by
 * distance along it, and building the path itself. All three start from the same fixed control
 * points, and the points, path and spacing they need are prepared before the timed loops begin.
 */
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/MapRoad.h"
#include "platform/base/Path.h"

namespace {

std::vector<glm::vec3> Winding() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 40; ++i)
        points.emplace_back(6.0f * std::sin(0.7f * float(i)), 0.0f, 12.0f * float(i));
    return points;
}

// A winding level road of 1,000 samples: the spacing is a shade over a 999th of the length, so the
// curve divides into 999 equal parts.
Platform::Path LongPath() {
    // Built only for its length, which has to be known before the real path's spacing can be
    // worked out.
    const Platform::Path probe(Winding(), {.space = Platform::Path::Space::XZ, .spacing = 1.0f});
    return Platform::Path(Winding(),
                          {.space = Platform::Path::Space::XZ, .spacing = probe.Length() / 998.5f});
}

void BM_BuildRoadMesh(benchmark::State& state) {
    const Platform::Path path = LongPath();
    const MyGame::RoadInfoData look(nullptr, 5.0f, 0.15f);
    Platform::Mesh mesh;
    // An untimed first build fills the mesh, so the loop measures rebuilding into a used mesh.
    MyGame::MapRoad::BuildRoadMesh(path, look, 0.4f, false, mesh);
    for (auto _ : state) {
        MyGame::MapRoad::BuildRoadMesh(path, look, 0.4f, false, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["points"] = double(path.NumPoints());
}
BENCHMARK(BM_BuildRoadMesh);

void BM_PathQueriesAtDistance(benchmark::State& state) {
    const Platform::Path path = LongPath();
    float distance = 0.0f;
    // Slightly longer than a 999th of the road, so successive lookups drift through the sample
    // intervals by about 0.002 of one per step (999 / 997).
    const float step = path.Length() / 997.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(distance));
        benchmark::DoNotOptimize(path.GetDirectionAtDistance(distance));
        distance = distance + step > path.Length() ? 0.0f : distance + step;
    }
}
BENCHMARK(BM_PathQueriesAtDistance);

void BM_BuildPath(benchmark::State& state) {
    const std::vector<glm::vec3> points = Winding();
    const float spacing = LongPath().Length() / 999.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Platform::Path(points, {.space = Platform::Path::Space::XZ, .spacing = spacing}).NumPoints());
}
BENCHMARK(BM_BuildPath);

} // namespace

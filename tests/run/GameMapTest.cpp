/*
 * Checks that a level map builds its road and answers questions about points, directions and
 * rotations by distance along it. The fixture uses a road with a quarter turn, so start and end
 * have different axes and a mixed-up direction shows. Path, look and road have to be in place
 * before the map is used, since the mesh is expected to exist when a test begins. The confetti
 * test adds a pool and compares the spawned positions with those the road reports.
 */
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry/MapRoad.h"
#include "platform/base/Path.h"
#include "platform/world/Engine.h"
#include "run/GameMap.h"
#include "services/EntityGroup.h"
#include "services/PoolManager.h"
#include "support/ThrownMessage.h"

using MyGame::GameMap;
using MyGame::MapRoad;
using Platform::Path;

namespace {

// Checks the length of the difference and prints the actual vector, because the distance alone
// would not show which way it is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The sampled curve leaves and meets its end points within a hundredth of the axes.
constexpr float AxisTolerance = 0.02f;

// A road that runs along +z, turns a quarter to the right and runs along +x.
std::shared_ptr<const Path> QuarterTurn() {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 20}, {20, 0, 40}, {40, 0, 40}};
    return std::make_shared<const Path>(points, Path::Settings{.space = Path::Space::XZ, .spacing = 0.5f});
}

class GameMapTest : public ::testing::Test {
protected:
    GameMapTest() : path(QuarterTurn()) {
        // Stays open to the end of the constructor, so the road has its path and look, and the map
        // its road, before the scope closes.
        const Platform::Engine::BuildScope build(engine);
        Platform::GameObject& root = engine.CreateObject("Level");
        road = &engine.CreateObject("Road", &root.GetTransform()).AddComponent<MapRoad>();
        road->pathHolder = path;
        road->roadInfoData = std::make_shared<MyGame::RoadInfoData>(nullptr, 5.0f, 0.15f);
        map = &root.AddComponent<GameMap>();
        map->SetMapRoad(road);
    }

    Platform::Engine engine;
    // Shared with the road, so the tests compare the map's answers with the very path it was built
    // from.
    std::shared_ptr<const Path> path;
    MapRoad* road = nullptr;
    GameMap* map = nullptr;
};

TEST_F(GameMapTest, CreationBuildsTheRoadAlongThePath) {
    ASSERT_TRUE(road->mesh);
    EXPECT_EQ(road->mesh->vertices.size(), MapRoad::VertexCount(path->NumPoints()));
    EXPECT_FLOAT_EQ(map->TotalLength(), path->Length());
}

TEST_F(GameMapTest, DistancesOutsideTheRoadAreHeldAtItsEnds) {
    const glm::vec3 start = path->Points().front();
    const glm::vec3 end = path->Points().back();
    const float length = map->TotalLength();
    // Distances just outside the road and far outside it must give the same answer as the end
    // itself. The direction is held too: +z before the start and +x past the finish.
    const struct {
        float distance;
        glm::vec3 point, direction;
    } cases[] = {
        {-1.0f, start, {0, 0, 1}}, {-1e6f, start, {0, 0, 1}},       {0.0f, start, {0, 0, 1}},
        {length, end, {1, 0, 0}},  {length + 1.0f, end, {1, 0, 0}}, {1e6f, end, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(map->GetPointAtDistance(c.distance), c.point);
        ExpectNear(map->GetDirectionAtDistance(c.distance), c.direction, AxisTolerance);
    }
}

TEST_F(GameMapTest, TheTurnedRotationKeepsForwardAndLaysItsUpSideways) {
    // Turned 90 degrees about its forward axis, the orientation's up lies flat across the road and its
    // right points up, all along the turn.
    for (const float d : {0.0f, map->TotalLength() * 0.5f, map->TotalLength()}) {
        SCOPED_TRACE(d);
        const glm::quat rotation = map->GetRotationAtDistance(d);
        const glm::vec3 forward = map->GetDirectionAtDistance(d);
        ExpectNear(rotation * glm::vec3(0, 0, 1), forward, AxisTolerance);
        // The rotated x axis points straight up at each sampled distance, since the road is level.
        ExpectNear(rotation * glm::vec3(1, 0, 0), {0, 1, 0}, AxisTolerance);
        ExpectNear(rotation * glm::vec3(0, 1, 0), glm::cross(forward, glm::vec3(0, 1, 0)), AxisTolerance);
    }
    // The cross product above, worked out at the ends: forward +z with up +y gives -x at the
    // start, and forward +x with up +y gives +z at the finish.
    ExpectNear(map->GetRotationAtDistance(0.0f) * glm::vec3(0, 1, 0), {-1, 0, 0}, AxisTolerance);
    ExpectNear(map->GetRotationAtDistance(map->TotalLength()) * glm::vec3(0, 1, 0), {0, 0, 1}, AxisTolerance);
}

TEST_F(GameMapTest, ConfettiComesFromThePoolAtBothSidesOfTheFinish) {
    // Static because the pool group holds its address and the fixture's engine outlives this test
    // body.
    static const Platform::Prefab confetti("Confetti", [](Platform::Engine&, Platform::GameObject&) {});
    MyGame::PoolManager* pools = nullptr;
    {
        const Platform::Engine::BuildScope build(engine);
        pools = &engine.CreateObject("PoolManager").AddComponent<MyGame::PoolManager>();
        pools->SetEntityGroups({{"Confetti", &confetti, 4, {}}});
    }
    engine.Step(1.0f / 60.0f);

    map->ShowConfetti();
    const MyGame::PoolManager::Pool* pool = pools->FindPool("Confetti");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountUsedItems(), 2u);
    std::vector<glm::vec3> used;
    // The group holds four copies but only two are in use. The spares are inactive and would add
    // positions that mean nothing.
    for (Platform::GameObject* item : pool->Items())
        if (item->ActiveSelf())
            used.push_back(item->GetTransform().Position());
    ASSERT_EQ(used.size(), 2u);
    const auto expected = road->GetConfettiPositions();
    // 1.2 to either side of the last point, across a road that now runs along +x.
    ExpectNear(expected[0], path->Points().back() + glm::vec3(0, 0, 1.2f), AxisTolerance);
    ExpectNear(expected[1], path->Points().back() - glm::vec3(0, 0, 1.2f), AxisTolerance);
    // The pool may list the two copies in either order, so each expected position may match either
    // one. Exact equality is fair because both sides come from the road's own calculation.
    for (const glm::vec3& position : expected)
        EXPECT_TRUE(used[0] == position || used[1] == position);
}

TEST(GameMap, ALevelWithoutARoadSaysSo) {
    Platform::Engine engine;
    // The root gets a map but no road. Nothing is built until the prefab is instantiated, so the
    // error has to come from there.
    const Platform::Prefab broken(
        "Broken", [](Platform::Engine&, Platform::GameObject& root) { root.AddComponent<GameMap>(); });
    EXPECT_NE(Testing::ThrownMessage([&] { engine.Instantiate(broken); }).find("has no road"),
              std::string::npos);
}

} // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/NavigationGrid.h"
#include "platform/physics/ColliderShape.h"

using namespace Platform;

namespace {

using Floors = std::vector<NavigationGrid::FloorRect>;

// A wall standing across the floor at z, from x0 to x1.
ColliderShape Wall(float z, float x0, float x1) {
    ColliderShape shape;
    shape.kind = ColliderKind::Box;
    shape.center = {(x0 + x1) * 0.5f, 1.0f, z};
    shape.halfExtents = {(x1 - x0) * 0.5f, 1.0f, 0.25f};
    shape.axisX = {1.0f, 0.0f};
    shape.bounds = Bounds::FromCenter(shape.center, shape.halfExtents);
    return shape;
}

// The paths between a few points, as the grid finds them now.
std::vector<std::vector<glm::vec2>> Paths(NavigationGrid& grid) {
    const glm::vec2 ends[][2] = {
        {{0, -8}, {0, 8}}, {{-5, -2}, {5, 7}}, {{4, 9}, {-4, -9}}, {{-9, 0}, {9, 1}}};
    std::vector<std::vector<glm::vec2>> paths;
    for (const auto& end : ends) {
        std::vector<glm::vec2> corners;
        grid.FindPath(end[0], end[1], corners);
        paths.push_back(corners);
    }
    return paths;
}

// A grid of its own, built from nothing with these floors and walls, the walls switched so.
std::vector<std::vector<glm::vec2>> FreshPaths(const Floors& floors, float clearance,
                                               const std::vector<ColliderShape>& walls,
                                               const std::vector<bool>& on) {
    NavigationGrid grid;
    grid.Build(floors, 0.5f, clearance);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const int id = grid.AddObstacle(walls[i]);
        grid.SetObstacleActive(id, on[i]);
    }
    return Paths(grid);
}

} // namespace

// One grid cleared and built again, its walls going off and on again (as a race's arena and its start wall
// do race after race), and built from other floors or another clearance in between, finds every path a grid
// built afresh for each state finds.
TEST(NavigationGrid, AGridBuiltAgainThroughTheSameStatesFindsWhatAFreshOneFinds) {
    const Floors arena = {{{-10, -10}, {10, 10}}};
    const Floors wider = {{{-10, -10}, {10, 10}}, {{10, -2}, {14, 2}}};
    // Over the same cells as the arena, with a gap across it that the walls leave as they were.
    const Floors gapped = {{{-10, -10}, {10, 1}}, {{-10, 3}, {10, 10}}};
    const std::vector<ColliderShape> walls = {Wall(0.0f, -10.0f, 8.0f), Wall(5.0f, -3.0f, 10.0f)};
    struct Visit {
        const char* what;
        const Floors* floors;
        float clearance;
        std::vector<bool> on;
    };
    const Visit visits[] = {
        {"first, both walls", &arena, 0.3f, {true, true}},
        {"first, the first wall open", &arena, 0.3f, {false, true}},
        {"again, both walls", &arena, 0.3f, {true, true}},
        {"again, the first wall open", &arena, 0.3f, {false, true}},
        {"floors with a gap", &gapped, 0.3f, {false, true}},
        {"other floors", &wider, 0.3f, {true, true}},
        {"other floors, the second wall open", &wider, 0.3f, {true, false}},
        {"another clearance", &arena, 0.6f, {false, true}},
        {"the first once more, both walls open", &arena, 0.3f, {false, false}},
        {"the first once more, both walls", &arena, 0.3f, {true, true}},
    };
    NavigationGrid grid;
    unsigned version = grid.Version();
    for (const Visit& visit : visits) {
        grid.Clear();
        EXPECT_FALSE(grid.IsBuilt()) << visit.what;
        grid.Build(*visit.floors, 0.5f, visit.clearance);
        for (const ColliderShape& wall : walls)
            grid.AddObstacle(wall);
        // Searched with both walls first, as a race does before its start wall opens.
        Paths(grid);
        for (std::size_t i = 0; i < walls.size(); ++i)
            grid.SetObstacleActive(static_cast<int>(i), visit.on[i]);
        EXPECT_GT(grid.Version(), version) << visit.what;
        version = grid.Version();
        EXPECT_EQ(Paths(grid), FreshPaths(*visit.floors, visit.clearance, walls, visit.on)) << visit.what;
    }
}

// The road mesh's tests, in sections (each opens with a "// ---" line):
//   fixture          paths (straight, hill, ring), a build, closeness, stations
//   the mesh         counts, widths, the finish band, faces, texture, loops, confetti
//   generated roads  looks, material slots, rebuilds, the shared cache
//   allocation       a rebuild into a sized mesh

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry/MapRoad.h"
#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/world/Engine.h"
#include "support/AllocationCounter.h"

using MyGame::MapRoad;
using MyGame::RoadInfoData;
using Platform::Path;

// --- fixture

namespace {

// 100 units straight along +z in the ground plane, 101 points one unit apart. Its normal is +x, so
// the road's left edge (−normal) lies at x < 0.
Path Straight() {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 100}};
    return Path(points, {.space = Path::Space::XZ, .spacing = 1.0f});
}

// A curve that climbs and turns, for checks that must hold on any frame.
Path Hill(bool closed = false) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 2, 10}, {8, 5, 18}, {14, 3, 6}};
    return Path(points, {.closed = closed, .spacing = 0.5f});
}

// A flat closed loop through four points 10 units from the centre, for checks on the seam where
// the road meets its own start.
Path Ring() {
    const std::vector<glm::vec3> points{{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}};
    return Path(points, {.closed = true, .space = Path::Space::XZ, .spacing = 0.5f});
}

const RoadInfoData RoadLook(nullptr, 5.0f, 0.15f);

Platform::Mesh Build(const Path& path, float roadWidth = 0.4f, bool flatten = false) {
    Platform::Mesh mesh;
    MapRoad::BuildRoadMesh(path, RoadLook, roadWidth, flatten, mesh);
    return mesh;
}

// The tolerance bounds the length of the whole difference, not each coordinate by itself. The
// point is printed because the distance alone would not show which way it is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Gives 0 for a mesh without indices, so it tells something only together with the checks on the
// list sizes.
std::uint32_t LargestIndex(const Platform::Mesh& mesh) {
    std::uint32_t largest = 0;
    for (const auto& list : mesh.subMeshes)
        for (const std::uint32_t index : list)
            largest = std::max(largest, index);
    return largest;
}

// First vertex of road station j; the finish band holds vertices 0 to 15.
std::size_t Station(std::size_t j) {
    return MapRoad::FinishBandVertices + 8 * j;
}

} // namespace

// --- the mesh

TEST(MapRoad, CountsFollowThePathsPointsAndNoIndexLeavesTheMesh) {
    struct Case {
        const char* name;
        Path path;
    };
    const std::vector<glm::vec3> shortLine{{0, 0, 0}, {0, 0, 1}};
    const std::vector<Case> cases{
        {"two points", Path(shortLine, {.spacing = 5.0f})},
        {"straight", Straight()},
        {"hill", Hill()},
        {"closed hill", Hill(true)},
        {"ring", Ring()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.path.NumPoints();
        const Platform::Mesh mesh = Build(c.path);
        EXPECT_EQ(mesh.vertices.size(), 8 * n + 32);
        EXPECT_EQ(mesh.normals.size(), 8 * n + 32);
        EXPECT_EQ(mesh.uv.size(), 8 * n + 32);
        // Stops the test here if a list is missing, since the lines below index all four.
        ASSERT_EQ(mesh.SubMeshCount(), 4u);
        EXPECT_EQ(mesh.subMeshes[0].size(), 3 * 2 * (n + 1));
        EXPECT_EQ(mesh.subMeshes[1].size(), 3 * 2 * (n + 1));
        EXPECT_EQ(mesh.subMeshes[2].size(), 3 * 4 * (n + 1));
        EXPECT_EQ(mesh.subMeshes[3].size(), 24u);
        // The last station's top right corner is the largest index: nothing wraps, also on a loop.
        EXPECT_EQ(LargestIndex(mesh), 8 * n + 31);
        // The road's lists never reach into the finish band.
        for (std::size_t list = 0; list < 3; ++list)
            EXPECT_GE(*std::min_element(mesh.subMeshes[list].begin(), mesh.subMeshes[list].end()), 16u);
    }
}

// Station j sits on path point j - 1, so station 50 is at z 49. The ends differ on an open path:
// station 0 is an extra one before the start, and station n, which belongs to the last point at z
// 100, is pushed on to 101 together with station n + 1.
TEST(MapRoad, StraightRoadHasTheWidthThicknessAndExtensionsOfItsLook) {
    const Path path = Straight();
    const std::size_t n = path.NumPoints();
    const Platform::Mesh mesh = Build(path);
    const auto& v = mesh.vertices;
    // Station 0 starts 10 units before the path, stations N and N + 1 end one unit past it.
    const std::vector<std::pair<std::size_t, float>> stations{
        {0, -10.0f}, {1, 0.0f}, {50, 49.0f}, {n, 101.0f}, {n + 1, 101.0f}};
    for (const auto& [j, z] : stations) {
        SCOPED_TRACE(j);
        const std::size_t b = Station(j);
        // Corner order within a station: top left, top right, bottom left, bottom right.
        ExpectNear(v[b + 0], {-0.4f, 0.0f, z});
        ExpectNear(v[b + 1], {0.4f, 0.0f, z});
        ExpectNear(v[b + 2], {-0.4f, -0.15f, z});
        ExpectNear(v[b + 3], {0.4f, -0.15f, z});
        // The four corners come twice because a vertex carries one normal: the first copies point
        // up or down for the top and underside, the second copies point left or right for the
        // sides. Sharing them would blur the road's edges in the lighting.
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(v[b + 4 + k], v[b + k]);
        ExpectNear(mesh.normals[b + 0], {0, 1, 0});
        ExpectNear(mesh.normals[b + 3], {0, -1, 0});
        ExpectNear(mesh.normals[b + 6], {-1, 0, 0});
        ExpectNear(mesh.normals[b + 7], {1, 0, 0});
    }
    // The finish band: two units long around the last point, 0.02 beyond the road on every side.
    for (std::size_t k = 0; k < 2; ++k) {
        // The band is centred on the path's end at z 100. Its edge is at 0.4 + 0.02 = 0.42 and its
        // underside at -0.15 - 0.02 = -0.17, so its faces do not share a plane with the road's.
        const float z = k == 0 ? 99.0f : 101.0f;
        ExpectNear(v[8 * k + 0], {-0.42f, 0.02f, z});
        ExpectNear(v[8 * k + 1], {0.42f, 0.02f, z});
        ExpectNear(v[8 * k + 2], {-0.42f, -0.17f, z});
        ExpectNear(v[8 * k + 3], {0.42f, -0.17f, z});
    }
    // The bounds join both parts: the length comes from the road's extensions, while the lowest y
    // and the largest x come from the slightly bigger band.
    EXPECT_NEAR(mesh.GetBounds().min.z, -10.0f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().max.z, 101.0f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().min.y, -0.17f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().max.x, 0.42f, 1e-4f);
}

TEST(MapRoad, FinishBandIndicesAreTheFixedList) {
    // The band is two rings of eight vertices, 0 to 7 and 8 to 15, joined by top, left side, right
    // side and underside; it has no triangles across its ends.
    const std::vector<std::uint32_t> expected{0, 8,  1, 1,  8,  9, 4,  6,  14, 12, 4,  14,
                                              5, 15, 7, 13, 15, 5, 11, 10, 3,  3,  10, 2};
    const Platform::Mesh road = Build(Straight());
    EXPECT_EQ(road.subMeshes[3], expected);
    // The first station's top quad, underside and sides, as the maps give them from vertex 16.
    const std::vector<std::uint32_t> top(road.subMeshes[0].begin(), road.subMeshes[0].begin() + 6);
    const std::vector<std::uint32_t> under(road.subMeshes[1].begin(), road.subMeshes[1].begin() + 6);
    const std::vector<std::uint32_t> sides(road.subMeshes[2].begin(), road.subMeshes[2].begin() + 12);
    // The road uses the band's pattern shifted by 16: the band's 0, 8, 1 becomes 16, 24, 17 and
    // its 11, 10, 3 becomes 27, 26, 19. A change to the vertex order within a station has to be
    // carried into both.
    EXPECT_EQ(top, (std::vector<std::uint32_t>{16, 24, 17, 17, 24, 25}));
    EXPECT_EQ(under, (std::vector<std::uint32_t>{27, 26, 19, 19, 26, 18}));
    EXPECT_EQ(sides, (std::vector<std::uint32_t>{20, 22, 30, 28, 20, 30, 21, 31, 23, 29, 31, 21}));
}

// Every triangle with area turns its front (counter-clockwise) side the way its vertices' normals
// point: the top faces up, the underside down, the sides out, on any frame.
TEST(MapRoad, EveryFaceTurnsOutwards) {
    struct Case {
        const char* name;
        Path path;
        bool flatten;
    };
    const std::vector<Case> cases{{"straight", Straight(), false},
                                  {"hill", Hill(), false},
                                  {"flattened hill", Hill(), true},
                                  {"ring", Ring(), false},
                                  {"closed hill", Hill(true), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::Mesh mesh = Build(c.path, 0.4f, c.flatten);
        std::size_t faces = 0;
        for (const auto& list : mesh.subMeshes) {
            for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
                const glm::vec3 a = mesh.vertices[list[i]], b = mesh.vertices[list[i + 1]],
                                c2 = mesh.vertices[list[i + 2]];
                // The cross product points to the side from which a, b, c run counter-clockwise,
                // and its length is twice the triangle's area.
                const glm::vec3 face = glm::cross(b - a, c2 - a);
                // Triangles without area have no direction to test. An open road has them between
                // its last two stations, which lie on the same spot.
                if (glm::length(face) < 1e-6f)
                    continue;
                ++faces;
                // On a bend the two stations of a triangle have different normals, neither of them
                // exactly the face's own, so the check asks only for the same side.
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_GT(glm::dot(face, mesh.normals[list[i + k]]), 0.0f) << "triangle " << i / 3;
            }
        }
        // Keeps the skip above from hiding a collapsed mesh. A full one has 8 * (n + 1) + 8
        // triangles: for 101 points that is 824, of which the straight road loses 8 at its end,
        // well above the 606 asked for.
        EXPECT_GT(faces, c.path.NumPoints() * 6);
    }
}

TEST(MapRoad, TextureRunsAlongTheRoadAndTilesOncePerUnitLength) {
    const Path path = Straight();
    const std::size_t n = path.NumPoints();
    EXPECT_FLOAT_EQ(MapRoad::TextureTiling(path, RoadLook), 20.0f);
    const Platform::Mesh mesh = Build(path);
    const std::vector<std::pair<std::size_t, float>> stations{{0, -0.1f},     {1, 0.0f}, {51, 0.5f},
                                                              {n - 1, 0.99f}, {n, 1.1f}, {n + 1, 1.1f}};
    for (const auto& [j, v] : stations) {
        SCOPED_TRACE(j);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_FLOAT_EQ(mesh.uv[Station(j) + k].x, float(k % 2));
            EXPECT_NEAR(mesh.uv[Station(j) + k].y, v, 1e-5f);
        }
    }
    // The band's side strips take the slab thickness over the road's full width: 0.15 / 0.8.
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<glm::vec2> expected{{0, k}, {1, k}, {0, k},       {1, k},
                                              {1, k}, {0, k}, {0.8125f, k}, {0.1875f, k}};
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(glm::distance(mesh.uv[8 * k + i], expected[i]), 0.0f, 1e-6f) << 8 * k + i;
    }
}

TEST(MapRoad, NegativeWidthBuildsTheSameRoadAndZeroWidthFails) {
    const Path path = Hill();
    const Platform::Mesh positive = Build(path, 0.4f);
    const Platform::Mesh negative = Build(path, -0.4f);
    EXPECT_EQ(negative.vertices, positive.vertices);
    EXPECT_EQ(negative.normals, positive.normals);
    EXPECT_EQ(negative.subMeshes, positive.subMeshes);
    // Only the finish band's side strips take the width with its sign: G = 0.15 / (2 * -0.4).
    for (std::size_t i = 0; i < negative.uv.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 6 || i == 14)
            EXPECT_EQ(negative.uv[i], glm::vec2(1.1875f, float(i / 8)));
        else if (i == 7 || i == 15)
            EXPECT_EQ(negative.uv[i], glm::vec2(-0.1875f, float(i / 8)));
        else
            EXPECT_EQ(negative.uv[i], positive.uv[i]);
    }
    for (const float width : {0.0f, std::nanf("")}) {
        Platform::Mesh mesh;
        EXPECT_THROW(MapRoad::BuildRoadMesh(path, RoadLook, width, false, mesh), Platform::Error);
    }
}

TEST(MapRoad, FlattenedRoadStaysLevelAndKeepsItsWidthOnASlope) {
    const Path path = Hill();
    const Platform::Mesh banked = Build(path, 0.4f, false);
    const Platform::Mesh level = Build(path, 0.4f, true);
    // Set once a station of the unflattened road leans by more than about 8 degrees (a normal with
    // y below 0.99). Without such a station the level checks would pass on this path even if
    // flattening did nothing.
    bool tilted = false;
    for (std::size_t j = 0; j < path.NumPoints() + 2; ++j) {
        const std::size_t b = Station(j);
        ExpectNear(level.normals[b], {0, 1, 0});
        EXPECT_NEAR(level.vertices[b].y, level.vertices[b + 1].y, 1e-4f);
        // Levelling must turn the cross direction without shortening it: simply dropping its
        // height would leave a banked road narrower than 2 * 0.4.
        EXPECT_NEAR(glm::distance(level.vertices[b], level.vertices[b + 1]), 0.8f, 1e-4f);
        EXPECT_NEAR(glm::distance(banked.vertices[b], banked.vertices[b + 1]), 0.8f, 1e-4f);
        tilted = tilted || banked.normals[b].y < 0.99f;
    }
    EXPECT_TRUE(tilted) << "a climbing road following its path tilts back";
    // A flat path's own frame is already level, so flattening changes nothing there.
    EXPECT_EQ(Build(Straight(), 0.4f, true).vertices, Build(Straight(), 0.4f, false).vertices);
}

// A loop gets no extensions: stations 0, n and n + 1 coincide, where an open road would run 10
// units back and one unit on.
TEST(MapRoad, ClosedLoopEndsOnItsFirstStation) {
    const Path path = Ring();
    const std::size_t n = path.NumPoints();
    const Platform::Mesh mesh = Build(path);
    for (const std::size_t last : {n, n + 1})
        for (std::size_t k = 0; k < 8; ++k)
            ExpectNear(mesh.vertices[Station(last) + k], mesh.vertices[Station(0) + k]);
    // Ties the seam to the path itself; the comparison above would also hold if the three stations
    // were displaced together.
    ExpectNear(mesh.vertices[Station(0)], path.Points()[0] - 0.4f * path.Normals()[0]);
    // The seam's two ends share a place but not a texture coordinate, so they have to stay
    // separate vertices. Merged, the last stretch would run the whole texture backwards.
    EXPECT_FLOAT_EQ(mesh.uv[Station(0)].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.uv[Station(n)].y, 1.0f);
}

TEST(MapRoad, ConfettiStandsJustOutsideBothEdgesAtTheFinish) {
    // The offset is the width's size plus 0.8, so 0.4 gives 1.2 and 1.0 gives 1.8. A negative
    // width does not swap the sides: the first position stays on the left.
    const std::vector<std::pair<float, float>> widths{{0.4f, 1.2f}, {-0.4f, 1.2f}, {1.0f, 1.8f}};
    for (const auto& [width, offset] : widths) {
        SCOPED_TRACE(width);
        const auto straight = MapRoad::ConfettiPositions(Straight(), width, false);
        ExpectNear(straight[0], {-offset, 0, 100});
        ExpectNear(straight[1], {offset, 0, 100});
    }
    const Path hill = Hill();
    const auto onHill = MapRoad::ConfettiPositions(hill, 0.4f, false);
    const glm::vec3& end = hill.Points().back();
    // On a slope the same rule is checked without fixed coordinates: both positions are 1.2 from
    // the end point, which is their midpoint, and the line between them is square to the path's
    // direction.
    EXPECT_NEAR(glm::distance(onHill[0], end), 1.2f, 1e-4f);
    EXPECT_NEAR(glm::distance(onHill[1], end), 1.2f, 1e-4f);
    ExpectNear(0.5f * (onHill[0] + onHill[1]), end);
    EXPECT_NEAR(glm::dot(onHill[1] - onHill[0], hill.Tangents().back()), 0.0f, 1e-4f);
}

// --- generated roads

class GeneratedRoad : public ::testing::Test {
protected:
    GeneratedRoad() {
        road.pathHolder = std::make_shared<const Path>(Straight());
        road.roadMaterial = std::make_shared<Platform::Material>();
        road.startLineMaterial = std::make_shared<Platform::Material>();
    }

    // Makes a new look with a texture of its own on each call, so two looks are different objects
    // even with equal sizes.
    std::shared_ptr<RoadInfoData> Look(float unitLength, float thickness) {
        return std::make_shared<RoadInfoData>(std::make_shared<Platform::Texture>(4, 4), unitLength,
                                              thickness);
    }

    // The engine must be declared before the road: members are initialized in this order, and the
    // road's initializer already creates an object in the engine.
    Platform::Engine engine;
    MapRoad& road = engine.CreateObject("Road").AddComponent<MapRoad>();
};

TEST_F(GeneratedRoad, PicksALookOnceAndKeepsItForLaterBuilds) {
    road.roadInfoDatas = {Look(5.0f, 0.1f), Look(4.0f, 0.2f), Look(10.0f, 0.3f)};
    road.GenerateRoad();
    ASSERT_TRUE(road.roadInfoData);
    const auto chosen = road.roadInfoData;
    EXPECT_NE(std::find(road.roadInfoDatas.begin(), road.roadInfoDatas.end(), chosen),
              road.roadInfoDatas.end());
    EXPECT_FLOAT_EQ(road.thickness, chosen->Thickness());
    // The tiling follows the look that was picked: unit lengths 5, 4 and 10 give 20, 25 and 10
    // tiles.
    EXPECT_FLOAT_EQ(road.textureTiling, 100.0f / chosen->UnitLength());

    // The second call has to keep both the look and the mesh object, whose contents it rebuilds in
    // place.
    const Platform::Mesh* firstMesh = road.mesh.get();
    road.GenerateRoad();
    EXPECT_EQ(road.roadInfoData, chosen);
    EXPECT_EQ(road.mesh.get(), firstMesh);

    // Every look is reachable.
    std::vector<bool> seen(road.roadInfoDatas.size());
    // If the three looks are equally likely, 60 picks miss one of them with a chance of about 3 *
    // (2/3)^60, less than one in ten billion.
    for (int i = 0; i < 60; ++i) {
        // A look that is set is kept, so it has to be cleared to force a new pick.
        road.roadInfoData.reset();
        road.GenerateRoad();
        const auto at = std::find(road.roadInfoDatas.begin(), road.roadInfoDatas.end(), road.roadInfoData);
        seen[static_cast<std::size_t>(at - road.roadInfoDatas.begin())] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
}

TEST_F(GeneratedRoad, MaterialSlotsCarryTheLookAndItsTiling) {
    road.roadInfoData = Look(5.0f, 0.15f);
    road.GenerateRoad();
    const auto& slots = road.GetMaterials();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(road.roadMaterial->mainTexture, road.roadInfoData->RoadTexture());
    // Top, underside and sides are separate index lists but share one material, scaled once across
    // and 100 / 5 = 20 times along the road.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i], slots[0]);
        EXPECT_EQ(slots[i]->mainTexture, road.roadInfoData->RoadTexture());
        EXPECT_EQ(slots[i]->mainTextureScale, glm::vec2(1.0f, 20.0f));
    }
    // The fourth slot belongs to the finish band's list and takes its material as it is, untiled.
    EXPECT_EQ(slots[3], road.startLineMaterial);
    // The tiling belongs to this road: the shared material is not scaled for every road using it.
    EXPECT_EQ(road.roadMaterial->mainTextureScale, glm::vec2(1.0f));
    EXPECT_EQ(road.mesh->SubMeshCount(), 4u);
}

TEST_F(GeneratedRoad, BuildsWithoutAMaterialButNotWithoutALookOrAPath) {
    road.roadMaterial.reset();
    road.roadInfoData = Look(5.0f, 0.15f);
    road.GenerateRoad();
    EXPECT_TRUE(road.GetMaterials().empty());
    // The mesh and the tiling do not depend on the material: 101 points still give 8 * 101 + 32 =
    // 840 vertices.
    EXPECT_EQ(road.mesh->vertices.size(), MapRoad::VertexCount(101));
    EXPECT_FLOAT_EQ(road.textureTiling, 20.0f);

    MapRoad& noLook = engine.CreateObject("NoLook").AddComponent<MapRoad>();
    // The path is set so that only the look is missing; the road without a path below gets a look
    // for the same reason.
    noLook.pathHolder = road.pathHolder;
    EXPECT_THROW(noLook.GenerateRoad(), Platform::Error);
    // A list that holds only an empty entry counts as having no look.
    noLook.roadInfoDatas = {nullptr};
    EXPECT_THROW(noLook.GenerateRoad(), Platform::Error);

    MapRoad& noPath = engine.CreateObject("NoPath").AddComponent<MapRoad>();
    noPath.roadInfoData = road.roadInfoData;
    EXPECT_THROW(noPath.GenerateRoad(), Platform::Error);
    EXPECT_THROW(noPath.GetConfettiPositions(), Platform::Error);
}

// A level's road is the same on every visit: a road of the same path, look and width gets a mesh of its
// own with what a build gives, and roads of another look, width or flattening build theirs, leaving
// the others' meshes as they were.
TEST_F(GeneratedRoad, ARoadBuiltAgainHasTheSameMeshOfItsOwn) {
    road.roadInfoData = Look(5.0f, 0.15f);
    road.GenerateRoad();
    // Copies share the path and look objects and keep the default width and flattening, which the
    // fixture's road keeps too.
    const auto sameRoad = [&](const char* name) -> MapRoad& {
        MapRoad& copy = engine.CreateObject(name).AddComponent<MapRoad>();
        copy.pathHolder = road.pathHolder;
        copy.roadInfoData = road.roadInfoData;
        return copy;
    };
    // Compares with a new build from the road's current fields, so a mesh left over from other
    // settings, or overwritten by another road, shows up.
    const auto expectBuilt = [](const MapRoad& built, const std::string& what) {
        Platform::Mesh fresh;
        MapRoad::BuildRoadMesh(*built.pathHolder, *built.roadInfoData, built.roadWidth, built.flattenSurface,
                               fresh);
        EXPECT_EQ(built.mesh->vertices, fresh.vertices) << what;
        EXPECT_EQ(built.mesh->normals, fresh.normals) << what;
        EXPECT_EQ(built.mesh->uv, fresh.uv) << what;
        EXPECT_EQ(built.mesh->subMeshes, fresh.subMeshes) << what;
        EXPECT_EQ(built.mesh->GetBounds().min, fresh.GetBounds().min) << what;
        EXPECT_EQ(built.mesh->GetBounds().max, fresh.GetBounds().max) << what;
    };
    MapRoad& again = sameRoad("Again");
    again.GenerateRoad();
    EXPECT_NE(again.mesh, road.mesh);
    EXPECT_EQ(again.meshHolder->GetComponent<Platform::MeshFilter>()->GetMesh(), again.mesh);
    EXPECT_FLOAT_EQ(again.thickness, 0.15f);
    expectBuilt(again, "the same road");

    // Each entry changes one input of the mesh, so a failure names the input that was ignored.
    const std::pair<const char*, std::function<void(MapRoad&)>> changes[] = {
        {"look", [&](MapRoad& r) { r.roadInfoData = Look(5.0f, 0.3f); }},
        {"width", [](MapRoad& r) { r.roadWidth = 0.6f; }},
        {"flattening", [](MapRoad& r) { r.flattenSurface = true; }},
    };
    for (const auto& [what, change] : changes) {
        MapRoad& other = sameRoad("Other");
        change(other);
        other.GenerateRoad();
        expectBuilt(other, what);
        expectBuilt(again, std::string("the first, after another ") + what);
        // And the same road once more after it.
        MapRoad& later = sameRoad("Later");
        later.GenerateRoad();
        expectBuilt(later, std::string("the same road after another ") + what);
    }
}

// Roads given one cache draw one mesh per key between them; a road that later builds without the cache
// makes a mesh of its own and leaves the shared one as it was.
TEST_F(GeneratedRoad, RoadsOfOneCacheShareTheirMeshAndNoneChangesIt) {
    const auto cache = std::make_shared<MyGame::RoadMeshCache>();
    road.roadInfoData = Look(5.0f, 0.15f);
    road.meshCache = cache;
    road.GenerateRoad();
    MapRoad& copy = engine.CreateObject("Copy").AddComponent<MapRoad>();
    copy.pathHolder = road.pathHolder;
    // Unit length 8 instead of 5 changes only the tiling, 12.5 instead of 20, and that is kept
    // outside the mesh. With the same thickness, path and width the key stays the same.
    copy.roadInfoData = Look(8.0f, 0.15f);
    copy.meshCache = cache;
    copy.GenerateRoad();
    EXPECT_EQ(copy.mesh, road.mesh);
    EXPECT_EQ(copy.meshHolder->GetComponent<Platform::MeshFilter>()->GetMesh(), road.mesh);
    EXPECT_EQ(cache->Count(), 1u);

    // A copy, not a reference: it has to hold the old vertices when the shared mesh is compared
    // with them later.
    const std::vector<glm::vec3> shared = road.mesh->vertices;
    const std::uint64_t version = road.mesh->Version();
    // At this point the road still holds the shared mesh. Rebuilding that in place, as a road does
    // with its own mesh, would give the first road a thickness of 0.3 as well.
    copy.meshCache.reset();
    copy.roadInfoData = Look(8.0f, 0.3f);
    copy.GenerateRoad();
    EXPECT_NE(copy.mesh, road.mesh);
    EXPECT_EQ(copy.meshHolder->GetComponent<Platform::MeshFilter>()->GetMesh(), copy.mesh);
    EXPECT_FLOAT_EQ(copy.thickness, 0.3f);
    EXPECT_EQ(road.mesh->vertices, shared);
    EXPECT_EQ(road.mesh->Version(), version);
    const Platform::Mesh* own = copy.mesh.get();
    copy.GenerateRoad();
    EXPECT_EQ(copy.mesh.get(), own) << "its own mesh is rebuilt in place";
}

// --- allocation

TEST(MapRoad, RebuildIntoASizedMeshAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    const Path path = Hill();
    Platform::Mesh mesh;
    MapRoad::BuildRoadMesh(path, RoadLook, 0.4f, false, mesh);
    Testing::AllocationCounter counter;
    counter.Start();
    MapRoad::BuildRoadMesh(path, RoadLook, 0.4f, true, mesh);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

// Only the renderer reads the road's mesh: generated while nobody draws, the road builds none, yet fails
// on a width that gives no road as a build would; once frames are drawn, the mesh is the one a build
// gives before the first of them.
TEST_F(GeneratedRoad, ARoadGeneratedWhileNobodyDrawsBuildsItsMeshAtTheFirstDrawnFrame) {
    engine.SetPresenting(false);
    road.roadInfoData = Look(5.0f, 0.15f);
    road.GenerateRoad();
    EXPECT_FALSE(road.mesh);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(road.mesh);

    MapRoad& noWidth = engine.CreateObject("No width").AddComponent<MapRoad>();
    noWidth.pathHolder = road.pathHolder;
    noWidth.roadInfoData = road.roadInfoData;
    noWidth.roadWidth = 0.0f;
    EXPECT_THROW(noWidth.GenerateRoad(), Platform::Error);
    engine.Destroy(noWidth.GetGameObject());

    engine.SetPresenting(true);
    engine.Step(1.0f / 60);
    ASSERT_TRUE(road.mesh);
    EXPECT_EQ(road.meshHolder->GetComponent<Platform::MeshFilter>()->GetMesh(), road.mesh);
    Platform::Mesh fresh;
    MapRoad::BuildRoadMesh(*road.pathHolder, *road.roadInfoData, road.roadWidth, road.flattenSurface, fresh);
    EXPECT_EQ(road.mesh->vertices, fresh.vertices);
    EXPECT_EQ(road.mesh->subMeshes, fresh.subMeshes);
}

/*
 * Checks when the road mesh cache hands back a mesh it already holds and when it builds another. A
 * request carries a path, a look, a width and a flatten flag, and a returned mesh is judged
 * against one built directly by MapRoad::BuildRoadMesh from the same inputs. Within one path,
 * thickness, signed width and flattening tell meshes apart; a request for a different path object
 * empties the cache of the earlier path's meshes.
 */
#include "geometry/RoadMeshCache.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/MapRoad.h"
#include "geometry/RoadInfoData.h"
#include "platform/base/Error.h"

using MyGame::MapRoad;
using MyGame::RoadInfoData;
using MyGame::RoadMeshCache;
using Platform::Path;

namespace {

std::shared_ptr<const Path> Line(float length) {
    // The road runs straight along +z. Two calls with the same length give separate Path objects
    // over the same points, which the twin path test relies on.
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, length}};
    return std::make_shared<const Path>(points, Path::Settings{.space = Path::Space::XZ, .spacing = 1.0f});
}

// Two looks of the same thickness draw the same road; the third is deeper.
const RoadInfoData Thin(nullptr, 5.0f, 0.15f);
const RoadInfoData ThinOther(nullptr, 9.0f, 0.15f);
const RoadInfoData Thick(nullptr, 5.0f, 0.3f);

void ExpectBuiltAs(const Platform::Mesh& mesh, const Path& path, const RoadInfoData& look, float width,
                   bool flatten, const std::string& what) {
    // The comparison is exact, with no tolerance, so building the same road twice has to give
    // bit-for-bit equal coordinates.
    Platform::Mesh fresh;
    MapRoad::BuildRoadMesh(path, look, width, flatten, fresh);
    EXPECT_EQ(mesh.vertices, fresh.vertices) << what;
    EXPECT_EQ(mesh.normals, fresh.normals) << what;
    EXPECT_EQ(mesh.uv, fresh.uv) << what;
    EXPECT_EQ(mesh.subMeshes, fresh.subMeshes) << what;
    EXPECT_EQ(mesh.GetBounds().min, fresh.GetBounds().min) << what;
    EXPECT_EQ(mesh.GetBounds().max, fresh.GetBounds().max) << what;
}

TEST(RoadMeshCache, TheSameRoadIsBuiltOnceAndEveryKeyGetsItsOwnMesh) {
    RoadMeshCache cache;
    const auto path = Line(50.0f);
    const auto first = cache.Road(path, Thin, 0.4f, false);
    ASSERT_NE(first, nullptr);
    ExpectBuiltAs(*first, *path, Thin, 0.4f, false, "the first build");
    // Comparing shared pointers compares addresses: this asks for the very same mesh, not an equal
    // copy.
    EXPECT_EQ(cache.Road(path, Thin, 0.4f, false), first);
    EXPECT_EQ(cache.Road(path, ThinOther, 0.4f, false), first) << "a look of the same thickness";

    // A row differs from the first request (Thin, 0.4, false) in one input only, so a mesh shared
    // by mistake points at the input that was left out of the key.
    const struct {
        const char* what;
        const RoadInfoData& look;
        float width;
        bool flatten;
    } others[] = {{"thickness", Thick, 0.4f, false},
                  {"width", Thin, 0.6f, false},
                  {"width's sign", Thin, -0.4f, false},
                  {"flattening", Thin, 0.4f, true}};
    // Holding the earlier meshes keeps their addresses in use, so a new mesh cannot pass as
    // different, or fail as equal, through reused memory.
    std::vector<std::shared_ptr<Platform::Mesh>> built{first};
    for (const auto& other : others) {
        const auto mesh = cache.Road(path, other.look, other.width, other.flatten);
        for (const auto& earlier : built)
            EXPECT_NE(mesh, earlier) << other.what;
        ExpectBuiltAs(*mesh, *path, other.look, other.width, other.flatten, other.what);
        EXPECT_EQ(cache.Road(path, other.look, other.width, other.flatten), mesh) << other.what;
        built.push_back(mesh);
    }
    // The first mesh and the four others make five; the repeated requests add nothing.
    EXPECT_EQ(cache.Count(), built.size());
    ExpectBuiltAs(*first, *path, Thin, 0.4f, false, "the first, after the others");
}

// A mesh is never handed out for another path, even one that lies the same way: the cache then holds
// the new path's meshes only.
TEST(RoadMeshCache, AnotherPathBuildsItsOwnAndLetsTheEarlierMeshesGo) {
    RoadMeshCache cache;
    const auto path = Line(50.0f);
    const auto twin = Line(50.0f);
    // A weak pointer leaves the cache as the mesh's only owner once this statement ends, so expiry
    // below shows that the cache has let go.
    const std::weak_ptr<Platform::Mesh> first = cache.Road(path, Thin, 0.4f, false);
    static_cast<void>(cache.Road(path, Thick, 0.4f, false));
    EXPECT_EQ(cache.Count(), 2u);

    const auto onTwin = cache.Road(twin, Thin, 0.4f, false);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(first.expired());
    ExpectBuiltAs(*onTwin, *twin, Thin, 0.4f, false, "the twin path");

    const auto longer = Line(80.0f);
    const auto onLonger = cache.Road(longer, Thin, 0.4f, false);
    EXPECT_NE(onLonger, onTwin);
    EXPECT_EQ(onLonger->vertices.size(), MapRoad::VertexCount(longer->NumPoints()));
    // The move to the twin already dropped this path's mesh, so coming back means building it
    // again.
    const auto back = cache.Road(path, Thin, 0.4f, false);
    EXPECT_NE(back, onLonger);
    ExpectBuiltAs(*back, *path, Thin, 0.4f, false, "the first path again");
}

TEST(RoadMeshCache, ARoadThatCannotBeBuiltIsRefusedAndNothingIsKept) {
    RoadMeshCache cache;
    const auto path = Line(10.0f);
    // Only a zero width is refused here; the negative width in the first test is a valid key of
    // its own.
    EXPECT_THROW(cache.Road(path, Thin, 0.0f, false), Platform::Error);
    EXPECT_THROW(cache.Road(nullptr, Thin, 0.4f, false), Platform::Error);
    EXPECT_EQ(cache.Count(), 0u);
}

} // namespace

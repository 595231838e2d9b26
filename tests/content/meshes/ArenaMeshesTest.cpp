#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "content/meshes/ArenaMeshes.h"
#include "content/templates/ArenaPieces.h"

using namespace MyGame;

namespace {

struct Builder {
    const char* name;
    std::function<std::shared_ptr<Platform::Mesh>()> build;
    std::size_t subMeshes;
};

const glm::vec2 Half = ArenaPieces::FloorHalfSize;
constexpr float Corner = ArenaPieces::CornerRadius, Gate = ArenaPieces::GateHalfWidth;

} // namespace

// Every piece is a mesh the renderer takes: arrays of one length, indices in range and in whole
// triangles, unit normals, and triangles wound toward the side their normals face.
TEST(ArenaMeshesTest, EveryPieceBuildsValidGeometry) {
    const Builder builders[] = {
        {"Floor", [] { return ArenaMeshes::Floor(Half, Corner, ArenaPieces::StartRadius); }, 2},
        {"Wall", [] { return ArenaMeshes::Wall(Half, Corner, Gate); }, 1},
        {"ClosedWall", [] { return ArenaMeshes::Wall(Half, Corner, 0.0f); }, 1},
        {"FlagsAndBanner", [] { return ArenaMeshes::FlagsAndBanner(Half, Corner, Gate); }, 2},
        {"Ground", [] { return ArenaMeshes::Ground(100.0f, -0.35f); }, 1},
        {"StartWall", [] { return ArenaMeshes::StartWall(ArenaPieces::StartWallSize); }, 1},
        {"StartTile", [] { return ArenaMeshes::StartTile(ArenaPieces::StartTileSize); }, 1},
        {"Ramp", [] { return ArenaMeshes::Ramp(8.0f, 3.0f, 0.8f); }, 3},
        {"SignBoard", [] { return ArenaMeshes::SignBoard(8.0f, 5.4f); }, 1},
        {"GuideArrow", [] { return ArenaMeshes::GuideArrow(); }, 1},
        {"SpeedStar", [] { return ArenaMeshes::SpeedStar(); }, 2},
        {"SpeedDiamond", [] { return ArenaMeshes::SpeedDiamond(); }, 2},
        {"PlayerRing", [] { return ArenaMeshes::PlayerRing(); }, 1},
        {"SpeedLines", [] { return ArenaMeshes::SpeedLines(); }, 1},
    };
    for (const Builder& builder : builders) {
        SCOPED_TRACE(builder.name);
        const std::shared_ptr<Platform::Mesh> mesh = builder.build();
        ASSERT_TRUE(mesh);
        const std::size_t count = mesh->vertices.size();
        ASSERT_GT(count, 0u);
        ASSERT_EQ(mesh->normals.size(), count);
        ASSERT_EQ(mesh->uv.size(), count);
        ASSERT_TRUE(mesh->colors.empty() || mesh->colors.size() == count);
        ASSERT_EQ(mesh->SubMeshCount(), builder.subMeshes);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(std::isfinite(mesh->vertices[i].x + mesh->vertices[i].y + mesh->vertices[i].z)) << i;
            ASSERT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f) << i;
        }
        int wrongWay = 0;
        for (const std::vector<std::uint32_t>& indices : mesh->subMeshes) {
            ASSERT_FALSE(indices.empty());
            ASSERT_EQ(indices.size() % 3, 0u);
            for (std::size_t t = 0; t < indices.size(); t += 3) {
                const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
                ASSERT_LT(std::max({a, b, c}), count);
                const glm::vec3 face =
                    glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
                if (glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) < 0.0f)
                    ++wrongWay;
            }
        }
        EXPECT_EQ(wrongWay, 0);
        const Platform::Bounds& bounds = mesh->GetBounds();
        EXPECT_GT(glm::length(bounds.Size()), 0.1f);
    }
}

// The arena holds every place an item can spring up, with room to spare before the wall, and its gate
// is as wide as the track.
TEST(ArenaMeshesTest, TheWallLeavesRoomForEveryItemAndOpensOnTheTrack) {
    const std::vector<ArenaMeshes::OutlinePoint> wall = ArenaMeshes::Outline(Half, Corner, Gate);
    ASSERT_GE(wall.size(), 2u);
    EXPECT_NEAR(wall.front().position.x, Gate, 1e-5f);
    EXPECT_NEAR(wall.back().position.x, -Gate, 1e-5f);
    EXPECT_NEAR(wall.front().position.y, Half.y, 1e-5f);
    EXPECT_NEAR(wall.back().position.y, Half.y, 1e-5f);
    EXPECT_GE(2.0f * Gate, ArenaPieces::TrackWidth);
    for (std::size_t i = 1; i < wall.size(); ++i)
        EXPECT_LE(glm::length(wall[i].position - wall[i - 1].position), 1.0f + 1e-4f);

    for (const glm::vec2& corner :
         {glm::vec2(15, 12), glm::vec2(-15, 12), glm::vec2(15, -12), glm::vec2(-15, -12)}) {
        float nearest = std::numeric_limits<float>::max();
        for (const ArenaMeshes::OutlinePoint& point : wall) {
            nearest = std::min(nearest, glm::length(point.position - corner));
            // Inside or on it: the corner lies nowhere beyond the rim.
            EXPECT_LE(glm::dot(corner - point.position, point.normal), 1e-4f);
        }
        // The rim is the blocking wall's inner face, so the items' range reaches it in the corners.
        EXPECT_LT(nearest, 1e-3f);
    }
}

TEST(ArenaMeshesTest, TheRampRisesAlongTheTrackFromItsFoot) {
    const std::shared_ptr<Platform::Mesh> ramp = ArenaMeshes::Ramp(8.0f, 3.0f, 0.8f);
    const std::vector<std::uint32_t>& slope = ramp->subMeshes[0];
    float lowZ = 1e9f, highZ = -1e9f;
    for (const std::uint32_t i : slope) {
        const glm::vec3 p = ramp->vertices[i];
        EXPECT_NEAR(p.y, 0.8f * p.z / 3.0f, 1e-4f); // every slope point on the incline
        lowZ = std::min(lowZ, p.z);
        highZ = std::max(highZ, p.z);
    }
    EXPECT_FLOAT_EQ(lowZ, 0.0f);
    EXPECT_FLOAT_EQ(highZ, 3.0f);
    // Its shade lies on the ground just past the lip, darkest there and gone at its far edge.
    for (const std::uint32_t i : ramp->subMeshes[2]) {
        const glm::vec3 p = ramp->vertices[i];
        EXPECT_NEAR(p.y, 0.0f, 0.02f);
        EXPECT_GE(p.z, 3.0f);
        EXPECT_LE(p.z, 3.0f + ArenaMeshes::RampShadeLength);
        EXPECT_FLOAT_EQ(ramp->colors[i].a, p.z == 3.0f ? ArenaMeshes::RampShadeOpacity : 0.0f);
    }
}

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "content/scenes/WorldDressing.h"
#include "content/templates/LevelTemplates.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"

namespace {

using MyGame::LevelTemplates;
using MyGame::WorldDressing;

Platform::Path LevelPath(const LevelTemplates::Shape& shape) {
    const std::vector<glm::vec3> points = LevelTemplates::ControlPoints(shape);
    return Platform::Path(points, {.space = Platform::Path::Space::XZ, .spacing = 0.5f});
}

// Horizontal distance from a point to the path's polyline.
float DistanceToRoad(const Platform::Path& path, glm::vec3 point) {
    const glm::vec2 p(point.x, point.z);
    float nearest = std::numeric_limits<float>::max();
    const auto& samples = path.Points();
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const glm::vec2 a(samples[i].x, samples[i].z), b(samples[i + 1].x, samples[i + 1].z);
        const float t =
            std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-9f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(p, a + t * (b - a)));
    }
    return nearest;
}

TEST(WorldDressingTest, PropsLineTheWholeRoadAndNeverStandOnIt) {
    for (const std::size_t level : {0u, 2u}) {
        const Platform::Path path = LevelPath(LevelTemplates::Shapes()[level]);
        Platform::Random random(7);
        const float halfWidth = 0.4f;
        const auto chunks = WorldDressing::BuildProps(path, halfWidth, random);
        ASSERT_GE(chunks.size(), static_cast<std::size_t>(path.Length() / WorldDressing::kChunkLength) - 1);
        for (const auto& mesh : chunks) {
            ASSERT_EQ(mesh->SubMeshCount(), 1u);
            ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
            for (const glm::vec3& vertex : mesh->vertices) {
                // The path points sit half a unit apart, so the check against them may miss by a little.
                ASSERT_GE(DistanceToRoad(path, vertex), halfWidth + WorldDressing::kRoadMargin - 0.05f)
                    << "level " << level + 1 << " vertex " << vertex.x << "," << vertex.z;
                ASSERT_GE(vertex.y, -WorldDressing::kGroundDepth - 0.3f);
            }
        }
        for (const auto& mesh : chunks)
            EXPECT_GT(mesh->vertices.size(), 100u) << "a stretch of road with hardly any props";
    }
}

TEST(WorldDressingTest, SameSeedLaysOutTheSameProps) {
    const Platform::Path path = LevelPath(LevelTemplates::Shapes()[1]);
    Platform::Random first(3), second(3), other(4);
    const auto a = WorldDressing::BuildProps(path, 0.4f, first);
    const auto b = WorldDressing::BuildProps(path, 0.4f, second);
    const auto c = WorldDressing::BuildProps(path, 0.4f, other);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i]->vertices, b[i]->vertices);
    EXPECT_NE(a.front()->vertices, c.front()->vertices);
}

TEST(WorldDressingTest, GroundLiesUnderTheRoadAndReachesWellBeyondIt) {
    const Platform::Path path = LevelPath(LevelTemplates::Shapes()[3]);
    const auto ground = WorldDressing::BuildGround(path);
    const Platform::Bounds& bounds = ground->GetBounds();
    EXPECT_FLOAT_EQ(bounds.max.y, -WorldDressing::kGroundDepth);
    for (const glm::vec3& point : path.Points()) {
        ASSERT_LT(bounds.min.x, point.x - 100.0f);
        ASSERT_GT(bounds.max.x, point.x + 100.0f);
        ASSERT_LT(bounds.min.z, point.z - 100.0f);
        ASSERT_GT(bounds.max.z, point.z + 100.0f);
    }
}

} // namespace

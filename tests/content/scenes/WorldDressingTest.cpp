/*
 * Tests that the props, ground and sky made for a level fit its road and its look. The layout
 * tests turn a level's shape into a sampled path without running a game, build meshes from it with
 * a seeded random source and measure their vertices against the path. The last test first boots
 * the game from a written save and compares the live scene with the look table, then returns to
 * bare meshes to see what a look's prop weights and tint do.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "content/scenes/WorldDressing.h"
#include "content/templates/LevelTemplates.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/GameObject.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "support/GameRig.h"

namespace {

using MyGame::LevelTemplates;
using MyGame::WorldDressing;

// The path lies in the XZ plane, which is what lets DistanceToRoad leave out the height.
Platform::Path LevelPath(const LevelTemplates::Shape& shape) {
    const std::vector<glm::vec3> points = LevelTemplates::ControlPoints(shape);
    return Platform::Path(points, {.space = Platform::Path::Space::XZ, .spacing = 0.5f});
}

// Horizontal distance from a point to the path's polyline.
float DistanceToRoad(const Platform::Path& path, glm::vec3 point) {
    const glm::vec2 p(point.x, point.z);
    // With fewer than two samples there is no segment to measure and this huge value is returned
    // as it is.
    float nearest = std::numeric_limits<float>::max();
    const auto& samples = path.Points();
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const glm::vec2 a(samples[i].x, samples[i].z), b(samples[i + 1].x, samples[i + 1].z);
        // Projects p onto the segment and clamps to its ends. With a = (0,0), b = (0.5,0) and p =
        // (0.25,2), t is 0.125 / 0.25 = 0.5 and the distance 2; for p = (1,0), t would be 2 and is
        // cut to 1, so b is the nearest point. The 1e-9 avoids dividing by zero when two samples
        // coincide.
        const float t =
            std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-9f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(p, a + t * (b - a)));
    }
    return nearest;
}

TEST(WorldDressingTest, PropsLineTheWholeRoadAndNeverStandOnIt) {
    // Indexes into Shapes(), counted from zero; the failure message adds one to give the level
    // number.
    for (const std::size_t level : {0u, 2u}) {
        const Platform::Path path = LevelPath(LevelTemplates::Shapes()[level]);
        Platform::Random random(7);
        const float halfWidth = 0.4f;
        const auto chunks = WorldDressing::BuildProps(path, halfWidth, random);
        // The quotient is cut to a whole number before one is taken off, so a road of 7.9 chunk
        // lengths needs at least 6 meshes. The road must be at least one chunk long, as the
        // unsigned subtraction would wrap below zero.
        ASSERT_GE(chunks.size(), static_cast<std::size_t>(path.Length() / WorldDressing::ChunkLength) - 1);
        for (const auto& mesh : chunks) {
            ASSERT_EQ(mesh->SubMeshCount(), 1u);
            ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
            for (const glm::vec3& vertex : mesh->vertices) {
                // The path points sit half a unit apart, so the check against them may miss by a little.
                ASSERT_GE(DistanceToRoad(path, vertex), halfWidth + WorldDressing::RoadMargin - 0.05f)
                    << "level " << level + 1 << " vertex " << vertex.x << "," << vertex.z;
                // Props may reach up to 0.3 below the ground's level, so their feet can be sunk
                // in.
                ASSERT_GE(vertex.y, -WorldDressing::GroundDepth - 0.3f);
            }
        }
        for (const auto& mesh : chunks)
            EXPECT_GT(mesh->vertices.size(), 100u) << "a stretch of road with hardly any props";
    }
}

TEST(WorldDressingTest, SameSeedLaysOutTheSameProps) {
    const Platform::Path path = LevelPath(LevelTemplates::Shapes()[1]);
    // Drawing numbers advances a generator, so the two equal seeds need a generator each; one
    // shared by both builds would give the second a different sequence.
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
    EXPECT_FLOAT_EQ(bounds.max.y, -WorldDressing::GroundDepth);
    // The margin is checked from the samples along the whole road, since a bend may reach further
    // out than either end.
    for (const glm::vec3& point : path.Points()) {
        ASSERT_LT(bounds.min.x, point.x - 100.0f);
        ASSERT_GT(bounds.max.x, point.x + 100.0f);
        ASSERT_LT(bounds.min.z, point.z - 100.0f);
        ASSERT_GT(bounds.max.z, point.z + 100.0f);
    }
}

// A level is dressed in its own look: the sky and fog, the ground's tint and only the props the look
// asks for (a look of rocks alone lays no trees, no flags).
TEST(WorldDressingTest, EachLevelIsDressedInItsLook) {
    for (const int level : {1, 8, 12}) {
        SCOPED_TRACE(level);
        Testing::GameRig rig;
        rig.WriteSave(fmt::format(R"({{"MapLevel":{},"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                                  R"("CharacterLevel":8,"SelectedCharacter":1,"Money":0}})",
                                  level));
        rig.BootIntoMain();
        rig.StepFrames(2);
        // Levels count from 1 and shapes from 0; the shape holds only an index into the look
        // table, so level 8 reads Shapes()[7].look.
        const MyGame::LevelLook& look = LevelTemplates::Looks().at(LevelTemplates::Shapes()[level - 1].look);
        const MyGame::GameMap& map = *MyGame::MapManager::Instance().CurrentMap();
        EXPECT_EQ(map.Look().name, look.name);
        std::vector<Platform::Environment*> air;
        rig.Engine().FindObjectsOfType(air);
        // There must be a single environment, or the checks on air[0] could read one that is not
        // the level's.
        ASSERT_EQ(air.size(), 1u);
        EXPECT_EQ(air[0]->skyTop, look.skyTop);
        EXPECT_EQ(air[0]->skyHorizon, look.skyHorizon);
        EXPECT_EQ(air[0]->fogEnd, look.fogEnd);
        const Platform::Transform* ground = map.GetTransform().Find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->GetGameObject().GetComponent<Platform::MeshRenderer>()->Materials().at(0)->color,
                  glm::vec4(look.ground, 1.0f));
    }
    const Platform::Path path = LevelPath(LevelTemplates::Shapes()[1]);
    Platform::Random random(3);
    MyGame::LevelLook rocks;
    // Only the third weight is set, so one sort of prop is left to choose from.
    rocks.props = {0, 0, 1, 0};
    rocks.propTint = {0.5f, 0.5f, 0.5f};
    // Seeded like the generator above, so that the look is the only input in which the two builds
    // differ.
    Platform::Random plain(3);
    const auto rocky = WorldDressing::BuildProps(path, 0.4f, random, rocks);
    const auto mixed = WorldDressing::BuildProps(path, 0.4f, plain);
    ASSERT_FALSE(rocky.empty());
    std::size_t rockyVertices = 0, mixedVertices = 0;
    for (const auto& mesh : rocky) {
        rockyVertices += mesh->vertices.size();
        // The limit fits a tint that multiplies: a channel of 1.0 becomes 0.5, and nothing darker
        // can pass it.
        for (const glm::vec4& colour : mesh->colors)
            EXPECT_LE(std::max({colour.r, colour.g, colour.b}), 0.5f) << "a rock, tinted";
    }
    for (const auto& mesh : mixed)
        mixedVertices += mesh->vertices.size();
    EXPECT_LT(rockyVertices, mixedVertices) << "rocks alone are the lightest props";
}

} // namespace

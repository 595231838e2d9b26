/*
 * Builds simple solid meshes and checks their extents, their arrays and the way their triangles
 * face. Each case carries a name, a maker and the extents expected of it; one parameterised test
 * calls the maker and runs the same checks on the mesh it returns, so a new shape needs only a new
 * case. A separate test passes counts that are too low and pins how many indices come out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "content/meshes/ShapeMeshes.h"

namespace {

using MyGame::ShapeMeshes;

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Platform::Mesh>()> make;
    // Full extents along x, y and z, not half: a capsule of radius 0.1 and length 0.5 gives 0.2,
    // 0.5, 0.2.
    glm::vec3 size;
};

// GoogleTest finds this through the argument's namespace and prints the name in place of raw
// bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class ShapeMeshesTest : public ::testing::TestWithParam<ShapeCase> {};

// Facets cut the round sides a little inside the asked radius. Every shape is convex and centred, so each
// triangle must face away from the centre: a flipped band or cap would be culled by the renderer and show a
// hole.
TEST_P(ShapeMeshesTest, IsCentredWithTheAskedSizeAndEveryTriangleFacesOutward) {
    const auto mesh = GetParam().make();
    ASSERT_EQ(mesh->SubMeshCount(), 1u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    const Platform::Bounds& bounds = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(bounds.Size()[axis], GetParam().size[axis] + 1e-4f) << "axis " << axis;
        // The facets may take up to a twentieth: for the sphere of radius 0.2, an extent from 0.38
        // to 0.4001 passes.
        EXPECT_GE(bounds.Size()[axis], GetParam().size[axis] * 0.95f) << "axis " << axis;
        EXPECT_NEAR(bounds.Center()[axis], 0.0f, GetParam().size[axis] * 0.03f) << "axis " << axis;
    }
    const auto& indices = mesh->subMeshes[0];
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        ASSERT_LT(indices[i], mesh->vertices.size());
        ASSERT_LT(indices[i + 1], mesh->vertices.size());
        ASSERT_LT(indices[i + 2], mesh->vertices.size());
        const glm::vec3 a = mesh->vertices[indices[i]], b = mesh->vertices[indices[i + 1]],
                        c = mesh->vertices[indices[i + 2]];
        const glm::vec3 facing = glm::cross(b - a, c - a);
        // A triangle squeezed to no area has no facing, and its zero dot product would fail the
        // strict checks below.
        if (glm::length(facing) < 1e-9f)
            continue;
        EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(facing, mesh->normals[indices[i]]), 0.0f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMeshesTest,
    ::testing::Values(
        ShapeCase{"Capsule", [] { return ShapeMeshes::Capsule(0.1f, 0.5f); }, {0.2f, 0.5f, 0.2f}},
        ShapeCase{
            "ShortCapsuleIsASphere", [] { return ShapeMeshes::Capsule(0.1f, 0.1f); }, {0.2f, 0.2f, 0.2f}},
        ShapeCase{"Sphere", [] { return ShapeMeshes::Sphere(0.2f, 8, 6); }, {0.4f, 0.4f, 0.4f}},
        ShapeCase{"Box",
                  [] {
                      return ShapeMeshes::Box({0.3f, 0.2f, 0.1f});
                  },
                  {0.3f, 0.2f, 0.1f}},
        ShapeCase{"Cylinder", [] { return ShapeMeshes::Cylinder(0.25f, 0.1f, 8); }, {0.5f, 0.1f, 0.5f}},
        ShapeCase{"Cone", [] { return ShapeMeshes::Cone(0.2f, 0.6f, 8); }, {0.4f, 0.6f, 0.4f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ShapeMeshes, CountsBelowTheFloorStillMakeASolid) {
    EXPECT_EQ(ShapeMeshes::Sphere(0.5f, 0, 0)->subMeshes[0].size(), 3u * 2u * 3u); // 3 segments, 2 rings
    // 36 indices are twelve triangles, four for each of three segments, though the counts passed
    // are -4 and 0.
    EXPECT_EQ(ShapeMeshes::Capsule(0.1f, 0.4f, -4, 0)->subMeshes[0].size(), 3u * 3u * 4u);
}

} // namespace

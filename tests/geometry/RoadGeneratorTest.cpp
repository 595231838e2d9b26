/*
 * Builds straight box-shaped tracks and checks their corners, texture coordinates, triangle
 * directions and size errors. The first test runs the component: it sets a material, generates,
 * and follows the mesh to the parts that draw it. The others call the static builder through Box,
 * which needs no engine. The box is six faces of four vertices each in one index list, with its
 * top at y 0.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry/RoadGenerator.h"
#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/Engine.h"

using MyGame::RoadGenerator;

namespace {

// The buffers lengthen the track at both ends: it runs from z -startBuffer to length + endBuffer.
Platform::Mesh Box(float width, float thickness, float length, float startBuffer, float endBuffer) {
    Platform::Mesh mesh;
    RoadGenerator::BuildBoxMesh(width, thickness, length, startBuffer, endBuffer, mesh);
    return mesh;
}

} // namespace

TEST(RoadGenerator, DefaultTrackSpansItsLengthWithTexturesAlongZ) {
    Platform::Engine engine;
    Platform::GameObject& object = engine.CreateObject("Track");
    RoadGenerator& track = object.AddComponent<RoadGenerator>();
    track.roadMaterial = std::make_shared<Platform::Material>();
    track.GenerateRoad();
    const Platform::Mesh& mesh = *track.GetMesh();
    EXPECT_EQ(mesh.name, "Road");
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.SubMeshCount(), 1u);
    EXPECT_EQ(mesh.subMeshes[0].size(), 36u);
    const std::vector<glm::vec3> top(mesh.vertices.begin(), mesh.vertices.begin() + 4);
    // The untouched fields give a track 1 wide, 1 thick and 10 long without buffers, centred on x
    // and starting at z 0.
    EXPECT_EQ(top, (std::vector<glm::vec3>{{-0.5f, 0, 0}, {-0.5f, 0, 10}, {0.5f, 0, 10}, {0.5f, 0, 0}}));
    const std::vector<glm::vec2> topUv(mesh.uv.begin(), mesh.uv.begin() + 4);
    // Across, the texture covers the width once; along, the coordinate is z itself, so it repeats
    // once per unit and a longer track does not stretch it.
    EXPECT_EQ(topUv, (std::vector<glm::vec2>{{0, 0}, {0, 10}, {1, 10}, {1, 0}}));
    EXPECT_EQ(mesh.GetBounds().min, glm::vec3(-0.5f, -1.0f, 0.0f));
    EXPECT_EQ(mesh.GetBounds().max, glm::vec3(0.5f, 0.0f, 10.0f));
    EXPECT_EQ(track.GetMaterials(), (std::vector<std::shared_ptr<Platform::Material>>{track.roadMaterial}));
    // The object draws it: the mesh slot holds it and the drawing component has the road's material.
    EXPECT_EQ(object.GetComponent<Platform::MeshFilter>()->GetMesh(), track.GetMesh());
    EXPECT_EQ(object.GetComponent<Platform::MeshRenderer>()->Materials(), track.GetMaterials());

    // Each build replaces the mesh with a fresh one.
    const auto first = track.GetMesh();
    track.length = 20.0f;
    track.GenerateRoad();
    EXPECT_NE(track.GetMesh(), first);
    EXPECT_EQ(track.GetMesh()->GetBounds().max.z, 20.0f);
    EXPECT_EQ(first->GetBounds().max.z, 10.0f);
}

TEST(RoadGenerator, EveryFaceHasItsCornersNormalsAndTextureCoordinates) {
    // Width 2, thickness 0.5, length 10 with buffers 5 and 2: x ±1, y 0 to −0.5, z −5 to 12.
    const Platform::Mesh mesh = Box(2.0f, 0.5f, 10.0f, 5.0f, 2.0f);
    struct Face {
        const char* name;
        std::vector<glm::vec3> corners;
        glm::vec3 normal;
        std::vector<glm::vec2> uv;
    };
    // The list follows the order of the faces in the mesh, so corner c of face f is vertex 4 * f +
    // c. On the sides the first texture coordinate goes with the height: at y -0.5 it is 1 - 0.5 =
    // 0.5 on the right and -0.5 on the left. The caps start at 0 instead of at z and go up to the
    // thickness.
    const std::vector<Face> faces{
        {"top",
         {{-1, 0, -5}, {-1, 0, 12}, {1, 0, 12}, {1, 0, -5}},
         {0, 1, 0},
         {{0, -5}, {0, 12}, {1, 12}, {1, -5}}},
        {"bottom",
         {{-1, -0.5f, -5}, {-1, -0.5f, 12}, {1, -0.5f, 12}, {1, -0.5f, -5}},
         {0, -1, 0},
         {{0, -5}, {0, 12}, {1, 12}, {1, -5}}},
        {"right",
         {{1, 0, -5}, {1, 0, 12}, {1, -0.5f, 12}, {1, -0.5f, -5}},
         {1, 0, 0},
         {{1, -5}, {1, 12}, {0.5f, 12}, {0.5f, -5}}},
        {"left",
         {{-1, -0.5f, -5}, {-1, -0.5f, 12}, {-1, 0, 12}, {-1, 0, -5}},
         {-1, 0, 0},
         {{-0.5f, -5}, {-0.5f, 12}, {0, 12}, {0, -5}}},
        {"start cap",
         {{-1, -0.5f, -5}, {-1, 0, -5}, {1, 0, -5}, {1, -0.5f, -5}},
         {0, 0, -1},
         {{0, 0}, {0, 0.5f}, {1, 0.5f}, {1, 0}}},
        {"end cap",
         {{1, -0.5f, 12}, {1, 0, 12}, {-1, 0, 12}, {-1, -0.5f, 12}},
         {0, 0, 1},
         {{0, 0}, {0, 0.5f}, {1, 0.5f}, {1, 0}}},
    };
    for (std::size_t f = 0; f < faces.size(); ++f) {
        SCOPED_TRACE(faces[f].name);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(mesh.vertices[4 * f + c], faces[f].corners[c]) << c;
            EXPECT_EQ(mesh.normals[4 * f + c], faces[f].normal) << c;
            EXPECT_EQ(mesh.uv[4 * f + c], faces[f].uv[c]) << c;
        }
    }
    // The bottom lists its corners in the same order as the top but is seen from below, so its
    // triangles run the other way round: 4, 6, 5 where the top has 0, 1, 2.
    const std::vector<std::uint32_t> indices{0,  1,  2,  0,  2,  3,  4,  6,  5,  4,  7,  6,
                                             8,  9,  10, 8,  10, 11, 12, 13, 14, 12, 14, 15,
                                             16, 17, 18, 16, 18, 19, 20, 21, 22, 20, 22, 23};
    EXPECT_EQ(mesh.subMeshes[0], indices);
}

TEST(RoadGenerator, EveryTriangleFacesOutwards) {
    const Platform::Mesh mesh = Box(1.5f, 0.7f, 30.0f, 3.0f, 1.0f);
    const auto& list = mesh.subMeshes[0];
    for (std::size_t i = 0; i < list.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[list[i]], b = mesh.vertices[list[i + 1]],
                        c = mesh.vertices[list[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, mesh.normals[list[i]]), 0.0f) << "triangle " << i / 3;
        // Checks the direction without relying on the stored normals: seen from the centre, a face
        // of a box must point away. If normals and triangles were both reversed, the check above
        // would still pass.
        EXPECT_GT(glm::dot(face, a - mesh.GetBounds().Center()), 0.0f);
    }
}

TEST(RoadGenerator, BadSizesFailWithAMessage) {
    struct Case {
        float width, thickness, length, startBuffer, endBuffer;
        const char* message;
    };
    // The last case has positive buffers but ends at -10 + 3 = -7, before its start at -2. A
    // negative length by itself is therefore not what that message reports, but the resulting
    // order of the two ends.
    const Case cases[]{
        {0.0f, 1.0f, 10.0f, 0.0f, 0.0f, "width 0 is not positive"},
        {-1.0f, 1.0f, 10.0f, 0.0f, 0.0f, "width -1 is not positive"},
        {1.0f, -0.5f, 10.0f, 0.0f, 0.0f, "thickness -0.5 is below zero"},
        {1.0f, 1.0f, std::nanf(""), 0.0f, 0.0f, "not a number"},
        {1.0f, 1.0f, -10.0f, 2.0f, 3.0f, "ends at z -7 before it starts at z -2"},
    };
    for (const Case& c : cases) {
        try {
            Box(c.width, c.thickness, c.length, c.startBuffer, c.endBuffer);
            // Reached only when the build did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Platform::Error& error) {
            // Looks for the text as a part of the message, so wording around it may change, but
            // the offending number must stay in it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // A zero-length track is a flat slab, not an error.
    EXPECT_NO_THROW(Box(1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
}

/*
 * Builds the straight track's box and hands it to the scene object's mesh filter and renderer. The
 * work can be split: PrepareRoad builds the box early and records the sizes it used, and
 * GenerateRoad later takes that box if the sizes still match, or builds a new one if not. Both
 * rely on BuildBoxMesh, which checks the sizes and writes only to the mesh it is given.
 */
#include "geometry/RoadGenerator.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/GameObject.h"

namespace MyGame {

void RoadGenerator::GenerateRoad() {
    // The new mesh stays local until it is complete, so a size that BuildBoxMesh rejects leaves
    // m_Mesh and the mesh slot as they were.
    std::shared_ptr<Platform::Mesh> mesh;
    // The sizes are compared exactly. roadMaterial is not among them, so changing it after
    // PrepareRoad still allows the box to be used.
    if (m_Prepared && m_PreparedFields == CurrentFields()) {
        mesh = std::move(m_Prepared);
    } else {
        mesh = std::make_shared<Platform::Mesh>();
        mesh->name = "Road";
        BuildBoxMesh(width, thickness, length, startBuffer, endBuffer, *mesh);
    }
    // Drops a box made for other sizes; after the move above there is nothing left to drop.
    m_Prepared.reset();
    m_Mesh = std::move(mesh);
    m_Materials.assign({roadMaterial});
    Filter().SetMesh(m_Mesh);
    Platform::MeshRenderer& renderer = Renderer();
    if (renderer.Materials().size() == 1)
        renderer.SetMaterial(0, roadMaterial);
    else
        renderer.SetMaterials(m_Materials);
}

void RoadGenerator::PrepareRoad() {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "Road";
    BuildBoxMesh(width, thickness, length, startBuffer, endBuffer, *mesh);
    m_Prepared = std::move(mesh);
    m_PreparedFields = CurrentFields();
    m_Materials.assign({roadMaterial});
    // Called only for its side effect, so that GenerateRoad finds the component already there.
    Filter();
    Renderer().SetMaterials(m_Materials);
}

Platform::MeshFilter& RoadGenerator::Filter() {
    Platform::GameObject& object = GetGameObject();
    Platform::MeshFilter* filter = object.GetComponent<Platform::MeshFilter>();
    return filter ? *filter : object.AddComponent<Platform::MeshFilter>();
}

Platform::MeshRenderer& RoadGenerator::Renderer() {
    Platform::GameObject& object = GetGameObject();
    Platform::MeshRenderer* renderer = object.GetComponent<Platform::MeshRenderer>();
    return renderer ? *renderer : object.AddComponent<Platform::MeshRenderer>();
}

// x across, y up, z along. Each face lists its corners so that its two triangles (0, 1, 2) and
// (0, 2, 3) turn their counter-clockwise side outwards. Along the track v is z itself; the sides and
// caps take the thickness as their texture extent.
void RoadGenerator::BuildBoxMesh(float width, float thickness, float length, float startBuffer,
                                 float endBuffer, Platform::Mesh& out) {
    // This has to come first: a NaN makes the comparisons below false and would pass them all.
    for (const float value : {width, thickness, length, startBuffer, endBuffer})
        if (!std::isfinite(value))
            throw Platform::Error(fmt::format("RoadGenerator: a track size is not a number ({})", value));
    if (width <= 0.0f)
        throw Platform::Error(fmt::format("RoadGenerator: width {} is not positive", width));
    if (thickness < 0.0f)
        throw Platform::Error(fmt::format("RoadGenerator: thickness {} is below zero", thickness));
    // With length 10, startBuffer 2 and endBuffer 3 the box runs from z -2 to z 13. A negative
    // buffer shortens its end, and e equal to s is still accepted.
    const float h = width / 2.0f, s = -startBuffer, e = length + endBuffer, d = -thickness;
    if (e < s)
        throw Platform::Error(
            fmt::format("RoadGenerator: the track ends at z {} before it starts at z {}", e, s));

    const glm::vec3 up(0, 1, 0), down(0, -1, 0), right(1, 0, 0), left(-1, 0, 0), backward(0, 0, -1),
        forward(0, 0, 1);
    const float t = thickness;
    struct Face {
        std::array<glm::vec3, 4> corners;
        glm::vec3 normal;
        std::array<glm::vec2, 4> uv;
    };
    // The sides share u with the top along their common edges, 1 on the right and 0 on the left.
    // At thickness 0.25 the right side goes down from 1 to 0.75 and the left from 0 to -0.25.
    const std::array<Face, 6> faces{{
        {{{{-h, 0, s}, {-h, 0, e}, {h, 0, e}, {h, 0, s}}}, up, {{{0, s}, {0, e}, {1, e}, {1, s}}}},
        {{{{-h, d, s}, {-h, d, e}, {h, d, e}, {h, d, s}}}, down, {{{0, s}, {0, e}, {1, e}, {1, s}}}},
        {{{{h, 0, s}, {h, 0, e}, {h, d, e}, {h, d, s}}}, right, {{{1, s}, {1, e}, {1 - t, e}, {1 - t, s}}}},
        {{{{-h, d, s}, {-h, d, e}, {-h, 0, e}, {-h, 0, s}}}, left, {{{-t, s}, {-t, e}, {0, e}, {0, s}}}},
        {{{{-h, d, s}, {-h, 0, s}, {h, 0, s}, {h, d, s}}}, backward, {{{0, 0}, {0, t}, {1, t}, {1, 0}}}},
        {{{{h, d, e}, {h, 0, e}, {-h, 0, e}, {-h, d, e}}}, forward, {{{0, 0}, {0, t}, {1, t}, {1, 0}}}},
    }};
    // The bottom is seen from below, so its triangles run the other way round.
    const std::array<std::array<std::uint32_t, 6>, 6> triangles{{{0, 1, 2, 0, 2, 3},
                                                                 {0, 2, 1, 0, 3, 2},
                                                                 {0, 1, 2, 0, 2, 3},
                                                                 {0, 1, 2, 0, 2, 3},
                                                                 {0, 1, 2, 0, 2, 3},
                                                                 {0, 1, 2, 0, 2, 3}}};

    out.vertices.resize(24);
    out.normals.resize(24);
    out.uv.resize(24);
    // The loop below overwrites the other arrays in full but writes no colours, so those left in a
    // reused mesh have to go.
    out.colors.clear();
    out.subMeshes.resize(1);
    out.subMeshes[0].resize(36);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (std::size_t c = 0; c < 4; ++c) {
            out.vertices[4 * f + c] = faces[f].corners[c];
            out.normals[4 * f + c] = faces[f].normal;
            out.uv[4 * f + c] = faces[f].uv[c];
        }
        // Adding the face's first vertex turns corner numbers into mesh indices: the underside, f
        // = 1, starts at 4 and gives 4, 6, 5, 4, 7, 6.
        for (std::size_t i = 0; i < 6; ++i)
            out.subMeshes[0][6 * f + i] = static_cast<std::uint32_t>(4 * f) + triangles[f][i];
    }
    out.RecalculateBounds();
}

} // namespace MyGame

#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/world/Component.h"

namespace Platform {
class MeshFilter;
class MeshRenderer;
} // namespace Platform

namespace MyGame {

// The straight competition track: a box with its top at y = 0, running along +z from behind its origin
// (startBuffer) to past its length (endBuffer), `width` across x and `thickness` deep. It draws through
// the mesh slot and the drawing component of its own scene object.
class RoadGenerator : public Platform::Component {
public:
    float width = 1.0f;
    float thickness = 1.0f;
    float length = 10.0f;
    float startBuffer = 0.0f;
    float endBuffer = 0.0f;
    std::shared_ptr<Platform::Material> roadMaterial;

    // Builds a fresh box mesh from the fields and puts it in the object's mesh slot (adding one if
    // missing), replacing the last one; the object's drawing component (added if missing) takes
    // roadMaterial as its single material.
    // Reuses the box PrepareRoad made when the fields are still those it was made for, and then allocates
    // nothing.
    void GenerateRoad();
    // Makes ready, while the track is still unseen, what GenerateRoad needs for the fields as they are:
    // the box mesh, the mesh slot (left empty) and the drawing component with its single material.
    void PrepareRoad();
    const std::shared_ptr<Platform::Mesh>& GetMesh() const { return m_Mesh; }
    // The single drawing slot: roadMaterial.
    const std::vector<std::shared_ptr<Platform::Material>>& GetMaterials() const { return m_Materials; }

    // 24 vertices (four per face, each face with its own normal), one list of 36 indices. Throws
    // Platform::Error for a value that is not finite, a width that is not positive, a thickness below
    // zero or a box that ends before it starts.
    static void BuildBoxMesh(float width, float thickness, float length, float startBuffer, float endBuffer,
                             Platform::Mesh& out);

private:
    struct Fields {
        float width, thickness, length, startBuffer, endBuffer;
        bool operator==(const Fields&) const = default;
    };
    Fields CurrentFields() const { return {width, thickness, length, startBuffer, endBuffer}; }
    // The object's mesh slot and drawing component, added if missing.
    Platform::MeshFilter& Filter();
    Platform::MeshRenderer& Renderer();

    std::shared_ptr<Platform::Mesh> m_Mesh;
    std::shared_ptr<Platform::Mesh> m_Prepared;
    Fields m_PreparedFields{};
    std::vector<std::shared_ptr<Platform::Material>> m_Materials;
};

} // namespace MyGame

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/Bounds.h"
#include "platform/base/Identity.h"

namespace Platform {

// Triangle mesh with one vertex stream and any number of index lists (sub-meshes), one per material
// slot of the drawing component. The version grows with every change so the renderer knows when to
// upload again; the renderer finds its copy by Id(), which a copy of the mesh does not share.
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors; // optional, one per vertex when present
    std::vector<std::vector<std::uint32_t>> subMeshes;

    void Clear();
    void RecalculateBounds();
    void RecalculateNormals();
    // Call after changing the arrays in place.
    void MarkChanged() { ++m_Version; }

    const Bounds& GetBounds() const { return m_Bounds; }
    std::uint64_t Version() const { return m_Version; }
    std::uint64_t Id() const { return m_Id.Value(); }
    // Goes false when this object is freed or assigned over.
    std::shared_ptr<const ObjectLife> Life() const { return m_Id.Life(); }
    std::size_t SubMeshCount() const { return subMeshes.size(); }

private:
    Bounds m_Bounds;
    std::uint64_t m_Version = 0;
    Identity m_Id;
};

} // namespace Platform

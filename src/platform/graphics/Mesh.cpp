/*
 * Derives a mesh's bounding box and vertex normals from its public arrays. Neither follows an edit
 * by itself, so callers that move vertices must ask for both again.
 */
#include "platform/graphics/Mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace Platform {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    subMeshes.clear();
    m_Bounds = {};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_Bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    m_Bounds.min = m_Bounds.max = vertices.front();
    for (const glm::vec3& v : vertices) {
        m_Bounds.min = glm::min(m_Bounds.min, v);
        m_Bounds.max = glm::max(m_Bounds.max, v);
    }
    MarkChanged();
}

// Area-weighted face normals summed per vertex; indices out of range are a broken mesh.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (const auto& indices : subMeshes) {
        // One or two indices left over at the end form no triangle and are skipped.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex with no triangle, or whose face normals cancel out, gets +Y instead of a
        // division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

} // namespace Platform

/*
 * Stores materials by slot and picks one for each sub-mesh.
 */
#include "platform/graphics/MeshRenderer.h"

namespace Platform {

void MeshRenderer::SetMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    // Slots skipped by the growth stay null.
    if (slot >= m_Materials.size())
        m_Materials.resize(slot + 1);
    m_Materials[slot] = std::move(material);
}

const Material* MeshRenderer::MaterialFor(std::size_t subMesh) const {
    if (m_Materials.empty())
        return nullptr;
    // With two materials, sub-mesh 5 gets slot 1.
    return m_Materials[subMesh < m_Materials.size() ? subMesh : m_Materials.size() - 1].get();
}

} // namespace Platform

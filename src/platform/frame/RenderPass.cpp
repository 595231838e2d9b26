/*
 * Collects one pass's draws in flat lists: a mesh or ribbon records where its run begins in a
 * shared material or vertex list and how long it is. Offsets rather than pointers keep those runs
 * valid while the lists grow.
 */
#include "platform/frame/RenderPass.h"

#include "platform/base/Error.h"

namespace Platform {

void RenderPass::Clear() {
    // These values repeat the header's member defaults, so a reused pass starts like a new one;
    // change both together.
    target = nullptr;
    background = Background::Color;
    clearColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    skyTop = glm::vec3(0.55f, 0.75f, 0.95f);
    skyHorizon = glm::vec3(0.92f, 0.95f, 0.98f);
    camera = {};
    sun = {};
    ambient = glm::vec3(0.45f, 0.5f, 0.6f);
    fog = {};
    m_Meshes.clear();
    m_Materials.clear();
    m_ShadowBlobs.clear();
    m_Ribbons.clear();
    m_RibbonVertices.clear();
    m_Particles.clear();
}

void RenderPass::AddMesh(const Mesh& mesh, std::span<const Material* const> materials,
                         const glm::mat4& model) {
    if (m_Materials.size() + materials.size() > UINT32_MAX)
        throw Error("RenderPass holds too many materials");
    const auto first = static_cast<std::uint32_t>(m_Materials.size());
    m_Materials.insert(m_Materials.end(), materials.begin(), materials.end());
    // Only the mesh's address is kept, so the mesh must live until the pass has been drawn.
    m_Meshes.push_back({&mesh, first, static_cast<std::uint32_t>(materials.size()), model});
}

void RenderPass::AddRibbon(std::span<const RibbonVertex> strip) {
    if (strip.size() < 2)
        return;
    if (m_RibbonVertices.size() + strip.size() > UINT32_MAX)
        throw Error("RenderPass holds too many ribbon vertices");
    const auto first = static_cast<std::uint32_t>(m_RibbonVertices.size());
    m_RibbonVertices.insert(m_RibbonVertices.end(), strip.begin(), strip.end());
    m_Ribbons.push_back({first, static_cast<std::uint32_t>(strip.size())});
}

void RenderPass::Reserve(std::size_t meshes, std::size_t ribbonVertices, std::size_t particles) {
    m_Meshes.reserve(meshes);
    m_Materials.reserve(meshes * 2);
    m_ShadowBlobs.reserve(meshes);
    // A stored strip has at least two vertices, so 100 vertices make at most 50 ribbons.
    m_Ribbons.reserve(ribbonVertices / 2 + 1);
    m_RibbonVertices.reserve(ribbonVertices);
    m_Particles.reserve(particles);
}

} // namespace Platform

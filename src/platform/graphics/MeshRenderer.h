#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/world/Component.h"

namespace Platform {

// Draws the object's mesh slot, sub-mesh i with material slot i (the last material repeats when there
// are fewer materials than sub-meshes). Figures cast a round shadow blob when castShadow is set.
class MeshRenderer : public Component {
public:
    MeshRenderer() { MarkKind(ComponentKind::MeshRenderer); }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_Materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_Materials = std::move(materials);
    }
    void SetMaterial(std::size_t slot, std::shared_ptr<Material> material);
    const Material* MaterialFor(std::size_t subMesh) const;

    bool castShadow = false;
    float shadowRadius = 0.45f;

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
};

template <> inline constexpr ComponentKind ComponentKindOf<MeshRenderer> = ComponentKind::MeshRenderer;

} // namespace Platform

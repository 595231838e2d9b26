/*
 * Holds the mesh of a scene object by shared ownership, so several objects can show one mesh; the
 * slot is null until SetMesh fills it.
 */
#pragma once

#include <memory>

#include "platform/graphics/Mesh.h"
#include "platform/world/Component.h"

namespace Platform {

// The mesh slot of a scene object.
class MeshFilter : public Component {
public:
    MeshFilter() { MarkKind(ComponentKind::MeshFilter); }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_Mesh;
};

template <> inline constexpr ComponentKind ComponentKindOf<MeshFilter> = ComponentKind::MeshFilter;

} // namespace Platform

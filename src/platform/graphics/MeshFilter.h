#pragma once

#include <memory>

#include "platform/world/Component.h"
#include "platform/graphics/Mesh.h"

namespace Platform {

// The mesh slot of a scene object.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_Mesh;
};

} // namespace Platform

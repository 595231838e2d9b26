#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/graphics/Material.h"
#include "platform/world/Component.h"

namespace MyGame {

// Slides a material's picture across its surface at a steady rate (texture units per second), wrapping
// the offset so it stays small; the speed lines stream with it. The material is shared with whatever
// draws it.
class TextureScroll : public Platform::Component {
public:
    void SetMaterial(std::shared_ptr<Platform::Material> material) { m_Material = std::move(material); }
    glm::vec2 velocity{0.0f};

protected:
    void Update(float deltaSeconds) override;

private:
    std::shared_ptr<Platform::Material> m_Material;
};

} // namespace MyGame

#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/Texture.h"

namespace Platform {

// How a sub-mesh is drawn: a colour, an optional main texture repeated by its scale, lit or unlit.
class Material {
public:
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};
    bool lit = true;
    bool transparent = false;
    // Drawn after the other opaque pieces (a wide ground under a floor or a road), so that what they
    // cover is never shaded. Only for opaque materials.
    bool backdrop = false;
    glm::vec4 emission{0.0f};
};

} // namespace Platform

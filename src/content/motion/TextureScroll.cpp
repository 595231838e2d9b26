/*
 * Moves the material's texture offset on by velocity times the frame time.
 */
#include "content/motion/TextureScroll.h"

#include <glm/common.hpp>

namespace MyGame {

void TextureScroll::Update(float deltaSeconds) {
    if (!m_Material)
        return;
    glm::vec2& offset = m_Material->mainTextureOffset;
    offset += velocity * deltaSeconds;
    // Floor also wraps backward motion: -0.1 becomes 0.9.
    offset -= glm::floor(offset);
}

} // namespace MyGame

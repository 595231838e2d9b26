/*
 * Slides a material's main texture by velocity times frame time, dropping whole repeats so the
 * offset stays small.
 */
#include "content/TextureScroll.h"

#include <glm/common.hpp>

#include "platform/world/Engine.h"

namespace MyGame {

void TextureScroll::Update() {
    if (!m_Material)
        return;
    glm::vec2& offset = m_Material->mainTextureOffset;
    offset += velocity * Platform::Engine::Current().DeltaTime();
    offset -= glm::floor(offset);
}

} // namespace MyGame

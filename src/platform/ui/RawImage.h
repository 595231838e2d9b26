#pragma once

#include <memory>
#include <utility>

#include "platform/graphics/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// A rectangle showing what a camera drew into a render texture, tinted by the colour; without a texture
// it draws nothing. The image shares the texture, so the camera that draws into it may go first. It
// takes no pointer hits unless told to.
class RawImage : public Graphic {
public:
    RawImage() : Graphic(false) {}

    const std::shared_ptr<RenderTexture>& Texture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<RenderTexture> texture) { m_Texture = std::move(texture); }

private:
    std::shared_ptr<RenderTexture> m_Texture;
};

} // namespace Platform

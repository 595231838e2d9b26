#pragma once

#include <memory>
#include <utility>

#include "platform/base/Rect.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// A rectangle showing what a camera drew into a render texture, tinted by the colour; without a texture
// it draws nothing. The image shares the texture, so the camera that draws into it may go first. It
// takes no pointer hits unless told to. It shows the part of the texture its UV rectangle names (the whole
// by default; v runs down the picture), with corners rounded by the radius in canvas units.
class RawImage : public Graphic {
public:
    RawImage() : Graphic(false) {}

    const std::shared_ptr<RenderTexture>& Texture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<RenderTexture> texture) { m_Texture = std::move(texture); }
    const Rect& UVRect() const { return m_UVRect; }
    void SetUVRect(const Rect& uv) { m_UVRect = uv; }
    float CornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { m_CornerRadius = radius; }

private:
    std::shared_ptr<RenderTexture> m_Texture;
    Rect m_UVRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_CornerRadius = 0.0f;
};

} // namespace Platform

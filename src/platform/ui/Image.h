#pragma once

#include <utility>

#include "platform/graphics/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// A filled rectangle: a sprite tinted by the colour, or the plain colour when there is no sprite.
// Corners may be rounded (radius in canvas units). FillAmount shows only the left part of the
// rectangle (and of the sprite), for progress bars. Images take pointer hits unless told otherwise,
// also when fully transparent.
class Image : public Graphic {
public:
    Image() : Graphic(true) { MarkKind(ComponentKind::Image); }

    const Sprite& GetSprite() const { return m_Sprite; }
    void SetSprite(Sprite sprite) { m_Sprite = std::move(sprite); }
    float CornerRadius() const { return m_CornerRadius; }
    // Negative radii become 0.
    void SetCornerRadius(float radius);
    float FillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1]; a value that is not a number is refused.
    void SetFillAmount(float amount);

private:
    Sprite m_Sprite;
    float m_CornerRadius = 0.0f;
    float m_FillAmount = 1.0f;
};

template <> inline constexpr ComponentKind ComponentKindOf<Image> = ComponentKind::Image;

} // namespace Platform

#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "platform/base/Rect.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Text.h"

namespace Platform {

class RenderTexture;

// One thing the user interface asks the renderer to draw, as plain data in screen pixels (origin at the
// top left, y down). The rectangle is the element's before rotation; rotation turns it about its centre,
// counter-clockwise on screen, in radians. Colours already carry the canvas groups' alpha. Pointers and
// the text view stay valid until the scene changes (the next frame step at the latest).
struct UIDrawItem {
    enum class Kind { Rect, Text };

    Kind kind = Kind::Rect;
    Rect rect;
    float rotation = 0.0f;
    glm::vec4 color{1.0f};

    // A rectangle: a texture part tinted by the colour, or the plain colour without a texture. A camera's
    // render texture takes the place of the texture for a raw image.
    const Texture* texture = nullptr;
    const RenderTexture* renderTexture = nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;

    // A text run placed inside the rectangle by its alignment; a transparent outline draws none.
    std::string_view text;
    float fontSize = 0.0f;
    Text::Alignment alignment = Text::Alignment::MiddleCenter;
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;
};

} // namespace Platform

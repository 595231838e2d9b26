#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Platform {

class Font;
class RenderTexture;
class Texture;

// Boxes are in drawable pixels with the origin at the top left. A clip box of zero size clips nothing.
struct OverlayBox {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// A rounded rectangle, flat or textured (a Texture or a RenderTexture, not both), with an optional soft
// drop shadow drawn under it when the shadow colour has any alpha. The box is the rectangle before its
// rotation, which turns it (and its shadow) about the box's centre, counter-clockwise on screen, in radians.
struct OverlayRect {
    OverlayBox box;
    float rotation = 0.0f;
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;
    const RenderTexture* renderTexture = nullptr;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1 with v running down the image
    float cornerRadius = 0.0f;
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{0.0f, 4.0f};
    float shadowSoftness = 8.0f;
    OverlayBox clip;
};

enum class TextAlign : std::uint8_t { Start, Center, End };

// A run of utf-8 text placed in a box; lines break only at '\n'. The outline is drawn outside the
// glyphs, the shadow as an offset copy behind them; either is off while its colour has no alpha.
struct OverlayText {
    const Font* font = nullptr;
    float pixelSize = 32.0f;
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 2.0f;
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{2.0f, 3.0f};
    OverlayBox box;
    TextAlign horizontal = TextAlign::Center;
    TextAlign vertical = TextAlign::Center;
    OverlayBox clip;
    // Filled by RenderOverlay: where the text sits in its byte store.
    std::uint32_t firstByte = 0;
    std::uint32_t byteCount = 0;
};

// The 2D layer drawn over every pass, in the order the elements were added.
class RenderOverlay {
public:
    struct Element {
        enum class Kind : std::uint8_t { Rect, Text };
        Kind kind;
        std::uint32_t index; // into Rects() or Texts()
    };

    void Clear();
    void AddRect(const OverlayRect& rect);
    // A run without a font is a broken caller and throws.
    void AddText(std::string_view text, const OverlayText& run);

    const std::vector<Element>& Elements() const { return m_Elements; }
    const std::vector<OverlayRect>& Rects() const { return m_Rects; }
    const std::vector<OverlayText>& Texts() const { return m_Texts; }
    std::string_view TextOf(const OverlayText& run) const;

    void Reserve(std::size_t elements, std::size_t textBytes);

private:
    std::vector<Element> m_Elements;
    std::vector<OverlayRect> m_Rects;
    std::vector<OverlayText> m_Texts;
    std::string m_TextBytes;
};

} // namespace Platform

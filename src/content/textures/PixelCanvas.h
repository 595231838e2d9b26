#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/Texture.h"

namespace MyGame {

// Draws flat anti-aliased shapes into a texture for the pictures made in code (avatars, icons).
// Coordinates are in pixels from the top left, a pixel covering [x, x + 1] x [y, y + 1]; each pixel's
// coverage comes from 4 x 4 samples, and shapes are laid over what is there by their alpha.
class PixelCanvas {
public:
    explicit PixelCanvas(Platform::Texture& texture) : m_Texture(texture) {}

    // A texture of that size whose picture draw makes on a canvas over it when the picture is first
    // needed (Texture::PaintOnFirstUse): a run that never shows it never draws it. draw keeps what it
    // captures by value, or refers to what lives as long as the program.
    static std::shared_ptr<Platform::Texture> Picture(int width, int height, std::string name,
                                                      std::function<void(PixelCanvas&)> draw);

    // Sets every pixel, ignoring the clip.
    void Clear(glm::vec4 color);
    void FillCircle(glm::vec2 center, float radius, glm::vec4 color);
    void FillEllipse(glm::vec2 center, glm::vec2 radii, glm::vec4 color);
    void FillRing(glm::vec2 center, float innerRadius, float outerRadius, glm::vec4 color);
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 color);
    // The colour runs from top at min.y to bottom at max.y.
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 top, glm::vec4 bottom);
    // Any simple or self-crossing outline, filled by the even-odd rule.
    void FillPolygon(std::span<const glm::vec2> points, glm::vec4 color);
    // A stroke with round ends.
    void FillLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);

    // Later shapes land only inside this circle, until ClearClip.
    void SetClipCircle(glm::vec2 center, float radius);
    void ClearClip() { m_Clip.reset(); }

private:
    struct Circle {
        glm::vec2 center;
        float radius;
    };
    // Covers the pixels of the box [min, max] that the shape touches: inside(glm::vec2) tells a sample
    // in the shape, color(glm::vec2) gives a pixel's colour at its middle. A template, so the tests of
    // the 16 samples of every pixel are inlined.
    template <typename Inside, typename ColorAt>
    void FillShape(glm::vec2 min, glm::vec2 max, const Inside& inside, const ColorAt& color);
    void Blend(int x, int y, glm::vec4 color, float coverage);

    Platform::Texture& m_Texture;
    std::optional<Circle> m_Clip;
};

} // namespace MyGame

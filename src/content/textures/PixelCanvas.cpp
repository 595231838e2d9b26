/*
 * Draws anti-aliased shapes into a texture, in pixel coordinates with y increasing by row. Each
 * shape method supplies a bounding box, a test for whether a point is inside and a colour
 * function; FillShape turns the test into a coverage per pixel, and Blend mixes the colour over
 * what is already there. The optional clip circle limits shapes, while Clear ignores it and
 * overwrites every pixel.
 */
#include "content/textures/PixelCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace MyGame {

namespace {

// A 4 x 4 grid gives 16 samples per pixel, so coverage moves in steps of 1/16. The cost of a shape
// grows with the square of this number.
constexpr int SamplesPerAxis = 4;

glm::vec4 Solid(glm::vec4 color, glm::vec2) {
    return color;
}

} // namespace

// The box must enclose the whole shape, as nothing outside it is tested. The inside test runs per
// sample, but the colour is taken once, at the pixel's centre.
template <typename Inside, typename ColorAt>
void PixelCanvas::FillShape(glm::vec2 min, glm::vec2 max, const Inside& inside, const ColorAt& color) {
    // NaN fails these comparisons too, so a broken box draws nothing.
    if (!(min.x <= max.x && min.y <= max.y))
        return;
    // Clamping comes before the cast because converting a float beyond the range of int is
    // undefined. A box wholly to the right of a 128-pixel texture gives first 128 and last 127, so
    // the loop does not run.
    const auto first = [](float v, int size) {
        return static_cast<int>(std::floor(std::clamp(v, 0.0f, static_cast<float>(size))));
    };
    // Pixel 10 covers 10.0 to 11.0, so a box ending at 10.0 stops at pixel 9 and one ending at
    // 10.2 includes pixel 10.
    const auto last = [](float v, int size) {
        return static_cast<int>(std::ceil(std::clamp(v, 0.0f, static_cast<float>(size)))) - 1;
    };
    const int x0 = first(min.x, m_Texture.Width()), x1 = last(max.x, m_Texture.Width());
    const int y0 = first(min.y, m_Texture.Height()), y1 = last(max.y, m_Texture.Height());
    constexpr float step = 1.0f / SamplesPerAxis;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < SamplesPerAxis; ++sy) {
                for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                    const glm::vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                      static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step);
                    // The clip is tested per sample too, which smooths its rim like the edge of a
                    // shape.
                    const bool clipped = m_Clip && glm::distance(p, m_Clip->center) > m_Clip->radius;
                    hits += !clipped && inside(p) ? 1 : 0;
                }
            }
            if (hits > 0) {
                const glm::vec2 middle(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                Blend(x, y, color(middle), static_cast<float>(hits) / (SamplesPerAxis * SamplesPerAxis));
            }
        }
    }
}

std::shared_ptr<Platform::Texture> PixelCanvas::Picture(int width, int height, std::string name,
                                                        std::function<void(PixelCanvas&)> draw) {
    auto texture = std::make_shared<Platform::Texture>(width, height, std::move(name));
    // The draw function is moved into the callback because painting happens after Picture returns.
    // Anything it captures by reference has to live until then.
    texture->PaintOnFirstUse([draw = std::move(draw)](Platform::Texture& drawn) {
        PixelCanvas canvas(drawn);
        draw(canvas);
    });
    return texture;
}

void PixelCanvas::Clear(glm::vec4 color) {
    for (int y = 0; y < m_Texture.Height(); ++y)
        for (int x = 0; x < m_Texture.Width(); ++x)
            m_Texture.SetPixel(x, y, color);
}

void PixelCanvas::FillCircle(glm::vec2 center, float radius, glm::vec4 color) {
    FillEllipse(center, glm::vec2(radius), color);
}

void PixelCanvas::FillEllipse(glm::vec2 center, glm::vec2 radii, glm::vec4 color) {
    // The inside test divides by the radii, so flat or negative ones stop here.
    if (radii.x <= 0.0f || radii.y <= 0.0f)
        return;
    FillShape(
        center - radii, center + radii,
        [=](glm::vec2 p) {
            const glm::vec2 d = (p - center) / radii;
            return glm::dot(d, d) <= 1.0f;
        },
        [=](glm::vec2 p) { return Solid(color, p); });
}

// An inner radius of 0 gives a full disc, and one larger than the outer radius draws nothing.
void PixelCanvas::FillRing(glm::vec2 center, float innerRadius, float outerRadius, glm::vec4 color) {
    FillShape(
        center - glm::vec2(outerRadius), center + glm::vec2(outerRadius),
        [=](glm::vec2 p) {
            const float d = glm::distance(p, center);
            return d >= innerRadius && d <= outerRadius;
        },
        [=](glm::vec2 p) { return Solid(color, p); });
}

void PixelCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 color) {
    FillRoundedRect(min, max, cornerRadius, color, color);
}

void PixelCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 top,
                                  glm::vec4 bottom) {
    // The radius is limited to half the shorter side: a 100 x 20 box asked for 30 gets 10, which
    // makes its short ends half circles.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    const float height = max.y - min.y;
    FillShape(
        min, max,
        [=](glm::vec2 p) {
            // Distance to the rectangle shrunk by the radius.
            const glm::vec2 q =
                glm::max(glm::max(min + glm::vec2(r) - p, p - (max - glm::vec2(r))), glm::vec2(0.0f));
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && glm::dot(q, q) <= r * r;
        },
        [=](glm::vec2 p) {
            // A border pixel's centre can lie just outside the box, hence the clamp; a box without
            // height takes the top colour.
            return glm::mix(top, bottom,
                            height > 0.0f ? std::clamp((p.y - min.y) / height, 0.0f, 1.0f) : 0.0f);
        });
}

void PixelCanvas::FillPolygon(std::span<const glm::vec2> points, glm::vec4 color) {
    if (points.size() < 3)
        return;
    glm::vec2 min = points[0], max = points[0];
    for (const glm::vec2& p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    FillShape(
        min, max,
        [points](glm::vec2 p) {
            bool inside = false;
            // Index j trails i by one and starts at the last point, so the closing edge is
            // included without repeating the first point.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2 a = points[i], b = points[j];
                // Counts the edges crossed to the right of the point; an odd count means inside,
                // whichever way the points wind. The first comparison also skips horizontal edges,
                // which would otherwise divide by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside;
        },
        [=](glm::vec2 p) { return Solid(color, p); });
}

void PixelCanvas::FillLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const float half = width * 0.5f;
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    FillShape(
        glm::min(a, b) - glm::vec2(half), glm::max(a, b) + glm::vec2(half),
        [=](glm::vec2 p) {
            // Finds the nearest point on the segment; clamping to its ends gives the line round
            // caps. From (0, 0) to (10, 0), the point (15, 0) has t limited from 1.5 to 1 and so
            // lies 5 away. Equal end points leave a disc.
            const float t =
                lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            return glm::distance(p, a + ab * t) <= half;
        },
        [=](glm::vec2 p) { return Solid(color, p); });
}

void PixelCanvas::SetClipCircle(glm::vec2 center, float radius) {
    // Affects shapes drawn from now on and replaces an earlier circle; pixels already drawn stay.
    m_Clip = Circle{center, radius};
}

// Colours are stored without alpha multiplied in, so the weighted sum is divided by the resulting
// alpha. White at half coverage over a clear pixel gives alpha 0.5 and stays pure white instead of
// turning grey.
void PixelCanvas::Blend(int x, int y, glm::vec4 color, float coverage) {
    const glm::vec4 under = m_Texture.GetPixel(x, y);
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float outAlpha = a + under.a * (1.0f - a);
    // With nothing visible in either layer the division below would be by zero, so the pixel is
    // set to clear.
    if (outAlpha <= 0.0f) {
        m_Texture.SetPixel(x, y, glm::vec4(0.0f));
        return;
    }
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(under) * under.a * (1.0f - a)) / outAlpha;
    m_Texture.SetPixel(x, y, glm::vec4(rgb, outAlpha));
}

} // namespace MyGame

/*
 * Turns a table of looks into trail prefabs, one per row and in the table's order. For each row
 * MakeTrailPrefabs has DrawIcon paint a rounded square in the row's colours with DrawSymbol's
 * figure on top, then stores a builder that sets up the ribbon and the Trail that refers to it.
 * The same two colours therefore drive both the icon and the ribbon. The builders and the icon
 * painter refer back to the table's rows, which live as long as the program.
 */
#include "content/templates/TrailTemplates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/textures/PixelCanvas.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/world/Engine.h"
#include "run/Trail.h"

namespace MyGame {

namespace {

// Each value needs its own case in DrawSymbol, whose switch has no default: a value without one
// would leave the icon a plain coloured square. The table's first sixteen rows use each symbol
// once, and later rows repeat them in other colours.
enum class Symbol {
    Star4,
    Chevrons,
    Flame,
    Leaf,
    Wave,
    Heart,
    Sun,
    Snowflake,
    Diamond,
    Bubbles,
    Drop,
    Crescent,
    Bolt,
    Planet,
    Triangle,
    Comet
};

// One row of the table. Both colours are stored opaque, as the icon needs them; the fade at the
// ribbon's end is applied when the ribbon is built.
struct TrailLook {
    // Names the prefab and, with "_Icon" added, its picture.
    const char* name;
    glm::vec4 head;
    glm::vec4 tail; // drawn with zero alpha at the very end of the ribbon
    // Nominal width, multiplied by RibbonWidthScale before it reaches the renderer.
    float width;
    Symbol symbol;
};

// Splits a 0xRRGGBB number into channels from 0 to 1 with full alpha. For example 0xffb300 gives
// 255, 179 and 0, so about (1.0, 0.70, 0.0, 1.0).
constexpr glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// In id order, matching the trail table; ribbons widen a little as the trails get grander.
const TrailLook Looks[] = {
    {"Trail_Spark", Rgb(0xfff176), Rgb(0xffb300), 0.18f, Symbol::Star4},
    {"Trail_Breeze", Rgb(0xb3e5fc), Rgb(0x4fc3f7), 0.19f, Symbol::Chevrons},
    {"Trail_Ember", Rgb(0xffab40), Rgb(0xd50000), 0.20f, Symbol::Flame},
    {"Trail_Leaf", Rgb(0x9ccc65), Rgb(0x2e7d32), 0.20f, Symbol::Leaf},
    {"Trail_Wave", Rgb(0x4dd0e1), Rgb(0x1565c0), 0.21f, Symbol::Wave},
    {"Trail_Candy", Rgb(0xff80ab), Rgb(0xea80fc), 0.22f, Symbol::Heart},
    {"Trail_Sunset", Rgb(0xffcc80), Rgb(0xe91e63), 0.22f, Symbol::Sun},
    {"Trail_Frost", Rgb(0x81d4fa), Rgb(0x0277bd), 0.23f, Symbol::Snowflake},
    {"Trail_Neon", Rgb(0x76ff03), Rgb(0x00e5ff), 0.24f, Symbol::Diamond},
    {"Trail_Bubble", Rgb(0x84ffff), Rgb(0xb388ff), 0.24f, Symbol::Bubbles},
    {"Trail_Lava", Rgb(0xff6d00), Rgb(0x3e2723), 0.25f, Symbol::Drop},
    {"Trail_Aurora", Rgb(0x69f0ae), Rgb(0x7c4dff), 0.26f, Symbol::Crescent},
    {"Trail_Thunder", Rgb(0xffff00), Rgb(0x536dfe), 0.26f, Symbol::Bolt},
    {"Trail_Galaxy", Rgb(0xb388ff), Rgb(0x1a237e), 0.27f, Symbol::Planet},
    {"Trail_Prism", Rgb(0xff4081), Rgb(0x448aff), 0.28f, Symbol::Triangle},
    {"Trail_Comet", Rgb(0x40c4ff), Rgb(0x6200ea), 0.30f, Symbol::Comet},
    {"Trail_Amber", Rgb(0xffcf73), Rgb(0xbcbf13), 0.302f, Symbol::Leaf},
    {"Trail_Glacier", Rgb(0x4dfff6), Rgb(0x13bf64), 0.304f, Symbol::Diamond},
    {"Trail_Coral", Rgb(0xff8ce3), Rgb(0xbf1319), 0.306f, Symbol::Planet},
    {"Trail_Jade", Rgb(0x92ff33), Rgb(0xbf8b13), 0.308f, Symbol::Flame},
    {"Trail_Sapphire", Rgb(0x738bff), Rgb(0x0f0e8c), 0.310f, Symbol::Snowflake},
    {"Trail_Ruby", Rgb(0xff624d), Rgb(0x8c4a0e), 0.312f, Symbol::Bolt},
    {"Trail_Emerald", Rgb(0x8cffbb), Rgb(0x178c0e), 0.314f, Symbol::Chevrons},
    {"Trail_Nebula", Rgb(0xc233ff), Rgb(0x8c0e57), 0.316f, Symbol::Sun},
    {"Trail_Topaz", Rgb(0xfffe73), Rgb(0xe63717), 0.318f, Symbol::Crescent},
    {"Trail_Ion", Rgb(0x4dccff), Rgb(0x1785e6), 0.320f, Symbol::Star4},
    {"Trail_Lotus", Rgb(0xff8cbd), Rgb(0xe61724), 0.322f, Symbol::Heart},
    {"Trail_Ivy", Rgb(0x4eff33), Rgb(0x95e617), 0.324f, Symbol::Drop},
    {"Trail_Cobalt", Rgb(0x8973ff), Rgb(0x670b73), 0.326f, Symbol::Comet},
    {"Trail_Saffron", Rgb(0xff9d4d), Rgb(0x730b33), 0.328f, Symbol::Wave},
    {"Trail_Mirage", Rgb(0x8cffe2), Rgb(0x0b736b), 0.330f, Symbol::Bubbles},
    {"Trail_Opal", Rgb(0xff33f7), Rgb(0x730b4a), 0.332f, Symbol::Triangle},
    {"Trail_Zephyr", Rgb(0xd1ff73), Rgb(0xbfa513), 0.334f, Symbol::Leaf},
    {"Trail_Tempest", Rgb(0x4d90ff), Rgb(0x4e13bf), 0.336f, Symbol::Diamond},
    {"Trail_Garnet", Rgb(0xff8c96), Rgb(0xbf13b3), 0.338f, Symbol::Planet},
    {"Trail_Clover", Rgb(0x33ff5d), Rgb(0x13bf55), 0.340f, Symbol::Flame},
    {"Trail_Orchid", Rgb(0xb873ff), Rgb(0x7a0e8c), 0.342f, Symbol::Snowflake},
    {"Trail_Halo", Rgb(0xffd94d), Rgb(0x8c350e), 0.344f, Symbol::Bolt},
    {"Trail_Pearl", Rgb(0x8cf6ff), Rgb(0x0e278c), 0.346f, Symbol::Chevrons},
    {"Trail_Plasma", Rgb(0xff33b3), Rgb(0x510e8c), 0.348f, Symbol::Sun},
    {"Trail_Lime", Rgb(0xa2ff73), Rgb(0x37e617), 0.350f, Symbol::Crescent},
    {"Trail_Cyclone", Rgb(0x4d55ff), Rgb(0x5817e6), 0.352f, Symbol::Star4},
    {"Trail_Blaze", Rgb(0xffa98c), Rgb(0xe61747), 0.354f, Symbol::Heart},
    {"Trail_Fern", Rgb(0x33ffa1), Rgb(0x17b0e6), 0.356f, Symbol::Drop},
    {"Trail_Twilight", Rgb(0xe773ff), Rgb(0x0b0c73), 0.358f, Symbol::Comet},
    {"Trail_Zenith", Rgb(0xe9ff4d), Rgb(0x54730b), 0.360f, Symbol::Wave},
    {"Trail_Lunar", Rgb(0x8cd0ff), Rgb(0x0b2373), 0.362f, Symbol::Bubbles},
    {"Trail_Phoenix", Rgb(0xff336f), Rgb(0x730b5b), 0.364f, Symbol::Triangle},
    {"Trail_Lagoon", Rgb(0x73ff73), Rgb(0x13bf8f), 0.366f, Symbol::Leaf},
    {"Trail_Eclipse", Rgb(0x804dff), Rgb(0x1372bf), 0.368f, Symbol::Diamond},
    {"Trail_Solar", Rgb(0xffcf8c), Rgb(0xbf9613), 0.370f, Symbol::Planet},
    {"Trail_Mint", Rgb(0x33ffe5), Rgb(0x1397bf), 0.372f, Symbol::Flame},
    {"Trail_Pulsar", Rgb(0xff73e8), Rgb(0x640e8c), 0.374f, Symbol::Snowflake},
    {"Trail_Abyss", Rgb(0xaeff4d), Rgb(0x0e8c24), 0.376f, Symbol::Bolt},
    {"Trail_Indigo", Rgb(0x8ca9ff), Rgb(0x0e8c81), 0.378f, Symbol::Chevrons},
    {"Trail_Dragon", Rgb(0xff3b33), Rgb(0x8c2a0e), 0.380f, Symbol::Sun},
    {"Trail_Vortex", Rgb(0x73ffa1), Rgb(0x17e6a6), 0.382f, Symbol::Crescent},
    {"Trail_Quasar", Rgb(0xbc4dff), Rgb(0x3517e6), 0.384f, Symbol::Star4},
};

// Applied to every row alike, so the trails keep their proportions: the narrowest, 0.18, becomes
// 0.324 and the widest, 0.384, about 0.69.
constexpr float RibbonWidthScale = 1.8f;

// Scales the colour channels and leaves alpha alone, so a darkened opaque colour stays opaque.
glm::vec4 Darker(glm::vec4 color, float factor) {
    return {glm::vec3(color) * factor, color.a};
}

// Points round a centre, alternating between the outer and the inner radius, the first straight up.
std::vector<glm::vec2> StarPoints(glm::vec2 centre, int points, float outer, float inner) {
    std::vector<glm::vec2> outline;
    // Two corners per point, a tip and the notch after it. With 4 points there are 8 corners, 45
    // degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        // The cosine is subtracted because y grows downwards in the picture. For a centre of (32,
        // 32) and radii 20 and 6 with 4 points, the outline starts at (32, 12), goes in to about
        // (36.2, 27.8) and out again to (52, 32).
        outline.emplace_back(centre.x + r * std::sin(angle), centre.y - r * std::cos(angle));
    }
    return outline;
}

// The symbol in white, about 40 pixels across, centred on the 64-pixel icon.
void DrawSymbol(PixelCanvas& canvas, Symbol symbol, glm::vec4 back) {
    const glm::vec4 ink(1.0f, 1.0f, 1.0f, 0.95f);
    const glm::vec2 c(32.0f, 32.0f);
    // Order matters within a case: shapes in the back colour are cut-outs and must come after the
    // white shape they cut into.
    switch (symbol) {
    case Symbol::Star4:
        canvas.FillPolygon(StarPoints(c, 4, 20.0f, 6.0f), ink);
        break;
    case Symbol::Chevrons:
        // Two arrowheads pointing right, each made of two strokes that meet at its tip, 10 pixels
        // right of its start.
        for (const float x : {22.0f, 36.0f}) {
            canvas.FillLine({x, 18.0f}, {x + 10.0f, 32.0f}, 5.0f, ink);
            canvas.FillLine({x + 10.0f, 32.0f}, {x, 46.0f}, 5.0f, ink);
        }
        break;
    case Symbol::Flame: {
        const std::array<glm::vec2, 7> outline{
            {{32, 12}, {44, 30}, {44, 40}, {32, 52}, {20, 40}, {20, 30}, {27, 24}}};
        canvas.FillPolygon(outline, ink);
        // Cuts a round hollow into the lower part of the flame.
        canvas.FillCircle({32.0f, 41.0f}, 6.0f, back);
        break;
    }
    case Symbol::Leaf: {
        const std::array<glm::vec2, 6> outline{{{16, 48}, {18, 28}, {30, 16}, {48, 16}, {46, 34}, {34, 46}}};
        canvas.FillPolygon(outline, ink);
        // The leaf's vein, cut along its diagonal from near the stem towards the tip.
        canvas.FillLine({20.0f, 44.0f}, {42.0f, 22.0f}, 2.5f, back);
        break;
    }
    case Symbol::Wave:
        // Two sine waves, one above the other. With a swing of 5 pixels either way their centre
        // lines cover 21 to 31 and 33 to 43, so they stay apart.
        for (const float y : {26.0f, 38.0f})
            for (int i = 0; i < 16; ++i) {
                // Maps t from 0 to 1 onto one full period between x = 14 and x = 50. Sixteen short
                // strokes follow the curve, each starting where the last one ended, so no gaps
                // show.
                const auto at = [y](float t) {
                    return glm::vec2(14.0f + t * 36.0f, y + 5.0f * std::sin(t * glm::two_pi<float>()));
                };
                canvas.FillLine(at(static_cast<float>(i) / 16.0f), at(static_cast<float>(i + 1) / 16.0f),
                                4.5f, ink);
            }
        break;
    case Symbol::Heart: {
        // Two discs form the lobes, together spanning x = 15 to 49. The triangle's top edge, 15.5
        // to 48.5, nearly matches that width, so the sides run on smoothly to the point.
        canvas.FillCircle({24.0f, 26.0f}, 9.0f, ink);
        canvas.FillCircle({40.0f, 26.0f}, 9.0f, ink);
        const std::array<glm::vec2, 3> point{{{15.5f, 29.0f}, {48.5f, 29.0f}, {32.0f, 48.0f}}};
        canvas.FillPolygon(point, ink);
        break;
    }
    case Symbol::Sun:
        // Eight rays, 45 degrees apart, from 14 to 20 pixels out. The disc has radius 10, so a gap
        // of about 4 pixels keeps the rays separate from it.
        for (int i = 0; i < 8; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            canvas.FillLine(c + d * 14.0f, c + d * 20.0f, 3.5f, ink);
        }
        canvas.FillCircle(c, 10.0f, ink);
        break;
    case Symbol::Snowflake:
        // Each stroke passes right through the centre and makes two arms, so three strokes at 0,
        // 60 and 120 degrees give all six.
        for (int i = 0; i < 3; ++i) {
            const float angle = glm::pi<float>() * static_cast<float>(i) / 3.0f;
            const glm::vec2 d(std::sin(angle), std::cos(angle));
            canvas.FillLine(c - d * 19.0f, c + d * 19.0f, 3.5f, ink);
        }
        canvas.FillCircle(c, 4.0f, ink);
        break;
    case Symbol::Diamond: {
        const std::array<glm::vec2, 4> outline{{{32, 12}, {48, 32}, {32, 52}, {16, 32}}};
        canvas.FillPolygon(outline, ink);
        break;
    }
    case Symbol::Bubbles:
        canvas.FillRing({26.0f, 36.0f}, 8.0f, 12.0f, ink);
        canvas.FillRing({42.0f, 22.0f}, 4.0f, 7.0f, ink);
        canvas.FillCircle({43.0f, 43.0f}, 4.0f, ink);
        break;
    case Symbol::Drop: {
        // At the triangle's base, y = 33, the disc is about 10.9 pixels wide to each side of its
        // centre, and the base reaches 11, so the tip joins the round part without a visible step.
        canvas.FillCircle({32.0f, 38.0f}, 12.0f, ink);
        const std::array<glm::vec2, 3> tip{{{32, 12}, {43, 33}, {21, 33}}};
        canvas.FillPolygon(tip, ink);
        break;
    }
    case Symbol::Crescent:
        canvas.FillCircle(c, 18.0f, ink);
        // The covering disc is shifted to the upper right by about 10.8 pixels. Since 10.8 + 15 is
        // more than 18 it crosses the white disc's edge, leaving a crescent instead of a ring.
        canvas.FillCircle({41.0f, 26.0f}, 15.0f, back);
        break;
    case Symbol::Bolt: {
        const std::array<glm::vec2, 6> outline{{{36, 10}, {20, 35}, {31, 35}, {26, 54}, {44, 27}, {33, 27}}};
        canvas.FillPolygon(outline, ink);
        break;
    }
    case Symbol::Planet:
        canvas.FillCircle(c, 11.0f, ink);
        // The ring starts 4 pixels outside the body and is fainter than it, so the two read as
        // separate shapes.
        canvas.FillRing(c, 15.0f, 18.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
        break;
    case Symbol::Triangle: {
        const std::array<glm::vec2, 3> outline{{{32, 13}, {51, 48}, {13, 48}}};
        canvas.FillPolygon(outline, ink);
        // A thin upright cut down the middle splits the triangle into two halves.
        canvas.FillLine({32.0f, 22.0f}, {32.0f, 46.0f}, 2.0f, back);
        break;
    }
    case Symbol::Comet: {
        // The fainter tail runs from the upper left into the star's middle. The star is drawn
        // second so that it covers the tail's end.
        const std::array<glm::vec2, 4> tail{{{14, 14}, {30, 30}, {38, 40}, {24, 32}}};
        canvas.FillPolygon(tail, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
        canvas.FillPolygon(StarPoints({38.0f, 38.0f}, 5, 13.0f, 6.0f), ink);
        break;
    }
    }
}

// Drawn when first shown; the looks are the program's own table.
std::shared_ptr<Platform::Texture> DrawIcon(const TrailLook& look) {
    return PixelCanvas::Picture(64, 64, std::string(look.name) + "_Icon", [&look](PixelCanvas& canvas) {
        // Keeps the picture transparent outside the rounded corners.
        canvas.Clear(glm::vec4(0.0f));
        // This darker square shows as a border 3 pixels wide round the next one. The corner radii
        // differ by the same 3 pixels, 14 against 11, so the border keeps its width round the
        // corners.
        canvas.FillRoundedRect({1.0f, 1.0f}, {63.0f, 63.0f}, 14.0f, Darker(look.tail, 0.7f));
        canvas.FillRoundedRect({4.0f, 4.0f}, {60.0f, 60.0f}, 11.0f, look.head, look.tail);
        // Cut-outs inside the symbol take the square's colour at its middle.
        DrawSymbol(canvas, look.symbol, glm::mix(look.head, look.tail, 0.5f));
    });
}

} // namespace

// Each call makes a new list with its own icons. The position in the list follows the table, so
// moving a row changes which trail an index picks.
std::vector<Platform::Prefab> MakeTrailPrefabs() {
    std::vector<Platform::Prefab> prefabs;
    for (const TrailLook& look : Looks) {
        std::shared_ptr<Platform::Texture> icon = DrawIcon(look);
        // The row is captured by reference, which holds because the table is static. The icon is
        // captured as a shared pointer, so the builder keeps it alive and every trail it builds
        // shows the same picture.
        prefabs.emplace_back(look.name, [&look, icon](Platform::Engine&, Platform::GameObject& root) {
            auto& ribbon = root.AddComponent<Platform::TrailRenderer>();
            // The tail keeps its colour and loses its alpha, so the ribbon fades out in its own
            // hue instead of stopping at a hard edge.
            ribbon.SetColors(look.head, glm::vec4(glm::vec3(look.tail), 0.0f));
            // Seen end-on from the chase camera, the ribbon needs more than its nominal width to read.
            ribbon.SetWidth(look.width * RibbonWidthScale);
            Trail& trail = root.AddComponent<Trail>();
            trail.SetIcon(icon);
            // The ribbon was added before the Trail and is still referred to here, so adding a
            // component must not move those already on the object.
            trail.SetTrailRenderer(&ribbon);
        });
    }
    return prefabs;
}

} // namespace MyGame

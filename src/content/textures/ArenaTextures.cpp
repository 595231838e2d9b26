/*
 * Builds the textures in code: most functions allocate a new named texture of fixed size and hand
 * PaintOnFirstUse a callback that works out its pixels later. Plain patterns compute each colour
 * from x and y and write it directly, while pictures made of shapes draw through a PixelCanvas
 * over the same texture. Repeating pictures fit whole pattern periods into their size, so sizes
 * and pattern constants have to change together. SignGlyphs differs in that it builds one strip,
 * keeps it for the whole run and shares it with its callers.
 */
#include "content/textures/ArenaTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "content/textures/PixelCanvas.h"

namespace MyGame {

namespace {

// Takes 0xRRGGBB and ignores bits above the low 24. For 0xD8B47C the red part is 0xD8 = 216,
// giving 216 / 255, about 0.85.
glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// A fixed pseudo-random value in [0, 1) per pixel, for grain that looks the same on every run.
float Grain(int x, int y) {
    // The arithmetic is unsigned because these products overflow: unsigned values wrap by
    // definition, while signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits reach at most 65535, so dividing by 65536 stays below 1, and a float holds
    // the result exactly.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65536.0f;
}

// Callers pass factors slightly above 1, so the colour is clamped back into range; alpha passes
// through unscaled.
glm::vec4 Shade(glm::vec4 color, float factor) {
    return {glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a};
}

} // namespace

std::shared_ptr<Platform::Texture> ArenaTextures::Sand() {
    // Size must stay an even multiple of Square. With two squares each way, the last column's
    // shade differs from the first's, so the checker carries on across a repeat.
    constexpr int Size = 128, Square = 64;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "ArenaSand");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        const glm::vec4 light = Rgb(0xD8B47C), deep = Rgb(0xD0AB71);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Pixel (70, 10) gives 1 + 0 and takes the deep shade; pixel (70, 70) gives 1 + 1
                // and takes the light one.
                const bool odd = ((x / Square) + (y / Square)) % 2 == 1;
                drawn.SetPixel(x, y, Shade(odd ? deep : light, 0.97f + 0.06f * Grain(x, y)));
            }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::Grass() {
    constexpr int Size = 128;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "ArenaGrass");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        const glm::vec4 light = Rgb(0xA6D987), deep = Rgb(0x88C46E);
        // Turns a pixel index into an angle. Column 128 would land on a full turn, the same as
        // column 0, so the sines join up at the seam.
        const float k = glm::two_pi<float>() / static_cast<float>(Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                const float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) * k;
                // Whole periods across the picture, so it tiles.
                const float wave =
                    0.5f * std::sin(fx + 2.0f * std::sin(fy)) + 0.3f * std::sin(2.0f * fy - fx);
                // The wave stays within 0.8 of zero, so the mix weight runs from 0.1 to 0.9
                // without needing a clamp.
                drawn.SetPixel(x, y,
                               Shade(glm::mix(light, deep, 0.5f + 0.5f * wave), 0.98f + 0.04f * Grain(x, y)));
            }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::TrackLanes() {
    constexpr int Width = 256, Height = 64, Edge = 8;
    auto texture = std::make_shared<Platform::Texture>(Width, Height, "TrackLanes");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        const glm::vec4 clay = Rgb(0xD8653F), line = Rgb(0xFFF8F0);
        // (256 - 16) / 8 gives lanes 30 pixels wide. The assertion below stops a lane count that
        // leaves a remainder: 7 lanes would be 34 wide and fill only 238 of the 240 pixels.
        constexpr int Lane = (Width - 2 * Edge) / TrackLaneCount;
        static_assert(Lane * TrackLaneCount == Width - 2 * Edge, "lanes fill the track exactly");
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // Lane boundaries are counted from the inner side of the edge line. The first one
                // falls on inner 29 and 30, which is x 37 and 38. Inner 0 and 239 also match the
                // modulo test, so the range check drops them to keep the edge lines at 8 pixels.
                const int inner = x - Edge;
                const bool edge = x < Edge || x >= Width - Edge;
                // Two pixels on each lane boundary inside the track.
                const bool laneLine = !edge && inner >= 1 && inner < Width - 2 * Edge - 1 &&
                                      (inner % Lane == 0 || inner % Lane == Lane - 1);
                drawn.SetPixel(x, y, edge || laneLine ? line : Shade(clay, 0.94f + 0.1f * Grain(x, y)));
            }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::BarrierStripes() {
    // The pattern depends on x + y alone, which makes the stripes diagonal, and it repeats every 2
    // * 16 = 32 pixels. Size has to be a multiple of that for the stripes to meet at the seams.
    constexpr int Size = 64, Stripe = 16;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "BarrierStripes");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        const glm::vec4 red = Rgb(0xF0483E), white = Rgb(0xFFFFFF);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                drawn.SetPixel(x, y, ((x + y) / Stripe) % 2 == 0 ? red : white);
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::RampChevrons() {
    constexpr int Width = 128, Height = 64;
    auto texture = std::make_shared<Platform::Texture>(Width, Height, "RampChevrons");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        PixelCanvas canvas(drawn);
        canvas.Clear(Rgb(0xFFB21A));
        // One chevron per repeat, its point toward the top row (the ramp's high end).
        for (const float dy : {-64.0f, 0.0f, 64.0f}) {
            // Rows count downward from the top, so the tip at 14 lies above the arms at 46. The
            // copies are one picture height apart, so a stroke crossing one edge would come in
            // again at the opposite one.
            const float tip = 14.0f + dy, arms = 46.0f + dy;
            canvas.FillLine({16.0f, arms}, {64.0f, tip}, 14.0f, Rgb(0xFFFFFF));
            // Both strokes end on the same tip point, and FillLine's round ends close the corner
            // without a notch.
            canvas.FillLine({64.0f, tip}, {112.0f, arms}, 14.0f, Rgb(0xFFFFFF));
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::Banner() {
    constexpr int Width = 512, Height = 96, Check = 8;
    auto texture = std::make_shared<Platform::Texture>(Width, Height, "Banner");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        PixelCanvas canvas(drawn);
        canvas.Clear(Rgb(0x2F5FD0));
        // The borders are two checks deep, rows 0 to 15 and 80 to 95. SetPixel replaces the blue
        // field there instead of blending with it.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (y < 2 * Check || y >= Height - 2 * Check)
                    drawn.SetPixel(x, y,
                                   ((x / Check) + (y / Check)) % 2 == 0 ? Rgb(0x1B1F2A) : Rgb(0xFFFFFF));
        constexpr int Stars = 7;
        for (int i = 0; i < Stars; ++i) {
            // Each star sits in the middle of its seventh of the width: the first near x 36.6, the
            // fourth at 256. The sum starts in float, so the division by Stars loses no fraction.
            const glm::vec2 centre((static_cast<float>(i) + 0.5f) * Width / Stars, Height * 0.5f);
            std::array<glm::vec2, 10> points;
            for (int p = 0; p < 10; ++p) {
                // Corners are 36 degrees apart, alternating between tips at radius 24 and notches
                // at radius 10. Corner 0 gives (0, -24), straight up since y grows downward, and
                // the star stays clear of both borders.
                const float angle = glm::pi<float>() * static_cast<float>(p) / 5.0f;
                const float radius = p % 2 == 0 ? 24.0f : 10.0f;
                points[static_cast<std::size_t>(p)] =
                    centre + radius * glm::vec2(std::sin(angle), -std::cos(angle));
            }
            canvas.FillPolygon(points, Rgb(0xFFD23F));
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::Glow() {
    constexpr int Size = 64;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "Glow");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Maps pixel centres to the range -1 to 1. Columns 31 and 32 land at equal
                // distances either side of zero, which keeps the glow symmetrical.
                const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / (Size * 0.5f) - 1.0f;
                // Towards the corners the distance exceeds 1, and the clamp keeps those pixels at
                // zero alpha. Squaring must come after it, or the negative values would turn
                // positive and light the corners.
                const float falloff = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
                drawn.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, falloff * falloff));
            }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> ArenaTextures::Streak() {
    constexpr int Width = 16, Height = 128;
    auto texture = std::make_shared<Platform::Texture>(Width, Height, "Streak");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // A straight ramp from the middle to the sides: 0.9375 in columns 7 and 8, down to
                // 0.0625 in columns 0 and 15.
                const float across = 1.0f - std::abs((static_cast<float>(x) + 0.5f) / (Width * 0.5f) - 1.0f);
                // Half a sine wave over the height, close to 0 at both ends and 1 in the middle;
                // it is squared below for a softer fade.
                const float along = std::sin(glm::pi<float>() * (static_cast<float>(y) + 0.5f) / Height);
                drawn.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, across * along * along));
            }
    });
    return texture;
}

std::shared_ptr<const Platform::GlyphStrip> ArenaTextures::SignGlyphs() {
    // The static local runs its initializer once, on the first call, even if several threads
    // arrive together. Later calls return the same strip.
    static const std::shared_ptr<const Platform::GlyphStrip> strip = [] {
        // Fourteen characters of 64 pixels make a texture 896 x 96, with cells in the order of the
        // string. Advances are pushed in that same order, so one index serves the character, its
        // cell and its advance.
        constexpr int CellWidth = 64, CellHeight = 96;
        const std::string characters = "0123456789m-+.";
        auto glyphs = std::make_shared<Platform::GlyphStrip>();
        glyphs->characters = characters;
        glyphs->texture = std::make_shared<Platform::Texture>(CellWidth * static_cast<int>(characters.size()),
                                                              CellHeight, "SignGlyphs");
        // The strip's characters and advances are known at once; its picture is drawn when first shown.
        for (const char c : characters)
            glyphs->advances.push_back(c == 'm' ? 0.95f : c == '1' ? 0.6f : c == '.' ? 0.4f : 0.72f);
        // The characters are captured by copy because the painting runs after this initializer's
        // local string is gone.
        glyphs->texture->PaintOnFirstUse([characters](Platform::Texture& drawn) {
            PixelCanvas canvas(drawn);
            const glm::vec4 ink = Rgb(0xFFFFFF), edge = Rgb(0x14203A);
            // The clear background keeps the outline's navy at zero alpha, so filtering at the rim
            // blends navy with navy rather than with another colour.
            canvas.Clear(glm::vec4(glm::vec3(edge), 0.0f));
            constexpr float Stroke = 10.0f, Edge = 4.0f;
            // Strokes in a cell's pixels (y down); arcs run from angle a0 to a1 (degrees, counter-clockwise
            // on screen, 0 to the right).
            // Every glyph's strokes are kept until the cell is done: all outlines go down before any ink,
            // so where strokes cross the outline never cuts the ink.
            float cellLeft = 0.0f;
            // The line collects the points of the stroke in progress, and strokes holds the
            // finished ones of the current cell. Both are empty again when the next cell starts.
            std::vector<glm::vec2> line;
            std::vector<std::vector<glm::vec2>> strokes;
            // Ends the current stroke. A lone point is doubled because painting needs pairs; the
            // segment of zero length then comes out as a round dot, which is how '.' is drawn.
            const auto stroke = [&] {
                if (line.size() == 1)
                    line.push_back(line.front());
                strokes.push_back(line);
                line.clear();
            };
            // The outline is 10 + 2 * 4 = 18 wide, leaving 4 pixels of navy on each side of the
            // ink. The cell's offset is added only here, so glyph points stay relative to their
            // own cell.
            const auto paint = [&] {
                for (const auto& [width, color] :
                     {std::pair(Stroke + 2.0f * Edge, edge), std::pair(Stroke, ink)})
                    for (const std::vector<glm::vec2>& points : strokes)
                        for (std::size_t i = 0; i + 1 < points.size(); ++i)
                            canvas.FillLine(points[i] + glm::vec2(cellLeft, 0.0f),
                                            points[i + 1] + glm::vec2(cellLeft, 0.0f), width, color);
                strokes.clear();
            };
            const auto to = [&](float x, float y) { line.emplace_back(x, y); };
            // Adds 21 points to the line in progress without ending it, so a following point is
            // joined on by a straight segment. An end angle below the start runs clockwise, and 0
            // to 360 repeats the first point to close the loop.
            const auto arc = [&](float cx, float cy, float rx, float ry, float a0, float a1) {
                constexpr int Steps = 20;
                for (int i = 0; i <= Steps; ++i) {
                    const float a = glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / Steps);
                    to(cx + rx * std::cos(a), cy - ry * std::sin(a));
                }
            };
            for (std::size_t cell = 0; cell < characters.size(); ++cell) {
                cellLeft = static_cast<float>(cell) * CellWidth;
                switch (characters[cell]) {
                case '0':
                    arc(32, 48, 15, 31, 0, 360);
                    break;
                case '1':
                    to(21, 28), to(34, 17), to(34, 79);
                    break;
                case '2':
                    arc(32, 32, 15, 15, 160, -40), to(17, 79), to(48, 79);
                    break;
                case '3':
                    // Both arcs touch at (31, 47): the upper one ends at 32 + 15 and the lower one
                    // starts at 63 - 16. Moving either one needs the other to follow.
                    arc(31, 32, 14, 15, 150, -90);
                    stroke();
                    arc(31, 63, 16, 16, 90, -150);
                    break;
                case '4':
                    // One unbroken stroke: up the stem, down the diagonal, then across and past
                    // the stem at x 41.
                    to(41, 79), to(41, 17), to(15, 60), to(50, 60);
                    break;
                case '5':
                    to(46, 17), to(21, 17), to(19, 45);
                    arc(31, 60, 16, 18, 130, -140);
                    break;
                case '6':
                    arc(32, 62, 16, 17, 0, 360);
                    stroke();
                    arc(38, 52, 22, 35, 180, 75);
                    break;
                case '7':
                    to(15, 17), to(49, 17), to(27, 79);
                    break;
                case '8':
                    arc(32, 32, 13, 15, 0, 360);
                    stroke();
                    arc(32, 63, 16, 16, 0, 360);
                    break;
                case '9':
                    arc(32, 34, 16, 17, 0, 360);
                    stroke();
                    arc(26, 44, 22, 35, 0, -105);
                    break;
                case 'm':
                    to(10, 79), to(10, 46);
                    stroke();
                    // The first arch ends at (32, 54) and drops to the baseline; the second starts
                    // at that same point, so the two share the middle stem.
                    arc(21, 54, 11, 10, 180, 0), to(32, 79);
                    stroke();
                    arc(43, 54, 11, 10, 180, 0), to(54, 79);
                    break;
                case '+':
                    to(16, 52), to(48, 52);
                    stroke();
                    to(32, 36), to(32, 68);
                    break;
                case '.':
                    to(32, 76);
                    break;
                // A character added to the string without a case of its own would also be drawn as
                // this dash.
                default: // '-'
                    to(20, 56), to(44, 56);
                    break;
                }
                // Closes the cell's last stroke, so the cases above call stroke() only between
                // strokes. Painting has to follow before cellLeft moves on to the next cell.
                stroke();
                paint();
            }
        });
        return std::shared_ptr<const Platform::GlyphStrip>(std::move(glyphs));
    }();
    return strip;
}

} // namespace MyGame

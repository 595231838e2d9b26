/*
 * Computes the road and finish-band pictures pixel by pixel. Each texture function sets up a
 * texture of fixed size and hands it a paint function that runs when the picture is first needed,
 * so assembling the looks draws nothing. The paint functions capture nothing and rely on
 * compile-time sizes and the shared colours below.
 */
#include "content/textures/RoadTextures.h"

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace MyGame {

namespace {

const glm::vec4 Slate(0.24f, 0.27f, 0.32f, 1.0f);
const glm::vec4 Light(0.88f, 0.90f, 0.93f, 1.0f);
const glm::vec4 Joint(0.46f, 0.50f, 0.56f, 1.0f);
const glm::vec4 CheckerDark(0.08f, 0.08f, 0.10f, 1.0f);
const glm::vec4 CheckerLight(0.97f, 0.97f, 0.97f, 1.0f);

// A small fixed brightness change per tile, so the paving does not look printed.
float TileShade(int column, int row) {
    // Remainders 0 to 15 map to factors 0.96 to 1.04: column 1, row 0 leaves 13 and gives about
    // 1.029. The products are formed in int before the cast, so column must not exceed 29 nor row
    // 110.
    const std::uint32_t hash =
        static_cast<std::uint32_t>(column * 73856093) ^ static_cast<std::uint32_t>(row * 19349663);
    return 0.96f + 0.08f * static_cast<float>(hash % 16u) / 15.0f;
}

} // namespace

std::shared_ptr<Platform::Texture> RoadTextures::SlateStripes() {
    constexpr int Width = 64, Height = 128, Edge = 3, EdgeInset = 3, Dash = 4, DashLength = 64;
    auto texture = std::make_shared<Platform::Texture>(Width, Height, "RoadSlateStripes");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const bool edge = (x >= EdgeInset && x < EdgeInset + Edge) ||
                                  (x >= Width - EdgeInset - Edge && x < Width - EdgeInset);
                // The dash fills x 30 to 33 and y 32 to 95. The 32 dark rows at either end join up
                // between repetitions into a gap as long as the dash.
                const bool dash = x >= Width / 2 - Dash / 2 && x < Width / 2 + Dash / 2 &&
                                  y >= (Height - DashLength) / 2 && y < (Height + DashLength) / 2;
                drawn.SetPixel(x, y, edge || dash ? Light : Slate);
            }
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> RoadTextures::SlateTiles() {
    constexpr int Size = 64, Tile = 32, JointWidth = 2;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "RoadSlateTiles");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                // Rows of tiles are offset by half a tile, like laid paving.
                const int shifted = (x + ((y / Tile) % 2) * Tile / 2) % Size;
                // In the second row x = 63 and x = 0 shift to 15 and 16, so the tile cut by the
                // texture's edge keeps one shade; its joint starts at x = 48, which shifts to 0.
                const bool joint = shifted % Tile < JointWidth || y % Tile < JointWidth;
                const glm::vec4 tile = Slate * TileShade(shifted / Tile, y / Tile);
                // The shade has scaled alpha too, so alpha is set back to 1.
                drawn.SetPixel(x, y, joint ? Joint : glm::vec4(glm::vec3(tile), 1.0f));
            }
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> RoadTextures::FinishChecker() {
    constexpr int Cell = 8, Across = 4, Along = 10;
    auto texture = std::make_shared<Platform::Texture>(Across * Cell, Along * Cell, "FinishChecker");
    // Nearest sampling keeps the squares' borders hard when the picture is enlarged.
    texture->SetFilter(Platform::Texture::Filter::Nearest);
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < Along * Cell; ++y)
            for (int x = 0; x < Across * Cell; ++x)
                drawn.SetPixel(x, y, (x / Cell + y / Cell) % 2 == 0 ? CheckerDark : CheckerLight);
    });
    return texture;
}

std::vector<std::shared_ptr<const RoadInfoData>> RoadTextures::RoadLooks() {
    // Every call makes new textures and looks, so keep the result to share them.
    return {std::make_shared<const RoadInfoData>(SlateStripes(), StripesUnitLength, 0.15f),
            std::make_shared<const RoadInfoData>(SlateTiles(), TilesUnitLength, 0.2f)};
}

} // namespace MyGame

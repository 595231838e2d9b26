#include "content/textures/RoadTextures.h"

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace MyGame {

namespace {

const glm::vec4 kSlate(0.24f, 0.27f, 0.32f, 1.0f);
const glm::vec4 kLight(0.88f, 0.90f, 0.93f, 1.0f);
const glm::vec4 kJoint(0.46f, 0.50f, 0.56f, 1.0f);
const glm::vec4 kCheckerDark(0.08f, 0.08f, 0.10f, 1.0f);
const glm::vec4 kCheckerLight(0.97f, 0.97f, 0.97f, 1.0f);

// A small fixed brightness change per tile, so the paving does not look printed.
float TileShade(int column, int row) {
    const std::uint32_t hash =
        static_cast<std::uint32_t>(column * 73856093) ^ static_cast<std::uint32_t>(row * 19349663);
    return 0.96f + 0.08f * static_cast<float>(hash % 16u) / 15.0f;
}

} // namespace

std::shared_ptr<Platform::Texture> RoadTextures::SlateStripes() {
    constexpr int kWidth = 64, kHeight = 128, kEdge = 3, kEdgeInset = 3, kDash = 4, kDashLength = 64;
    auto texture = std::make_shared<Platform::Texture>(kWidth, kHeight, "RoadSlateStripes");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool edge = (x >= kEdgeInset && x < kEdgeInset + kEdge) ||
                                  (x >= kWidth - kEdgeInset - kEdge && x < kWidth - kEdgeInset);
                const bool dash = x >= kWidth / 2 - kDash / 2 && x < kWidth / 2 + kDash / 2 &&
                                  y >= (kHeight - kDashLength) / 2 && y < (kHeight + kDashLength) / 2;
                drawn.SetPixel(x, y, edge || dash ? kLight : kSlate);
            }
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> RoadTextures::SlateTiles() {
    constexpr int kSize = 64, kTile = 32, kJointWidth = 2;
    auto texture = std::make_shared<Platform::Texture>(kSize, kSize, "RoadSlateTiles");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Rows of tiles are offset by half a tile, like laid paving.
                const int shifted = (x + ((y / kTile) % 2) * kTile / 2) % kSize;
                const bool joint = shifted % kTile < kJointWidth || y % kTile < kJointWidth;
                const glm::vec4 tile = kSlate * TileShade(shifted / kTile, y / kTile);
                drawn.SetPixel(x, y, joint ? kJoint : glm::vec4(glm::vec3(tile), 1.0f));
            }
        }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> RoadTextures::FinishChecker() {
    constexpr int kCell = 8, kAcross = 4, kAlong = 10;
    auto texture = std::make_shared<Platform::Texture>(kAcross * kCell, kAlong * kCell, "FinishChecker");
    texture->SetFilter(Platform::Texture::Filter::Nearest);
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        for (int y = 0; y < kAlong * kCell; ++y)
            for (int x = 0; x < kAcross * kCell; ++x)
                drawn.SetPixel(x, y, (x / kCell + y / kCell) % 2 == 0 ? kCheckerDark : kCheckerLight);
    });
    return texture;
}

std::vector<std::shared_ptr<const RoadInfoData>> RoadTextures::RoadLooks() {
    return {std::make_shared<const RoadInfoData>(SlateStripes(), kStripesUnitLength, 0.15f),
            std::make_shared<const RoadInfoData>(SlateTiles(), kTilesUnitLength, 0.2f)};
}

} // namespace MyGame

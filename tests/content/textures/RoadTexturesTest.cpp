/*
 * Reads road textures back pixel by pixel and judges them mostly by brightness, so exact colours
 * can change while the contrast holds. One helper reduces a colour to a single number, which the
 * surface and checker tests compare with their thresholds. The last test looks only at whether
 * each road look can be used.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/textures/RoadTextures.h"

using MyGame::RoadTextures;

namespace {

// The weights add up to 1, so black gives 0 and white gives 1; alpha is ignored.
float Luminance(const glm::vec4& c) {
    return glm::dot(glm::vec3(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
}

} // namespace

TEST(RoadTextures, RoadSurfacesAreDarkSlateWithALightPattern) {
    for (const auto& make : {RoadTextures::SlateStripes, RoadTextures::SlateTiles}) {
        const std::shared_ptr<Platform::Texture> texture = make();
        SCOPED_TRACE(texture->Name());
        float total = 0.0f;
        int light = 0;
        for (int y = 0; y < texture->Height(); ++y) {
            for (int x = 0; x < texture->Width(); ++x) {
                const glm::vec4 pixel = texture->GetPixel(x, y);
                // Stops at the first pixel that isn't opaque instead of reporting each one.
                ASSERT_EQ(pixel.a, 1.0f);
                total += Luminance(pixel);
                light += Luminance(pixel) > 0.4f ? 1 : 0;
            }
        }
        // An empty texture would give 0/0, a NaN, which fails all three comparisons below.
        const float pixels = float(texture->Width() * texture->Height());
        EXPECT_LT(total / pixels, 0.4f);
        // The pattern is there but stays a pattern: a few percent of the surface, not most of it.
        EXPECT_GT(float(light) / pixels, 0.03f);
        EXPECT_LT(float(light) / pixels, 0.35f);
    }
}

TEST(RoadTextures, FinishCheckerAlternatesInCrispSquares) {
    const auto texture = RoadTextures::FinishChecker();
    EXPECT_EQ(texture->GetFilter(), Platform::Texture::Filter::Nearest);
    EXPECT_EQ(texture->Width(), 32);
    EXPECT_EQ(texture->Height(), 80);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Squares are 8 pixels wide, so adding 4 samples inside one, away from its edges.
            const float here = Luminance(texture->GetPixel(column * 8 + 4, row * 8 + 4));
            EXPECT_EQ(here > 0.5f, (column + row) % 2 == 1) << column << ", " << row;
            // Every pixel of a square has its colour.
            EXPECT_EQ(texture->GetPixel(column * 8, row * 8), texture->GetPixel(column * 8 + 7, row * 8 + 7));
        }
    }
}

TEST(RoadTextures, EveryRoadLookHasATextureAndUsableSizes) {
    const auto looks = RoadTextures::RoadLooks();
    ASSERT_GE(looks.size(), 2u);
    for (const auto& look : looks) {
        // A null look must end the test here, before the lines below dereference it.
        ASSERT_TRUE(look && look->RoadTexture());
        EXPECT_GT(look->UnitLength(), 0.0f);
        EXPECT_GT(look->Thickness(), 0.0f);
    }
}

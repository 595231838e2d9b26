/*
 * Lays out twelve tiles in two rows of six, hands them to a StartLine and steps the engine to
 * watch them hide, wait and rise. The first step after SetTiles sinks and hides the tiles, and
 * ShowLine then starts the wave.
 */
#include <vector>

#include <gtest/gtest.h>

#include "geometry/StartLine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(StartLineTest, TilesRiseInADiagonalWaveFromBelowTheGround) {
    Platform::Engine engine;
    Platform::GameObject& object = engine.CreateObject("StartLine");
    std::vector<Platform::Transform*> tiles;
    for (int i = 0; i < 12; ++i) {
        Platform::Transform& tile = engine.CreateObject("Tile", &object.GetTransform()).GetTransform();
        // Column is i % 6 and row is i / 6, so tile 11 sits at x 5, z 1. Tile 3 alone is raised to
        // 2, which tells a drop measured from the tile's own height from a fixed starting depth.
        tile.SetLocalPosition({static_cast<float>(i % 6), i == 3 ? 2.0f : 0.0f, static_cast<float>(i / 6)});
        tiles.push_back(&tile);
    }
    MyGame::StartLine& line = object.AddComponent<MyGame::StartLine>();
    line.SetTiles(tiles);
    engine.Step(Frame);
    for (const Platform::Transform* tile : tiles)
        EXPECT_FALSE(tile->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(tiles[3]->LocalPosition().y, -6.0f) << "a tile set at 2 starts 8 below it";
    EXPECT_FLOAT_EQ(tiles[11]->LocalPosition().y, -8.0f);

    line.ShowLine();
    for (const Platform::Transform* tile : tiles)
        EXPECT_TRUE(tile->GetGameObject().ActiveSelf());
    // Tile 11 (row 1, column 5) waits 0.6 s, then rises for 0.6 s.
    for (int i = 0; i < 36; ++i)
        engine.Step(Frame);
    EXPECT_FLOAT_EQ(tiles[11]->LocalPosition().y, -8.0f);
    EXPECT_GT(tiles[0]->LocalPosition().y, -0.01f) << "tile 0 rose at once";
    for (int i = 0; i < 36; ++i)
        engine.Step(Frame);
    // The tiles end at height 0, even tile 3 that was set at 2; the check after this shows that
    // its x is left alone.
    for (const Platform::Transform* tile : tiles)
        EXPECT_FLOAT_EQ(tile->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(tiles[3]->LocalPosition().x, 3.0f);
}

} // namespace

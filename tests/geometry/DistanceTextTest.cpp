/*
 * Runs a distance marker and its label through the same two distances, once with the engine
 * presenting and once without, and compares the text each of them holds.
 */
#include "geometry/DistanceText.h"

#include <gtest/gtest.h>

#include "content/templates/ArenaPieces.h"
#include "platform/graphics/TextMesh.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

// The marker always knows its text; its label lays the glyphs out only where the frames are drawn.
TEST(DistanceTextTest, TheLabelShowsTheDistanceOnlyWhenTheEngineDrawsIt) {
    for (const bool presenting : {true, false}) {
        SCOPED_TRACE(presenting ? "presenting" : "nobody draws");
        Platform::Engine engine;
        engine.SetPresenting(presenting);
        Platform::GameObject& object = engine.CreateObject("DistanceText");
        Platform::TextMesh& label = MyGame::ArenaPieces::DressDistanceSign(engine, object);
        MyGame::DistanceText& marker = object.AddComponent<MyGame::DistanceText>();
        marker.SetLabel(&label);
        marker.SetDistance(300);
        EXPECT_EQ(marker.Text(), "300m");
        EXPECT_EQ(label.Text(), presenting ? "300m" : "");
        // The lowest int is built by subtraction because 2147483648 alone does not fit an int. It
        // has no positive counterpart either, so its digits cannot come from negating it.
        marker.SetDistance(-2147483647 - 1);
        EXPECT_EQ(marker.Text(), "-2147483648m");
        EXPECT_EQ(label.Text(), presenting ? "-2147483648m" : "");
    }
}

} // namespace

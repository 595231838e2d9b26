/*
 * Places an arrow under a moving racer, steps the engine frame by frame and reads the arrow's
 * forward direction, which starts along +z. The arrow should turn towards its target only while it
 * is shown and frames are drawn. A last test checks the distance marker's text.
 */
#include <gtest/gtest.h>

#include "geometry/DistanceText.h"
#include "geometry/GuideArrow.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(GuideArrowTest, TheShownArrowTurnsToItsTargetOnTheNextFrame) {
    Platform::Engine engine;
    Platform::GameObject& racer = engine.CreateObject("Racer");
    Platform::GameObject& object = engine.CreateObject("GuideArrow", &racer.GetTransform());
    MyGame::GuideArrow& arrow = object.AddComponent<MyGame::GuideArrow>();
    arrow.SetTargetPos({0.0f, 0.0f, 18.0f});
    arrow.Hide();
    racer.GetTransform().SetPosition({18.0f, 0.0f, 0.0f});
    engine.Step(Frame);
    EXPECT_NEAR(object.GetTransform().Forward().z, 1.0f, 1e-5f) << "a hidden arrow does not turn";

    arrow.Show();
    engine.Step(Frame);
    // From the racer at x 18 to the target at z 18 the way is (-18, 0, 18), which at length 1 is
    // (-0.70711, 0, 0.70711).
    const glm::vec3 forward = object.GetTransform().Forward();
    EXPECT_NEAR(forward.x, -0.70711f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.70711f, 1e-4f);
    // Now the target lies 12 units behind the racer, so forward must flip to -z.
    racer.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    engine.Step(Frame);
    EXPECT_NEAR(object.GetTransform().Forward().z, -1.0f, 1e-5f);
}

TEST(GuideArrowTest, AShownArrowTurnsOnlyWhileFramesAreDrawn) {
    Platform::Engine engine;
    engine.SetPresenting(false);
    Platform::GameObject& racer = engine.CreateObject("Racer");
    Platform::GameObject& object = engine.CreateObject("GuideArrow", &racer.GetTransform());
    MyGame::GuideArrow& arrow = object.AddComponent<MyGame::GuideArrow>();
    // The target is behind the arrow, so 1 and -1 tell an unturned arrow from a turned one.
    arrow.SetTargetPos({0.0f, 0.0f, -18.0f});
    arrow.Show();
    engine.Step(Frame);
    EXPECT_NEAR(object.GetTransform().Forward().z, 1.0f, 1e-5f) << "nobody draws";

    engine.SetPresenting(true);
    engine.Step(Frame);
    EXPECT_NEAR(object.GetTransform().Forward().z, -1.0f, 1e-5f) << "drawn again";
}

TEST(DistanceTextTest, ShowsPlainDecimalMetres) {
    Platform::Engine engine;
    MyGame::DistanceText& marker = engine.CreateObject("DistanceText").AddComponent<MyGame::DistanceText>();
    for (const auto& [meters, text] :
         {std::pair{0, "0m"}, {300, "300m"}, {1200, "1200m"}, {2147483647, "2147483647m"}, {-100, "-100m"}}) {
        marker.SetDistance(meters);
        EXPECT_EQ(marker.Text(), text);
    }
}

} // namespace

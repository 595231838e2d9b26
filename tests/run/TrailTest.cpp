/*
 * Checks the ribbon lifetime that a Trail derives from its speed and writes to its TrailRenderer,
 * and that a speed is harmless while no renderer is set.
 */
#include <gtest/gtest.h>

#include "platform/graphics/TrailRenderer.h"
#include "platform/world/Engine.h"
#include "run/Trail.h"

using MyGame::Trail;

namespace {

TEST(Trail, RibbonLifetimeFollowsTheSpeed) {
    Platform::Engine engine;
    Platform::GameObject& object = engine.CreateObject("Trail");
    Platform::TrailRenderer& ribbon = object.AddComponent<Platform::TrailRenderer>();
    Trail& trail = object.AddComponent<Trail>();
    trail.SetTrailRenderer(&ribbon);
    // Pairs such as 1.49 and 1.5 pin both step edges; from 3 on the values fit 4 / speed, as 4 / 8
    // = 0.5.
    const struct {
        float speed, lifetime;
    } cases[] = {{0.0f, 3.5f}, {1.49f, 3.5f}, {1.5f, 1.5f}, {2.99f, 1.5f}, {3.0f, 4.0f / 3.0f}, {8.0f, 0.5f}};
    for (const auto& c : cases) {
        trail.UpdateSpeed(c.speed);
        EXPECT_FLOAT_EQ(ribbon.Time(), c.lifetime) << "speed " << c.speed;
    }
}

TEST(Trail, WithoutARibbonASpeedChangesNothing) {
    Platform::Engine engine;
    Trail& trail = engine.CreateObject("Trail").AddComponent<Trail>();
    trail.UpdateSpeed(8.0f);
    EXPECT_EQ(trail.GetTrailRenderer(), nullptr);
}

} // namespace

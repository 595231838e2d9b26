#include <cmath>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "platform/graphics/Camera.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

// The horizontal field of view, in degrees, that a projection gives a screen of that aspect.
float HorizontalDegrees(const Platform::Camera& camera, float aspect) {
    const glm::mat4 projection = camera.ProjectionMatrix(aspect);
    return glm::degrees(2.0f * std::atan(1.0f / projection[0][0]));
}

// A camera with a least horizontal view widens upright screens only, and the points it projects land
// where it draws them.
TEST(CameraTest, AnUprightScreenWidensTheViewUntilItHoldsTheLeastHorizontalField) {
    Platform::Engine engine;
    Platform::Camera& camera = engine.CreateObject("Camera").AddComponent<Platform::Camera>();
    camera.fieldOfView = 45.0f;
    struct Case {
        float least;
        float aspect;
        float vertical;
    };
    const Case cases[] = {
        {0.0f, 9.0f / 16.0f, 45.0f},  // no least field: the vertical one stands
        {45.0f, 16.0f / 9.0f, 45.0f}, // wide already (74 degrees across)
        {45.0f, 1.0f, 45.0f},         // square: exactly the least field across
        {45.0f, 9.0f / 16.0f, glm::degrees(2.0f * std::atan(std::tan(glm::radians(22.5f)) * 16.0f / 9.0f))},
    };
    for (const Case& c : cases) {
        camera.minHorizontalFieldOfView = c.least;
        EXPECT_NEAR(camera.VerticalFieldOfView(c.aspect), c.vertical, 1e-3f) << c.least << " " << c.aspect;
        EXPECT_GE(HorizontalDegrees(camera, c.aspect), c.least - 1e-3f) << c.least << " " << c.aspect;
    }
    // A point at the edge of the least field lands on the screen's edge.
    camera.minHorizontalFieldOfView = 45.0f;
    const float x = std::tan(glm::radians(22.5f)) * 10.0f;
    const glm::vec3 edge = camera.WorldToScreenPoint({x, 0.0f, 10.0f}, 720.0f, 1280.0f);
    EXPECT_NEAR(edge.x, 720.0f, 0.5f);
    EXPECT_NEAR(edge.y, 640.0f, 0.5f);
}

} // namespace

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/graphics/CameraRig.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Where the rig stands once it has settled behind a target turned a quarter to the right, in each frame.
TEST(CameraRigTest, TheFollowOffsetTurnsWithTheTargetOnlyWhenBoundToItsHeading) {
    struct Case {
        Platform::CameraRig::Binding binding;
        glm::vec3 expected;
    };
    const Case cases[] = {
        // Facing +x, "behind" the target is -x and its right is -z.
        {Platform::CameraRig::Binding::TargetHeading, {-9.0f + 2.0f, 12.0f, -1.0f + 3.0f}},
        {Platform::CameraRig::Binding::World, {2.0f + 1.0f, 12.0f, 3.0f - 9.0f}},
    };
    for (const Case& c : cases) {
        Platform::Engine engine;
        Platform::Transform& target = engine.CreateObject("Target").GetTransform();
        target.SetPosition({2.0f, 0.0f, 3.0f});
        target.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        Platform::CameraRig& rig = engine.CreateObject("Rig").AddComponent<Platform::CameraRig>();
        rig.binding = c.binding;
        rig.SetFollow(&target);
        rig.SetLookAt(&target);
        rig.SetFollowOffset({1.0f, 12.0f, -9.0f});
        for (int i = 0; i < 120; ++i)
            engine.Step(Frame);
        const glm::vec3 at = rig.GetTransform().Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << static_cast<int>(c.binding);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << static_cast<int>(c.binding);
        EXPECT_NEAR(at.z, c.expected.z, 1e-3f) << static_cast<int>(c.binding);
    }
}

} // namespace

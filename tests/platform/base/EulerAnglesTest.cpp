#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtx/euler_angles.hpp>

#include "platform/base/EulerAngles.h"

namespace {

const glm::vec3 Axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Two quaternions are the same rotation when they move every axis alike (q and -q included).
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    for (const glm::vec3& axis : Axes) {
        const glm::vec3 a = actual * axis;
        const glm::vec3 e = expected * axis;
        EXPECT_NEAR(a.x, e.x, 1e-5f);
        EXPECT_NEAR(a.y, e.y, 1e-5f);
        EXPECT_NEAR(a.z, e.z, 1e-5f);
    }
}

// Angles are compared round the circle: 359.99997 is as near to 0 as 0.00003. The range itself is
// checked on its own.
void ExpectAnglesNear(glm::vec3 actual, glm::vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        const float apart = std::fmod(std::fabs(actual[i] - expected[i]), 360.0f);
        EXPECT_LT(std::fmin(apart, 360.0f - apart), 1e-3f) << "angle " << i << " is " << actual[i];
    }
}

} // namespace

TEST(EulerAngles, AppliesZThenXThenY) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 from;
        glm::vec3 to;
    };
    // Each pair of axes in an order that tells the two orders apart.
    const Case cases[] = {
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z);
        const glm::vec3 moved = Platform::EulerToQuat(c.degrees) * c.from;
        EXPECT_NEAR(glm::distance(moved, c.to), 0.0f, 1e-6f);
    }
}

TEST(EulerAngles, MatchesTheYxzMatrix) {
    const glm::vec3 angles[] = {{10, 20, 30}, {-75, 200, -5}, {120, -45, 300}};
    for (const glm::vec3& degrees : angles) {
        const glm::vec3 r = glm::radians(degrees);
        ExpectSameRotation(Platform::EulerToQuat(degrees), glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
    }
}

TEST(EulerAngles, AnglesComeBackWrappedIntoAFullTurn) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{10, 370, -720}, {10, 10, 0}},
        {{45, 135, 225}, {45, 135, 225}},
        {{-89, -179, -1}, {271, 181, 359}},
        // x past 90 has a twin with x within +-90, which is the one read back.
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z);
        ExpectAnglesNear(Platform::QuatToEuler(Platform::EulerToQuat(c.degrees)), c.expected);
    }
}

TEST(EulerAngles, AnglesAreAlwaysInZeroTo360AndGiveTheSameRotation) {
    // Includes angles a hair below zero, which must not come back as 360, and gimbal lock at x = +-90.
    const float values[] = {-1e-6f, 0.0f, 1e-6f, 90.0f, -90.0f, 179.9f, 333.3f, -1000.0f};
    for (const float x : values)
        for (const float y : values)
            for (const float z : values) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                const glm::quat rotation = Platform::EulerToQuat({x, y, z});
                const glm::vec3 angles = Platform::QuatToEuler(rotation);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(angles[i], 0.0f);
                    EXPECT_LT(angles[i], 360.0f);
                    EXPECT_FALSE(std::signbit(angles[i]));
                }
                ExpectSameRotation(Platform::EulerToQuat(angles), rotation);
            }
}

TEST(EulerAngles, QuatToEulerAcceptsAnyLength) {
    const glm::quat rotation = Platform::EulerToQuat({20, 40, 60});
    ExpectAnglesNear(Platform::QuatToEuler(rotation * 3.0f), {20, 40, 60});
    ExpectAnglesNear(Platform::QuatToEuler(glm::quat(0, 0, 0, 0)), {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Platform::QuatToEuler(glm::quat(nan, 0, 0, 0)).y));
}

/*
 * Checks that a rotation survives being written as a short text of degrees and read back. Expected
 * rotations come from Platform::EulerToQuat or from vectors turned by hand. They are compared by
 * their effect on vectors, since one rotation can have several sets of angles.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Error.h"
#include "platform/base/EulerAngles.h"
#include "services/QuaternionConvertor.h"

using MyGame::QuaternionConvertor;

namespace {

// Compares the turned unit axes, not the four components: q and -q turn every vector alike, so a
// flipped sign still passes.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        const glm::vec3 a = actual * axis;
        const glm::vec3 e = expected * axis;
        EXPECT_NEAR(a.x, e.x, 1e-5f);
        EXPECT_NEAR(a.y, e.y, 1e-5f);
        EXPECT_NEAR(a.z, e.z, 1e-5f);
    }
}

} // namespace

TEST(QuaternionConvertor, WritesEulerAnglesInAFullTurn) {
    struct Case {
        glm::vec3 degrees;
        const char* text;
    };
    // Negative angles gain a full turn: -90 + 360 = 270.
    const Case cases[] = {
        {{0, 0, 0}, "x:0,y:0,z:0"},
        {{0, -90, 0}, "x:0,y:270,z:0"},
        {{-45, 0, 0}, "x:315,y:0,z:0"},
        {{0, 0, -150}, "x:0,y:0,z:210"},
    };
    for (const Case& c : cases) {
        const glm::quat rotation = Platform::EulerToQuat(c.degrees);
        const nlohmann::json token = QuaternionConvertor::Write(rotation);
        ASSERT_TRUE(token.is_string());
        EXPECT_EQ(token.get<std::string>(), c.text);
        ExpectSameRotation(QuaternionConvertor::Read(token), rotation);
    }
}

TEST(QuaternionConvertor, ReadsAnglesAppliedAboutZThenXThenY) {
    EXPECT_NEAR(glm::distance(QuaternionConvertor::Read("y:90") * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)),
                0.0f, 1e-6f);
    // x first takes (0, 1, 0) to (0, 0, 1), and y then takes that to (1, 0, 0). Turning about y
    // first would end at (0, 0, 1), so the order of the pieces in the text does not matter.
    EXPECT_NEAR(
        glm::distance(QuaternionConvertor::Read("y:90,x:90") * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)), 0.0f,
        1e-6f);
    ExpectSameRotation(QuaternionConvertor::Read(""), glm::quat(1, 0, 0, 0));
}

TEST(QuaternionConvertor, RoundTripsAnyRotation) {
    const glm::quat rotations[] = {
        Platform::EulerToQuat({12.5f, 200, -33}),
        Platform::EulerToQuat({90, 45, 0}), // x at the gimbal lock
        glm::normalize(glm::quat(0.3f, -0.5f, 0.7f, 0.1f)),
    };
    for (const glm::quat& rotation : rotations)
        ExpectSameRotation(QuaternionConvertor::Read(QuaternionConvertor::Write(rotation)), rotation);
}

TEST(QuaternionConvertor, RejectsNullAndNonNumbers) {
    EXPECT_THROW(QuaternionConvertor::Read(nullptr), Platform::Error);
    EXPECT_THROW(QuaternionConvertor::Read("x:ninety"), Platform::Error);
}

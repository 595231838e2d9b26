/*
 * Converts between Euler degrees and quaternions with one fixed rotation order, so the angles read
 * from a rotation build that rotation again.
 */
#include "platform/base/EulerAngles.h"

#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace Platform {

namespace {

float WrapDegrees(float degrees) {
    // fmod keeps the sign: 450 gives 90, while -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself, which is the same as 0.
    if (wrapped >= 360.0f)
        wrapped = 0.0f;
    // -0 reads as 0.
    return wrapped == 0.0f ? 0.0f : wrapped;
}

} // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(glm::quat rotation) {
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    // The YXZ order must match the product in EulerToQuat.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

} // namespace Platform

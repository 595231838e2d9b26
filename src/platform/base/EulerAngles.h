#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Platform {

// The engine's Euler convention: angles in degrees, applied about z, then x, then y (fixed axes),
// so the rotation is Ry * Rx * Rz.
glm::quat EulerToQuat(glm::vec3 degrees);

// The angles of a rotation in the same convention, each brought into [0, 360). The rotation need not be
// of unit length; a zero quaternion reads as no rotation. Near x = +-90 degrees y and z share one freedom
// and the split between them is the decomposition's.
glm::vec3 QuatToEuler(glm::quat rotation);

} // namespace Platform

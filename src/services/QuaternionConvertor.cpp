/*
 * Converts rotations through Euler angles, leaving the text form and its parsing to
 * Vector3Convertor; an angle missing from the text reads as 0.
 */
#include "services/QuaternionConvertor.h"

#include "platform/base/EulerAngles.h"
#include "services/Vector3Convertor.h"

namespace MyGame {

nlohmann::json QuaternionConvertor::Write(glm::quat value) {
    return Vector3Convertor::Write(Platform::QuatToEuler(value));
}

glm::quat QuaternionConvertor::Read(const nlohmann::json& token) {
    return Platform::EulerToQuat(Vector3Convertor::Read(token));
}

} // namespace MyGame

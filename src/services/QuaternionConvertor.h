#pragma once

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace MyGame {

// Stores a rotation field as one short JSON string of its Euler angles in degrees, "x:0,y:270,z:0"
// (the engine's convention, each angle in [0, 360)), and reads it back the way Vector3Convertor reads.
class QuaternionConvertor {
public:
    using ValueType = glm::quat;

    static nlohmann::json Write(glm::quat value);

    // The rotation of the angles read; the same reading rules and errors as Vector3Convertor::Read.
    static glm::quat Read(const nlohmann::json& token);
};

} // namespace MyGame

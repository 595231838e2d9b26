#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace MyGame {

// Stores a vector field as one short JSON string, "x:1,y:2.5,z:-3", instead of an object.
class Vector3Convertor {
public:
    using ValueType = glm::vec3;

    // The components in Utils::FormatFloat's form (seven significant digits, a point as decimal separator).
    static nlohmann::json Write(glm::vec3 value);

    // Reads "label:number" pieces separated by commas, in any order. A label containing "x" sets x, else
    // one containing "y" sets y, else "z" sets z; other pieces, and pieces without a colon, are skipped.
    // Text after a second colon is ignored, a later piece overwrites an earlier one, and missing
    // components are 0. Throws Platform::Error for a token that is not a string or a component that is not
    // a 32-bit float (surrounding white space is allowed).
    static glm::vec3 Read(const nlohmann::json& token);
};

} // namespace MyGame

#pragma once

#include <glm/vec3.hpp>

namespace Platform {

// Linear fog by distance from the camera; an end at or before the start turns it off.
struct FogSettings {
    glm::vec3 color{1.0f};
    float start = 0.0f;
    float end = 0.0f;
};

} // namespace Platform

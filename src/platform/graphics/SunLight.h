#pragma once

#include <glm/vec3.hpp>

namespace Platform {

// Light arriving along direction (pointing from the sun into the world).
struct SunLight {
    glm::vec3 direction{0.3f, -0.8f, 0.5f};
    glm::vec3 color{1.0f, 0.95f, 0.85f};
};

} // namespace Platform

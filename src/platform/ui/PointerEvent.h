#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// One pointer (the mouse or a finger) as the user interface sees it, in screen pixels.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Where this pointer went down.
    glm::vec2 pressPosition{0.0f};
};

} // namespace Platform

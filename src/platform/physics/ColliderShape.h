#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Bounds.h"

namespace Platform {

enum class ColliderKind { Box, Sphere, Capsule };

// A collider's shape placed in the world. Shapes stand upright: a box turns only with its object's yaw
// (its y axis stays the world's), a capsule's axis is the world's vertical. Pitch and roll of an object
// are ignored; the worlds this engine serves are flat.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    glm::vec3 center{0.0f};
    // Box: half sizes along its own x, world y and its own z.
    glm::vec3 halfExtents{0.5f};
    // Box: its own x axis in the ground plane (cos yaw, -sin yaw as (x, z)); its z axis is (-axisX.y,
    // axisX.x) turned a quarter. A round shape does not turn: (1, 0).
    glm::vec2 axisX{1.0f, 0.0f};
    // Sphere and capsule radius.
    float radius = 0.5f;
    // Capsule: half the length of its vertical core segment (height / 2 - radius, at least 0).
    float halfSegment = 0.0f;
    Bounds bounds;
};

} // namespace Platform

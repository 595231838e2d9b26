#pragma once

#include <glm/vec3.hpp>

namespace Platform {
class GameObject;
} // namespace Platform

namespace MyGame {

// Colliders for authored content, kept apart from the mesh building so the two can be combined in one
// builder.
class ColliderParts {
public:
    static void AddBox(Platform::GameObject& object, glm::vec3 center, glm::vec3 halfExtents, bool trigger);
    static void AddSphereTrigger(Platform::GameObject& object, glm::vec3 center, float radius);
    // A character's body: an upright capsule mover.
    static void AddBody(Platform::GameObject& object, glm::vec3 center, float radius, float height);
};

} // namespace MyGame

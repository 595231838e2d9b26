#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Platform {

// An axis-aligned box given by its corners: a mesh's in its own space, a collider's in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds FromCenter(glm::vec3 center, glm::vec3 halfExtents) {
        return {center - halfExtents, center + halfExtents};
    }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 HalfExtents() const { return (max - min) * 0.5f; }
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    bool Contains(glm::vec3 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
    Bounds Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    Bounds Union(const Bounds& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
};

} // namespace Platform

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace Platform {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::OverlapBox(glm::vec3, glm::vec3, std::span<Collider*>, int, Triggers) const {
    return 0;
}

void PhysicsWorld::GetSolids(std::vector<Collider*>&, int) const {}

void PhysicsWorld::Step() {}

void PhysicsWorld::Register(Collider& collider) {
    m_Colliders.push_back(&collider);
    ++m_Count;
}

void PhysicsWorld::Unregister(Collider& collider) {
    auto it = std::find(m_Colliders.begin(), m_Colliders.end(), &collider);
    if (it != m_Colliders.end()) {
        *it = nullptr;
        --m_Count;
    }
}

} // namespace Platform

#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

Collider::~Collider() {
    Unregister();
}

void Collider::SetBox(glm::vec3 center, glm::vec3 halfExtents) {
    m_Kind = ColliderKind::Box;
    m_Center = center;
    m_HalfExtents = halfExtents;
}

void Collider::SetSphere(glm::vec3 center, float radius) {
    m_Kind = ColliderKind::Sphere;
    m_Center = center;
    m_Radius = radius;
}

void Collider::SetCapsule(glm::vec3 center, float radius, float height) {
    m_Kind = ColliderKind::Capsule;
    m_Center = center;
    m_Radius = radius;
    m_Height = height;
}

int Collider::Layer() const {
    return GetGameObject().Layer();
}

const std::string& Collider::Tag() const {
    return GetGameObject().Tag();
}

bool Collider::CompareTag(std::string_view tag) const {
    return GetGameObject().CompareTag(tag);
}

ColliderShape Collider::WorldShape() const {
    return m_Shape;
}

void Collider::Awake() {
    m_World = &GetGameObject().GetEngine().Physics();
    m_World->Register(*this);
}

void Collider::OnDestroy() {
    Unregister();
}

void Collider::Unregister() {
    if (m_World)
        m_World->Unregister(*this);
    m_World = nullptr;
}

} // namespace Platform

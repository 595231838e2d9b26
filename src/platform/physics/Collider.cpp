#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

void CheckSize(const Collider& collider, float value, const char* what) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw Error("The collider on '" + collider.Name() + "' cannot have a " + what + " of " +
                    std::to_string(value));
}

} // namespace

Collider::~Collider() {
    Unregister();
}

void Collider::SetBox(glm::vec3 center, glm::vec3 halfExtents) {
    CheckSize(*this, halfExtents.x, "half width");
    CheckSize(*this, halfExtents.y, "half height");
    CheckSize(*this, halfExtents.z, "half depth");
    if (m_Mover)
        throw Error("The body of '" + Name() + "' is a capsule and cannot become a box");
    m_Kind = ColliderKind::Box;
    m_Center = center;
    m_HalfExtents = halfExtents;
    ShapeSet();
}

void Collider::SetSphere(glm::vec3 center, float radius) {
    CheckSize(*this, radius, "radius");
    if (m_Mover)
        throw Error("The body of '" + Name() + "' is a capsule and cannot become a sphere");
    m_Kind = ColliderKind::Sphere;
    m_Center = center;
    m_Radius = radius;
    ShapeSet();
}

void Collider::SetCapsule(glm::vec3 center, float radius, float height) {
    CheckSize(*this, radius, "radius");
    CheckSize(*this, height, "height");
    m_Kind = ColliderKind::Capsule;
    m_Center = center;
    m_Radius = radius;
    m_Height = std::max(height, 2.0f * radius);
    ShapeSet();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger && m_Mover)
        throw Error("The body of '" + Name() + "' cannot be a trigger volume");
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    if (m_World)
        m_World->m_ListsDirty = true;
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

void Collider::ShapeSet() {
    m_Turns = m_Kind == ColliderKind::Box || m_Center.x != 0.0f || m_Center.z != 0.0f;
    m_CachedTransform = nullptr;
    // The world's copies of the shape follow a new size when it refreshes its lists.
    if (m_World)
        m_World->m_ListsDirty = true;
}

void Collider::Refresh() const {
    const Transform& transform = GetTransform();
    if (OnlyMoved(transform)) {
        // Only the object's own position moved (or a turn that leaves the shape): the shape moves with
        // it, worked out as it was.
        MoveCached(transform);
        return;
    }
    m_Cached = ComputeWorldShape();
    m_CachedCore = ShapeGeometry::CoreOf(m_Cached);
    // Read after the shape, whose queries made the object's world values kept.
    m_CachedTransform = &transform;
    m_CachedPlace = transform.PlaceStamp();
    m_CachedTurn = transform.TurnStamp();
    m_CachedFrame = transform.FrameStamp();
}

ColliderShape Collider::ComputeWorldShape() const {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    // Only the yaw counts: the forward axis seen from above. Looking straight up or down, the right
    // axis gives it instead. A shape that does not turn keeps the world's axes.
    glm::vec2 flatForward{0.0f, 1.0f};
    if (Turns()) {
        const glm::quat rotation = transform.Rotation();
        glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
        flatForward = {forward.x, forward.z};
        if (glm::dot(flatForward, flatForward) < 1e-8f) {
            const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
            flatForward = {-right.z, right.x};
        }
        flatForward = glm::normalize(flatForward);
    }

    ColliderShape shape;
    shape.kind = m_Kind;
    const glm::vec2 axisX{flatForward.y, -flatForward.x};
    // A round shape itself never turns; only its centre swings round with an off-axis offset.
    shape.axisX = m_Kind == ColliderKind::Box ? axisX : glm::vec2(1.0f, 0.0f);
    const glm::vec3 offset = m_Center * scale;
    m_CachedShift = glm::vec3(axisX.x * offset.x + flatForward.x * offset.z, offset.y,
                              axisX.y * offset.x + flatForward.y * offset.z);
    shape.center = position + m_CachedShift;
    glm::vec3 reach{0.0f};
    switch (m_Kind) {
    case ColliderKind::Box: {
        shape.halfExtents = m_HalfExtents * scale;
        const glm::vec2 axisZ = flatForward;
        reach = {std::abs(shape.axisX.x) * shape.halfExtents.x + std::abs(axisZ.x) * shape.halfExtents.z,
                 shape.halfExtents.y,
                 std::abs(shape.axisX.y) * shape.halfExtents.x + std::abs(axisZ.y) * shape.halfExtents.z};
        break;
    }
    case ColliderKind::Sphere:
        shape.radius = m_Radius * std::max({scale.x, scale.y, scale.z});
        reach = glm::vec3(shape.radius);
        break;
    case ColliderKind::Capsule: {
        shape.radius = m_Radius * std::max(scale.x, scale.z);
        const float height = std::max(m_Height * scale.y, 2.0f * shape.radius);
        shape.halfSegment = height * 0.5f - shape.radius;
        reach = {shape.radius, height * 0.5f, shape.radius};
        break;
    }
    }
    m_CachedReach = reach;
    shape.bounds = Bounds::FromCenter(shape.center, reach);
    return shape;
}

void Collider::Awake() {
    m_World = &GetGameObject().GetEngine().Physics();
    m_World->Register(*this);
}

// A volume going on or off changes the world's list of volumes to test, a solid its copies of solids.
void Collider::OnEnable() {
    Switched();
}

void Collider::OnDisable() {
    Switched();
}

void Collider::Switched() {
    if (!m_World)
        return;
    if (m_IsTrigger) {
        m_World->m_ListsDirty = true;
    } else {
        m_World->m_SolidsDirty = true;
        ++m_World->m_SolidSwitches;
    }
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

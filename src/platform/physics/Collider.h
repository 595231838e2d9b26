#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Platform {

class CharacterMover;
class PhysicsWorld;

// A collider on a scene object: a box, a sphere or an upright capsule, placed by its object's transform
// (position, yaw, scale) and taking part in physics only while active and enabled. A trigger collider
// is a volume that bodies pass through and are told about; any other collider is solid and blocks
// character movers. The object's layer and tag are the collider's.
//
//   GameObject& item = engine.CreateObject("SpeedItem");
//   item.SetLayer(LayerTable::NameToLayer("SpeedItem"));
//   Collider& volume = item.AddComponent<Collider>();
//   volume.SetSphere({0, 0.3f, 0}, 0.35f);
//   volume.SetTrigger(true);
//
// Components on the trigger's object and on the body's object hear of it through Component's
// OnTriggerEnter(Collider& other) and OnTriggerExit(Collider& other); see PhysicsWorld for when and in
// which order.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    ColliderKind Kind() const { return m_Kind; }
    // Offset from the object's origin, in its own frame (scaled and turned with it).
    glm::vec3 Center() const { return m_Center; }
    // Box half sizes in the object's own frame.
    glm::vec3 HalfExtents() const { return m_HalfExtents; }
    float Radius() const { return m_Radius; }
    // Capsule height from end to end, at least twice the radius.
    float Height() const { return m_Height; }

    void SetBox(glm::vec3 center, glm::vec3 halfExtents);
    void SetSphere(glm::vec3 center, float radius);
    // An upright capsule; a height below twice the radius is taken as twice the radius (a sphere).
    void SetCapsule(glm::vec3 center, float radius, float height);

    bool IsTrigger() const { return m_IsTrigger; }
    // A body cannot be a trigger.
    void SetTrigger(bool trigger);

    // The collider of a character mover: the body that enters trigger volumes.
    bool IsBody() const { return m_Mover != nullptr; }
    CharacterMover* Mover() const { return m_Mover; }

    int Layer() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // The shape where the object stands now; worked out again only when the object, an ancestor or the
    // collider's own size has changed since the last call, and for a round shape on its object's
    // vertical axis (a spinning item) only when the object has moved or grown, not when it turned.
    const ColliderShape& WorldShape() const {
        if (!CacheValid())
            Refresh();
        return m_Cached;
    }
    Bounds WorldBounds() const { return WorldShape().bounds; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Set by a character mover on itself.
    void MarkBody(CharacterMover& mover) { m_Mover = &mover; }
    // The world joined at Awake (the engine's), null before it or after the world went.
    PhysicsWorld* JoinedWorld() const { return m_World; }

private:
    friend class PhysicsWorld;

    void Unregister();
    // On or off: the world's lists or copies follow.
    void Switched();
    // Whether the object and its ancestors are where the cached shape was worked out: their kept world
    // values have not gone stale since (and the object has not turned, for a shape that turns with it).
    bool CacheValid() const {
        return m_CachedTransform && m_CachedTransform->WorldKept() &&
               m_CachedTransform->PlaceStamp() == m_CachedPlace &&
               (!m_Turns || m_CachedTransform->TurnStamp() == m_CachedTurn);
    }
    // Works the cached shape out again: moved along with the object's position when nothing else it
    // follows from changed, or else afresh.
    void Refresh() const;
    // Whether the cached shape may follow the object's position alone: nothing else it follows from
    // changed since it was worked out.
    bool OnlyMoved(const Transform& transform) const {
        return m_CachedTransform == &transform && transform.WorldKept() &&
               transform.FrameStamp() == m_CachedFrame && (!m_Turns || transform.TurnStamp() == m_CachedTurn);
    }
    // The cached shape moved along with the object's position, as Refresh does.
    void MoveCached(const Transform& transform) const {
        m_Cached.center = transform.Position() + m_CachedShift;
        m_Cached.bounds = Bounds::FromCenter(m_Cached.center, m_CachedReach);
        ShapeGeometry::PlaceCore(m_CachedCore, m_Cached);
        m_CachedPlace = transform.PlaceStamp();
        m_CachedTurn = transform.TurnStamp();
    }
    // After a move of the body's own: the cached shape follows it now when it only moved, so that the
    // step and the next move find it kept; otherwise it is left to be worked out when next asked for.
    void FollowOwnMove() const {
        const Transform& transform = GetTransform();
        if (OnlyMoved(transform))
            MoveCached(transform);
    }
    // Whether the object's yaw moves the shape: a box turns, and so does a round shape off the axis.
    bool Turns() const { return m_Turns; }
    // After a new kind, centre or size.
    void ShapeSet();
    // WorldShape as a core, for the world's tests.
    const ShapeGeometry::Core& WorldCore() const {
        WorldShape();
        return m_CachedCore;
    }
    // The shape worked out afresh, noting its shift and reach for later moves of the object alone.
    ColliderShape ComputeWorldShape() const;

    ColliderKind m_Kind = ColliderKind::Box;
    glm::vec3 m_Center{0.0f};
    glm::vec3 m_HalfExtents{0.5f};
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    bool m_Turns = true;
    bool m_IsTrigger = false;
    CharacterMover* m_Mover = nullptr;

    PhysicsWorld* m_World = nullptr;
    // Place in the world's registration list, kept by the world.
    std::size_t m_Slot = 0;
    std::size_t m_BodySlot = 0;
    mutable ColliderShape m_Cached;
    mutable ShapeGeometry::Core m_CachedCore;
    // The object's transform and its stamps when the cached shape was worked out; null while there is
    // no cached shape.
    mutable const Transform* m_CachedTransform = nullptr;
    mutable std::uint64_t m_CachedPlace = 0;
    mutable std::uint64_t m_CachedTurn = 0;
    mutable std::uint64_t m_CachedFrame = 0;
    // What the cached shape's centre adds to the object's position, and its bounds' reach from the
    // centre: they follow from the world scale and turn alone.
    mutable glm::vec3 m_CachedShift{0.0f};
    mutable glm::vec3 m_CachedReach{0.0f};
    // A volume's activity as the world's last step found it.
    bool m_Live = false;
    // Marks a volume already placed while the world rebuilds its order.
    bool m_Ordered = false;
};

} // namespace Platform

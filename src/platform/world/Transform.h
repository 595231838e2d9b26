#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/world/Component.h"

namespace Platform {

// Placement of a scene object: local position, rotation and scale relative to the parent. World values
// are derived on demand; a plain transform keeps each one (position, rotation, scale, matrix, inverse)
// from its first query until it, an ancestor or the chain itself changes (a change marks the kept
// values of the object and its children stale; a turn of its own keeps its position and scale, a move
// of its own its rotation and scale), and
// derives it again by the same arithmetic, so a kept value is the very one a fresh derivation gives. The
// world follows the engine's convention: +Y up, +Z forward, +X right.
class Transform : public Component {
public:
    Transform() = default;

    Transform* Parent() const { return m_Parent; }
    // Re-parents this object; with worldPositionStays the world placement is kept, otherwise the local
    // values are kept. A null parent makes it a root. Moving under an object of another scene moves the
    // object (and its children) into that scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_Children; }
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view childName) const;

    // A layout rectangle derives its local position from its anchors and anchored position.
    virtual glm::vec3 LocalPosition() const { return m_LocalPosition; }
    virtual void SetLocalPosition(glm::vec3 position) {
        m_LocalPosition = position;
        Shifted();
    }
    glm::quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(glm::quat rotation) {
        m_LocalRotation = glm::normalize(rotation);
        Turned();
    }
    glm::vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(glm::vec3 scale) {
        m_LocalScale = scale;
        Moved();
    }
    // Grows with every change of the local placement or of the parent link.
    std::uint64_t ChangeCount() const { return m_ChangeCount; }
    // For caches of what follows from the world placement (a collider's shape). While WorldKept() holds,
    // nothing up the chain has changed since PlaceStamp() last gave the value it gives now, but for turns
    // of this object's own rotation, which leave its world position and scale and which TurnStamp()
    // counts. The world values are kept from the first query after a change; a layout rectangle on the
    // way up keeps none, and then the stamps say nothing.
    bool WorldKept() const { return m_World.current; }
    std::uint64_t PlaceStamp() const { return m_PlaceStamp; }
    std::uint64_t TurnStamp() const { return m_TurnStamp; }
    // The place stamp without this object's own moves and turns: while it and WorldKept() hold, the
    // world scale and the parent's world placement are as they were, and only the object's own local
    // position or rotation may have changed.
    std::uint64_t FrameStamp() const { return m_FrameStamp; }
    // Has this transform count, in `changes`, every stamp it adds: a service keeping copies of what
    // follows from many transforms' placements (the physics world's solids and volumes) then learns
    // that none of them changed from one count, so long as each was kept when its copy was taken. The
    // counter must outlive the transform; a later call moves the count to another counter.
    void CountChangesIn(std::uint64_t& changes) { m_Changes = &changes; }

    glm::vec3 Position() const {
        return m_World.current && m_World.hasPosition ? m_World.position : DerivePosition();
    }
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const {
        return m_World.current && m_World.hasRotation ? m_World.rotation : DeriveRotation();
    }
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 LossyScale() const {
        return m_World.current && m_World.hasScale ? m_World.scale : DeriveScale();
    }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Turns the object so its forward axis points at the target, with up as the up hint. A target at
    // the object's own position leaves the rotation as it is.
    void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

    glm::mat4 LocalToWorldMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // This transform as the derived kind T (one that names itself with a static Kind tag and passes it to
    // the constructor below, such as a layout rectangle), or null when it is another kind.
    template <typename T> T* As() { return m_Kind == &T::Kind ? static_cast<T*>(this) : nullptr; }
    template <typename T> const T* As() const {
        return m_Kind == &T::Kind ? static_cast<const T*>(this) : nullptr;
    }

    // How the engine makes the transform of an object created for the user interface: the interface layer
    // registers its layout rectangle here, so the object model itself knows only plain transforms.
    using Maker = std::unique_ptr<Transform> (*)();
    static void RegisterUIMaker(Maker maker);
    static std::unique_ptr<Transform> MakeUI();

protected:
    explicit Transform(const void* kind) : m_Kind(kind) {}
    // A layout rectangle's change counts in its engine's interface stamp (Engine::InterfaceStamp) at
    // once; it keeps no world values, so its changes always come here.
    void NoteLayoutChange() {
        if (m_InterfaceStamp)
            ++*m_InterfaceStamp;
    }

private:
    friend class GameObject;
    friend class Engine;

    void DetachFromParent();
    // A change of the local placement (other than a turn of the local rotation) or of the parent link:
    // marks the kept world values of this object and of everything under it stale.
    void Moved() {
        ++m_ChangeCount;
        if (m_World.current)
            MarkStale();
        else
            NoteLayoutChange();
    }
    // A turn of the local rotation: the object's own world position and scale stay as they are.
    void Turned() {
        ++m_ChangeCount;
        if (m_World.current)
            MarkTurned();
        else
            NoteLayoutChange();
    }
    // A move of the local position: the object's own world rotation and scale stay as they are.
    void Shifted() {
        ++m_ChangeCount;
        if (m_World.current)
            MarkShifted();
        else
            NoteLayoutChange();
    }
    void MarkTurned();
    void MarkShifted();
    void MarkStale();
    // Marks every child keeping world values stale (with everything under it).
    void MarkChildrenStale();

    // The world values as derived since the last change up the chain, each only once it is asked for.
    // A current cache implies a current cache in the parent (staleness is passed down to the children),
    // so marking stops at an object already stale.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 position{0.0f};
        bool current = false;
        bool hasMatrix = false;
        bool hasInverse = false;
        bool hasRotation = false;
        bool hasInverseRotation = false;
        bool hasScale = false;
        bool hasPosition = false;
        // The matrix has the very bits of the identity's (zeros all positive): it gives back a finite
        // point as the point plus a positive zero.
        bool identity = false;
        // A child may keep world values (it became current since this object last marked its children):
        // while not, a change here has no child to mark.
        bool childrenKept = false;
    };
    // Current, or null where a layout rectangle is on the way up (its local position follows its
    // parent's size, which no change marks).
    WorldCache* World() const;
    // The parts of a current cache, derived on first use.
    const glm::mat4& MatrixOf(WorldCache& world) const;
    const glm::quat& RotationOf(WorldCache& world) const;
    const glm::vec3& ScaleOf(WorldCache& world) const;
    // The world values when they are not kept at hand.
    glm::vec3 DerivePosition() const;
    glm::quat DeriveRotation() const;
    // The inverse of the world rotation, which a child's world turn takes its local one from.
    glm::quat InverseRotation() const;
    glm::vec3 DeriveScale() const;

    const void* m_Kind = nullptr;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    // Grow as the kept values go stale, and as the object turns on its own while they are kept.
    std::uint64_t m_ChangeCount = 0;
    std::uint64_t m_PlaceStamp = 0;
    std::uint64_t m_TurnStamp = 0;
    std::uint64_t m_FrameStamp = 0;
    std::uint64_t* m_Changes = nullptr;
    // A layout rectangle's engine's interface stamp; null for a plain transform.
    std::uint64_t* m_InterfaceStamp = nullptr;
    mutable WorldCache m_World;
};

} // namespace Platform

/*
 * Works out where a scene object stands in the world by folding local position, rotation and scale
 * up the parent chain, and edits that chain. Queries run upward: World() first makes the
 * ancestors' caches current, then each part is derived once, on request, from the parent's part.
 * Changes run downward: a setter writes the local value, then Moved, Turned or Shifted drops what
 * it invalidated and passes staleness to children holding kept values. Where World() gives null,
 * nothing is kept and queries recurse through the chain each time.
 */
#include "platform/world/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Scene.h"

namespace Platform {

namespace {
// Null until RegisterUIMaker runs, and MakeUI throws while it is; a later registration replaces
// the earlier one.
Transform::Maker g_UIMaker = nullptr;

// Scale applies first, then rotation, then translation. With scale 2, a quarter turn about +Y and
// position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (5, 0, -2).
glm::mat4 LocalMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::toMat4(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Compares bits, not values: a matrix holding a negative zero equals the identity under == but
// fails here, which the shortcut in SetPosition relies on.
bool IsIdentity(const glm::mat4& matrix) {
    static const glm::mat4 identity(1.0f);
    return std::memcmp(&matrix, &identity, sizeof(glm::mat4)) == 0;
}

// Infinity or NaN times a zero of the matrix is NaN and would spread to the other coordinates, so
// SetPosition takes its shortcut only for finite points.
bool IsFinite(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}
} // namespace

void Transform::RegisterUIMaker(Maker maker) {
    g_UIMaker = maker;
}

std::unique_ptr<Transform> Transform::MakeUI() {
    if (!g_UIMaker)
        throw Error(
            "No user-interface transform is registered: link the ui wing to create interface objects");
    return g_UIMaker();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent)
        return;
    GetGameObject().GetEngine().NoteInterfaceChange();
    GetGameObject().GetEngine().NoteHitTreeChange();
    // Runs before any link changes, so the throw leaves the hierarchy as it was. A parent equal to
    // this object is caught on the first step; a cycle would make every walk up the chain endless.
    for (Transform* ancestor = parent; ancestor; ancestor = ancestor->m_Parent)
        if (ancestor == this)
            throw Error("Cannot make '" + Name() + "' a child of its own descendant '" + parent->Name() +
                        "'");

    // Worked out only to be kept: the kept world values, which the change marks stale, say nothing
    // while they are not.
    const glm::vec3 worldPosition = worldPositionStays ? Position() : glm::vec3(0.0f);
    const glm::quat worldRotation = worldPositionStays ? Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 worldScale = worldPositionStays ? LossyScale() : glm::vec3(1.0f);
    const bool wasActive = GetGameObject().ActiveInHierarchy();

    DetachFromParent();
    m_Parent = parent;
    // A former root has nothing to detach from, so DetachFromParent returned without marking
    // anything; this call covers that case.
    Moved();
    if (parent) {
        // Room for a few children at the first, so a parent of a few does not move its list for each.
        if (parent->m_Children.capacity() == 0)
            parent->m_Children.reserve(4);
        parent->m_Children.push_back(this);
        Scene* from = GetGameObject().GetScene();
        Scene* to = parent->GetGameObject().GetScene();
        if (from && to && from != to) {
            // The object and its children follow the parent into its scene.
            std::vector<GameObject*> subtree{&GetGameObject()};
            // Goes by index because push_back may reallocate the list while it is being walked.
            // Parents land in the list ahead of their children.
            for (std::size_t i = 0; i < subtree.size(); ++i)
                for (Transform* child : subtree[i]->GetTransform().m_Children)
                    subtree.push_back(&child->GetGameObject());
            for (GameObject* object : subtree)
                to->Adopt(object->GetScene()->Release(*object));
        }
    }

    // The local values are solved against the new parent, so this must follow the relinking. Scale
    // is divided per axis: world 6 under a parent scale of 2 gives local 3. An axis where the
    // parent's scale is 0 can't be divided and takes the world value as its local one.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        m_LocalScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                 parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        // The scale was written straight to the field, so the change has to be marked here.
        Moved();
    }
    GameObject& object = GetGameObject();
    if (object.ActiveInHierarchy() != wasActive && object.m_Engine.m_BuildDepth == 0)
        object.RefreshActivation();
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= m_Children.size())
        throw Error("Child index " + std::to_string(index) + " is out of range for '" + Name() + "' with " +
                    std::to_string(m_Children.size()) + " children");
    return m_Children[index];
}

// A root reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!m_Parent)
        return 0;
    const auto& siblings = m_Parent->m_Children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsFirstSibling() {
    if (!m_Parent)
        return;
    GetGameObject().GetEngine().NoteInterfaceChange();
    auto& siblings = m_Parent->m_Children;
    // Moves this object to the front and shifts those before it by one, keeping their order: C in
    // [A, B, C, D] gives [C, A, B, D].
    std::rotate(siblings.begin(), std::find(siblings.begin(), siblings.end(), this),
                std::find(siblings.begin(), siblings.end(), this) + 1);
}

void Transform::SetAsLastSibling() {
    if (!m_Parent)
        return;
    GetGameObject().GetEngine().NoteInterfaceChange();
    auto& siblings = m_Parent->m_Children;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    // The mirror case: B in [A, B, C, D] gives [A, C, D, B].
    std::rotate(at, at + 1, siblings.end());
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor)
            return true;
    return false;
}

// Looks at direct children only; among equal names the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : m_Children)
        if (child->Name() == childName)
            return child;
    return nullptr;
}

glm::vec3 Transform::DerivePosition() const {
    if (WorldCache* world = World()) {
        if (!world->hasPosition) {
            // Needs only the parent's matrix, so asking for a position doesn't build this object's
            // own.
            world->position =
                m_Parent ? glm::vec3(m_Parent->MatrixOf(m_Parent->m_World) * glm::vec4(m_LocalPosition, 1.0f))
                         : m_LocalPosition;
            world->hasPosition = true;
        }
        return world->position;
    }
    return m_Parent ? glm::vec3(m_Parent->LocalToWorldMatrix() * glm::vec4(LocalPosition(), 1.0f))
                    : LocalPosition();
}

void Transform::SetPosition(glm::vec3 position) {
    // A derived kind may override how its local position is stored, so the value goes through the
    // virtual setter.
    if (m_Kind) {
        SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
        return;
    }
    const glm::vec3 local = m_Parent ? m_Parent->InverseTransformPoint(position) : position;
    m_LocalPosition = local;
    Shifted();
    // The world position the next query would derive, kept at once where it is plain: the local position
    // under no parent; under a parent whose matrix is the identity, each coordinate times one plus
    // positive zeros (a product with a zero is a zero, and a sum of zeros with a positive one is
    // positive), which is the coordinate plus a positive zero. A current cache has a current parent.
    if (!m_World.current)
        return;
    if (!m_Parent) {
        m_World.position = local;
        m_World.hasPosition = true;
    } else if (m_Parent->m_World.hasMatrix && m_Parent->m_World.identity && IsFinite(local)) {
        // Adding zero turns a negative zero into a positive one, as the full matrix product would,
        // so the kept value matches a fresh derivation bit for bit.
        m_World.position = local + glm::vec3(0.0f);
        m_World.hasPosition = true;
    }
}

glm::quat Transform::DeriveRotation() const {
    if (WorldCache* world = World())
        return RotationOf(*world);
    return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    rotation = glm::normalize(rotation);
    // Takes the parent's turn off the wanted one: 120 degrees about Y under a parent at 90 leaves
    // 30. Normalizing keeps rounding error from building up in the stored quaternion.
    m_LocalRotation = m_Parent ? glm::normalize(m_Parent->InverseRotation() * rotation) : rotation;
    Turned();
}

glm::quat Transform::InverseRotation() const {
    WorldCache* world = World();
    if (!world)
        return glm::inverse(Rotation());
    if (!world->hasInverseRotation) {
        world->inverseRotation = glm::inverse(RotationOf(*world));
        world->hasInverseRotation = true;
    }
    return world->inverseRotation;
}

// The local position depends on the parent's matrix and the local rotation on the parent's
// rotation, so neither call disturbs the other's result.
void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// A per-axis product that ignores rotation: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1) however the
// child is turned.
glm::vec3 Transform::DeriveScale() const {
    if (WorldCache* world = World())
        return ScaleOf(*world);
    return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    const glm::vec3 direction = target - Position();
    // The squared length is tested, so this means closer than about 1e-6 units, where the
    // direction can't be normalized reliably.
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    glm::vec3 forward = glm::normalize(direction);
    // Looking straight along the up hint: pick another hint so the basis stays defined.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f)
        up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // The left-handed form makes +Z the forward axis, as Forward() expects. Looking straight up
    // with the default hint, forward is (0, 1, 0) and the hint has become (0, 0, 1).
    SetRotation(glm::quatLookAtLH(forward, up));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (WorldCache* world = World())
        return MatrixOf(*world);
    const glm::mat4 local = LocalMatrix(LocalPosition(), m_LocalRotation, m_LocalScale);
    return m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
}

Transform::WorldCache* Transform::World() const {
    if (m_Kind)
        return nullptr;
    if (m_World.current)
        return &m_World;
    // The recursion makes the whole chain above current before this object is, which lets the
    // derivations read the parent's cache directly.
    if (m_Parent && !m_Parent->World())
        return nullptr;
    m_World.current = true;
    // MarkStale clears only the current flag, so leftover part flags must be wiped here or old
    // values would pass for fresh ones.
    m_World.hasMatrix = m_World.hasInverse = m_World.hasRotation = m_World.hasInverseRotation =
        m_World.hasScale = m_World.hasPosition = false;
    // Without this the parent's next change would skip its children and leave this cache wrongly
    // current.
    if (m_Parent)
        m_Parent->m_World.childrenKept = true;
    return &m_World;
}

// A current cache's parent is current too, so the parent's parts are read from its cache.
const glm::mat4& Transform::MatrixOf(WorldCache& world) const {
    if (!world.hasMatrix) {
        const glm::mat4 local = LocalMatrix(m_LocalPosition, m_LocalRotation, m_LocalScale);
        world.matrix = m_Parent ? m_Parent->MatrixOf(m_Parent->m_World) * local : local;
        // Refreshed together with the matrix, so it means something only while hasMatrix holds.
        world.identity = IsIdentity(world.matrix);
        world.hasMatrix = true;
    }
    return world.matrix;
}

const glm::quat& Transform::RotationOf(WorldCache& world) const {
    if (!world.hasRotation) {
        world.rotation =
            m_Parent ? m_Parent->RotationOf(m_Parent->m_World) * m_LocalRotation : m_LocalRotation;
        world.hasRotation = true;
    }
    return world.rotation;
}

const glm::vec3& Transform::ScaleOf(WorldCache& world) const {
    if (!world.hasScale) {
        world.scale = m_Parent ? m_Parent->ScaleOf(m_Parent->m_World) * m_LocalScale : m_LocalScale;
        world.hasScale = true;
    }
    return world.scale;
}

void Transform::MarkTurned() {
    if (m_Changes)
        ++*m_Changes;
    ++m_TurnStamp;
    // Position and scale stay kept because neither is derived from this object's own rotation. The
    // children's positions do follow from its matrix, so they go fully stale below.
    m_World.hasRotation = m_World.hasInverseRotation = m_World.hasMatrix = m_World.hasInverse = false;
    MarkChildrenStale();
}

void Transform::MarkShifted() {
    if (m_Changes)
        ++*m_Changes;
    ++m_PlaceStamp;
    m_World.hasPosition = m_World.hasMatrix = m_World.hasInverse = false;
    MarkChildrenStale();
}

void Transform::MarkStale() {
    if (m_Changes)
        ++*m_Changes;
    ++m_PlaceStamp;
    ++m_FrameStamp;
    // The part flags can stay set, since nothing reads them until World() has reset them.
    m_World.current = false;
    MarkChildrenStale();
}

void Transform::MarkChildrenStale() {
    if (!m_World.childrenKept)
        return;
    // Cleared so that repeated moves with no child query in between walk the children only once; a
    // child sets it again when it becomes current.
    m_World.childrenKept = false;
    for (Transform* child : m_Children)
        if (child->m_World.current)
            child->MarkStale();
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    if (WorldCache* cache = World()) {
        if (!cache->hasInverse) {
            // Inverting a matrix is costly, so it is kept: placing many children under an unmoved
            // parent inverts it once.
            cache->inverse = glm::inverse(MatrixOf(*cache));
            cache->hasInverse = true;
        }
        return glm::vec3(cache->inverse * glm::vec4(world, 1.0f));
    }
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// Local values stay untouched, so the world placement becomes the local one; SetParent reads the
// world values beforehand when they must survive. The remaining siblings keep their order.
void Transform::DetachFromParent() {
    if (!m_Parent)
        return;
    GetGameObject().GetEngine().NoteInterfaceChange();
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
    Moved();
}

} // namespace Platform

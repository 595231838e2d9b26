/*
 * Attaches physics shapes to a game object that already exists. The two collider methods add a new
 * component per call, so repeated calls stack shapes on one object; the body goes through a
 * character mover instead.
 */
#include "content/meshes/ColliderParts.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"

namespace MyGame {

void ColliderParts::AddBox(Platform::GameObject& object, glm::vec3 center, glm::vec3 halfExtents,
                           bool trigger) {
    Platform::Collider& collider = object.AddComponent<Platform::Collider>();
    collider.SetBox(center, halfExtents);
    collider.SetTrigger(trigger);
}

void ColliderParts::AddSphereTrigger(Platform::GameObject& object, glm::vec3 center, float radius) {
    Platform::Collider& collider = object.AddComponent<Platform::Collider>();
    collider.SetSphere(center, radius);
    collider.SetTrigger(true);
}

void ColliderParts::AddBody(Platform::GameObject& object, glm::vec3 center, float radius, float height) {
    // The numbers go straight to the mover, with none of the clamping ShapeMeshes::Capsule applies
    // to its height.
    object.AddComponent<Platform::CharacterMover>().SetCapsule(center, radius, height);
}

} // namespace MyGame

#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace Platform {

// A character's body: an upright capsule collider that moves only when told to, sliding along solid
// colliders and never passing through them. Movement is in the ground plane; the vertical part of a
// displacement is applied as it is (there is no gravity and no floor to stand on). Bodies pass through
// each other. Setting the object's position directly (a flight, a teleport) is allowed: the next move
// starts from wherever the object stands, and first pushes the body out of any solid it overlaps.
//
//   CharacterMover& body = racer.AddComponent<CharacterMover>();
//   body.SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
//   racer.SetTag("Player");
//   body.Move(direction * speed * Time::DeltaTime());
//
// Trigger volumes that the capsule touches on its way, even ones it leaves again within the same move,
// are entered (reported at the frame's physics point, see PhysicsWorld). A volume switched on since the
// last physics step is not met on the way, only where the body stands at the next step.
class CharacterMover : public Collider {
public:
    struct MoveResult {
        // What the body actually moved.
        glm::vec3 moved{0.0f};
        // A solid collider stopped or deflected part of the move.
        bool hitSides = false;
    };

    // A capsule of radius 0.5 and height 2 standing on the object's origin.
    CharacterMover();

    // Distance kept from solids so that the next move does not start in contact.
    static constexpr float SkinWidth = 0.005f;

    MoveResult Move(glm::vec3 displacement);
    // The body is in contact with a solid after its last move.
    bool IsBlocked() const { return m_LastBlocked; }

private:
    friend class PhysicsWorld;

    bool m_LastBlocked = false;
};

} // namespace Platform

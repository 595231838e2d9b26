#include "platform/physics/CharacterMover.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

CharacterMover::CharacterMover() {
    SetCapsule({0.0f, 1.0f, 0.0f}, 0.5f, 2.0f);
    MarkBody(*this);
}

CharacterMover::MoveResult CharacterMover::Move(glm::vec3 displacement) {
    // The world it joined when it woke is the engine's; one not yet woken asks the engine.
    PhysicsWorld* joined = JoinedWorld();
    PhysicsWorld& world = joined ? *joined : GetGameObject().GetEngine().Physics();
    return world.MoveBody(*this, displacement);
}

} // namespace Platform

/*
 * Turns the runner's speed, jumps and victories into animator parameters and triggers, and owns
 * the fixing, hiding and removal of one trail. Awake looks up the animator; without one the
 * animation calls do nothing. The trail is held by reference and its whole object is destroyed
 * when it is replaced or removed.
 */
#include "run/Character.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/world/Engine.h"
#include "run/Trail.h"

namespace MyGame {

void Character::Awake() {
    m_Animator = Platform::Ref<Platform::Animator>(GetGameObject().GetComponent<Platform::Animator>());
    // NaN equals nothing, itself included, so the first speed passes the change test and is sent.
    m_ToldRunSpeed = std::numeric_limits<float>::quiet_NaN();
    if (m_Renderers.empty())
        GetGameObject().GetComponentsInChildren(m_Renderers);
}

// Speed 12 gives a RunSpeed of 1.2, and any speed from 40 up gives 4. The value is remembered only
// once an animator has received it, so a call without one doesn't block a later send.
void Character::SetMoveSpeed(float speed) {
    const float runSpeed = std::min(speed * 0.1f, 4.0f);
    // The runner says so every frame; the animator is told only a change.
    if (runSpeed == m_ToldRunSpeed)
        return;
    if (Platform::Animator* animator = m_Animator.Get()) {
        animator->SetFloat("RunSpeed", runSpeed);
        m_ToldRunSpeed = runSpeed;
    }
}

void Character::SetRunning(bool isRunning) {
    if (Platform::Animator* animator = m_Animator.Get())
        animator->SetBool("isRunning", isRunning);
}

void Character::JumpUp() {
    Fire("JumpUp");
}

void Character::JumpDown() {
    Fire("JumpDown");
}

void Character::AfterJump() {
    Fire("AfterJump");
}

void Character::Victory(int num) {
    static constexpr std::string_view names[] = {"Victory1", "Victory2", "Victory3"};
    if (num >= 1 && num <= 3)
        Fire(names[num - 1]);
}

// The old trail goes first, so passing null just takes the trail off. Without a slot the new one
// hangs on the character's own transform.
void Character::SetUpTrail(Trail* trail) {
    RemoveTrail();
    m_Trail = Platform::Ref<Trail>(trail);
    if (!trail)
        return;
    Platform::Transform& transform = trail->GetTransform();
    transform.SetParent(m_TrailSlot ? m_TrailSlot.Get() : &GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    // Tilted 36 degrees back about the slot's x axis.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(-36.0f), glm::vec3(1, 0, 0)));
}

void Character::RemoveTrail() {
    if (Trail* trail = m_Trail.Get())
        Platform::Engine::Current().Destroy(trail->GetGameObject());
    m_Trail.Reset();
}

void Character::SetTrailVisible(bool visible) {
    if (Trail* trail = m_Trail.Get())
        trail->GetGameObject().SetActive(visible);
}

void Character::Fire(std::string_view trigger) {
    if (Platform::Animator* animator = m_Animator.Get())
        animator->SetTrigger(trigger);
}

} // namespace MyGame

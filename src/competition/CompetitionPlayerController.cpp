/*
 * Turns the on-screen stick into motion of one racer. Awake finds the racer and, if there is one,
 * its character mover; Start moves the camera and subscribes to the racer's rush event; Update
 * then runs Movement. Movement goes by the racer's own state to choose free walking, sideways
 * drift in flight, or nothing. IsActive starts false, so the stick has no effect until other code
 * sets it.
 */
#include "competition/CompetitionPlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "platform/input/OnScreenControlRegistry.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/CharacterMover.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "run/CompetitionCameraManager.h"

namespace MyGame {

glm::vec3 CompetitionPlayerController::StickDirection(glm::vec2 axes) {
    const glm::vec3 direction(axes.x, 0.0f, axes.y);
    const float length = glm::length(direction);
    // The negated comparison sends a NaN length to zero as well, and keeps the division away from
    // a zero length. Only the direction survives: axes (0.3, 0.4) have length 0.5 and give (0.6,
    // 0, 0.8), so a half-pushed stick walks the racer as fast as a full one.
    if (!(length > DeadZone))
        return glm::vec3(0.0f);
    return direction / length;
}

void CompetitionPlayerController::Awake() {
    Platform::GameObject& object = GetGameObject();
    CompetitionPlayer* racer = object.GetComponent<CompetitionPlayer>();
    if (!racer)
        throw Platform::Error("CompetitionPlayerController on '" + object.Name() +
                              "' finds no CompetitionPlayer beside it");
    m_CompetitionPlayer = Platform::Ref<CompetitionPlayer>(racer);
    // A racer without a mover is allowed: Movement then shifts the transform itself.
    m_CharacterController =
        Platform::Ref<Platform::CharacterMover>(object.GetComponent<Platform::CharacterMover>());
}

void CompetitionPlayerController::Start() {
    CompetitionCameraManager::Instance().UpdateFollowOffset(CompetitionCameraManager::RaceStartFollowOffset,
                                                            0.0f);
    // The listener holds a Ref instead of a bare this, so a rush raised after the controller is
    // gone does nothing.
    if (CompetitionPlayer* racer = m_CompetitionPlayer.Get())
        racer->OnRushEvent().AddListener(
            [self = Platform::Ref<CompetitionPlayerController>(this)](CompetitionPlayer& player) {
                if (CompetitionPlayerController* controller = self.Get())
                    controller->OnPlayerStartRush(player);
            });
}

void CompetitionPlayerController::Update(float deltaSeconds) {
    Movement(deltaSeconds);
}

void CompetitionPlayerController::Movement(float deltaSeconds) {
    CompetitionPlayer* racer = m_CompetitionPlayer.Get();
    if (!IsActive || !racer || !racer->CanMove())
        return;
    // The stick of this controller's own engine, asked of its list directly; a race without one fails.
    const Platform::OnScreenJoystick* stick =
        GetGameObject().GetEngine().Controls().FindJoystick(JoystickName);
    if (!stick)
        throw Platform::Error("No on-screen joystick is named '" + std::string(JoystickName) + "'");
    const glm::vec3 direction = StickDirection(stick->Axes());
    const float dt = deltaSeconds;
    Platform::Transform& transform = racer->GetTransform();
    if (racer->CanFreeMove()) {
        // Returning here keeps the last facing, since a zero direction has no yaw to turn to.
        if (direction == glm::vec3(0.0f)) {
            racer->SetIsRunning(false);
            return;
        }
        racer->SetIsRunning(true);
        const glm::vec3 step = direction * dt * racer->CompetitionBaseSpeed();
        if (Platform::CharacterMover* mover = m_CharacterController.Get())
            mover->Move(step);
        else
            transform.SetPosition(transform.Position() + step);
        // Yaw that looks along the direction in a +z-forward world.
        const glm::quat facing = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
        // The share turned is capped at 1 so that a long frame cannot overshoot: 0.02 s turns 0.3
        // of the way, while 0.1 s would give 1.5 and turns all of it.
        transform.SetRotation(glm::slerp(transform.Rotation(), facing, std::min(dt * TurnRate, 1.0f)));
    } else if (racer->IsFlying()) {
        racer->SetIsRunning(true);
        glm::vec3 position = transform.Position();
        // A full push along x for 0.05 s adds 0.2; y and z are left to whatever else moves the
        // racer.
        position.x = std::clamp(position.x + direction.x * dt * FlySideSpeed, -FlySideLimit, FlySideLimit);
        transform.SetPosition(position);
    }
}

void CompetitionPlayerController::OnPlayerStartRush(CompetitionPlayer&) {
    CompetitionCameraManager::Instance().UpdateFollowOffset(CompetitionCameraManager::RushFollowOffset,
                                                            CompetitionCameraManager::RushDuration);
}

} // namespace MyGame

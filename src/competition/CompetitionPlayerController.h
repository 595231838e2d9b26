#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace Platform {
class CharacterMover;
} // namespace Platform

namespace MyGame {

class CompetitionPlayer;

// Steers the player's racer with the on-screen joystick "Joystick": in free movement it walks where the
// stick points at its walking speed, in flight it drifts sideways within 4 units of the track's centre
// line, during the rush and after landing it does nothing. It also sets the race camera's distance for
// the arena and, from the rush on, for the track.
class CompetitionPlayerController : public Platform::Component {
public:
    static constexpr std::string_view JoystickName = "Joystick";
    static constexpr float DeadZone = 0.00001f;
    static constexpr float TurnRate = 15.0f;
    static constexpr float FlySideSpeed = 4.0f;
    static constexpr float FlySideLimit = 4.0f;

    bool IsActive = false;

    // One frame's steering over deltaSeconds.
    void Movement(float deltaSeconds);
    void OnPlayerStartRush(CompetitionPlayer& player);

    // The walking direction of a stick deflection: unit length, or zero inside the dead zone.
    static glm::vec3 StickDirection(glm::vec2 axes);

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    Platform::Ref<CompetitionPlayer> m_CompetitionPlayer;
    Platform::Ref<Platform::CharacterMover> m_CharacterController;
};

} // namespace MyGame

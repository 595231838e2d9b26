#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/base/StateMachine.h"
#include "platform/world/Component.h"
#include "services/ComponentKinds.h"

namespace Platform {
class Camera;
class CharacterMover;
class Collider;
class GameObject;
class RenderTexture;
} // namespace Platform

namespace MyGame {

class Character;
class CompetitionPlayer;
class TrailData;

// Listeners of a racer's event, called with the racer in the order they were added.
class CompetitionPlayerEvent {
public:
    using Listener = std::function<void(CompetitionPlayer&)>;
    void AddListener(Listener listener) { m_Listeners.push_back(std::move(listener)); }
    void Invoke(CompetitionPlayer& player) const;
    std::size_t Count() const { return m_Listeners.size(); }

private:
    std::vector<Listener> m_Listeners;
};

// One racer of the competition, the player's or an opponent's: its name, energy, speeds, rank, flight
// distance and reward, and its own life through four states. Free movement is done by the steering
// (player) or the AI driver (opponent); the rush along the track and the flight after the jump run by
// themselves. Entering a volume tagged "RushArea" starts the rush, "JumpArea" the flight.
class CompetitionPlayer : public Platform::Component {
public:
    CompetitionPlayer() { MarkKind(ComponentKinds::CompetitionPlayer); }
    enum class States { FreeMove = 0, Rushing = 1, Flying = 2, End = 3 };

    static constexpr float MetresPerUnit = 10.0f;
    static constexpr float EstimateSeconds = 3.0f;
    static constexpr float TurnRate = 15.0f;
    static constexpr float LandingAnimationLead = 0.56f;
    static constexpr float FlyHeightMin = 5.0f;
    static constexpr float FlyHeightMax = 40.0f;
    static constexpr float FlyDurationMin = 2.0f;
    static constexpr float FlyDurationMax = 3.0f;
    static constexpr float MaxJumpDownSpeed = 100.0f;
    static constexpr float EndTurnSeconds = 0.5f;
    // Where the speed line trails the player's racer in flight, in the racer's frame.
    static constexpr glm::vec3 SpeedLineLocalPosition{0.0f, 0.0f, -9.0f};
    // The trail's ribbon is this many times wider in flight, so the fliers' streaks read from the camera.
    static constexpr float FlightTrailWidthScale = 3.0f;
    static constexpr glm::vec3 PodiumCameraLocalPosition{0.0f, 1.15f, 2.97f};
    static constexpr float PodiumCameraFieldOfView = 45.0f;
    static constexpr int LastRank = 8;

    // --- what the race and its screens read
    const std::string& PlayerName() const { return m_PlayerName; }
    void SetPlayerName(std::string name) { m_PlayerName = std::move(name); }
    bool IsPlayer() const { return m_IsPlayer; }
    void SetIsPlayer(bool isPlayer) { m_IsPlayer = isPlayer; }
    Character* GetCharacter() const { return m_Character.Get(); }
    // The table row of the racer's trail, for a racer whose trail template could not be made.
    void SetTrailData(const TrailData* data) { m_TrailData = data; }
    float Energy() const { return m_Energy; }
    void SetEnergy(float energy) { m_Energy = energy; }
    std::int32_t CompetitionRank() const { return m_CompetitionRank; }
    void SetCompetitionRank(std::int32_t rank) { m_CompetitionRank = rank; }
    // Metres flown along +z since take-off; 0 before take-off.
    float Distance() const;
    // Metres of a 3-second flight at full flying speed.
    float EstimateDistance() const;
    // The money this racer's rank earns with the worn trail's income; saturates at the 32-bit range.
    std::int64_t Reward() const;

    float CompetitionBaseSpeed() const { return m_CompetitionBaseSpeed; }
    void SetCompetitionBaseSpeed(float speed) { m_CompetitionBaseSpeed = speed; }
    float CompetitionRushSpeed() const { return m_CompetitionRushSpeed; }
    void SetCompetitionRushSpeed(float speed) { m_CompetitionRushSpeed = speed; }
    float CompetitionBaseFlySpeed() const { return m_CompetitionBaseFlySpeed; }
    void SetCompetitionBaseFlySpeed(float speed) { m_CompetitionBaseFlySpeed = speed; }
    float FlySpeed() const { return m_CompetitionBaseFlySpeed * m_Energy; }

    bool IsRunning() const { return m_IsRunning; }
    // The stick and the AI say so every frame; the figure is told only what it does not know yet.
    void SetIsRunning(bool isRunning) {
        m_IsRunning = isRunning;
        if (!m_FigureTold || m_FigureRunning != isRunning)
            TellFigureRunning(isRunning);
    }
    States State() const { return fsm.HasState() ? fsm.State() : States::FreeMove; }
    bool CanMove() const { return State() != States::End; }
    bool CanFreeMove() const { return State() == States::FreeMove; }
    bool IsFlying() const { return State() == States::Flying; }

    CompetitionPlayerEvent& OnRushEvent() { return m_OnRushEvent; }
    CompetitionPlayerEvent& OnJumpEvent() { return m_OnJumpEvent; }
    CompetitionPlayerEvent& OnEndEvent() { return m_OnEndEvent; }

    // --- operations
    void SetUpCharacter(Character& character);
    // Makes the racer's podium camera, switched off, so that the race's end makes nothing; the race calls
    // it as it makes the racer. SetUpRenderTexture makes the camera itself if nobody did.
    void PreparePodiumCamera();
    void SetUpRenderTexture(Platform::RenderTexture& renderTexture, int layer);
    void SetTrailVisible(bool visible);
    void AddEnergy(float energy) { m_Energy += energy; }
    // Places 1 to 3 play the character's victory pose; other places do nothing.
    void Victory(int num);
    // The racer's body entered a trigger volume with this tag.
    void OnAreaEntered(const std::string& tag);
    // Lands a racer that cannot reach the track: it counts as landed where it stands, at distance 0.
    void ForceLand();
    Platform::Camera* PodiumCamera() const { return m_Camera.Get(); }

    // The reward's figures, shared with tests: the rank factor and the rounded single-precision product.
    static float RewardFactor(std::int32_t rank);
    static std::int64_t RewardFor(std::int32_t rank, std::int64_t income);

    // Only the rush and the flight have a per-frame step: the racer leaves the frame pass in the others.
    void FreeMove_Enter() { SetUpdating(false); }
    void Rushing_Enter();
    void Rushing_Update();
    void Flying_Enter();
    void Flying_Update();
    void End_Enter();

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnDestroy() override;

private:
    void ReturnSpeedLine();
    void TellFigure(Character& character, bool isRunning);
    void TellFigureRunning(bool isRunning);

    float m_CompetitionBaseSpeed = 4.0f;
    float m_CompetitionRushSpeed = 6.0f;
    float m_CompetitionBaseFlySpeed = 8.0f;
    Platform::Ref<Character> m_Character;
    const TrailData* m_TrailData = nullptr;
    Platform::Ref<Platform::Camera> m_Camera;
    // The podium camera made ahead, until SetUpRenderTexture switches it on.
    Platform::Ref<Platform::Camera> m_PreparedCamera;
    Platform::Ref<Platform::GameObject> m_SpeedLine;
    Platform::Ref<Platform::CharacterMover> m_CharacterController;
    CompetitionPlayerEvent m_OnRushEvent;
    CompetitionPlayerEvent m_OnJumpEvent;
    CompetitionPlayerEvent m_OnEndEvent;
    bool m_IsRunning = false;
    // What the figure's animator was last told about running, once it has been told anything.
    bool m_FigureTold = false;
    bool m_FigureRunning = false;
    bool m_IsPlayer = false;
    std::string m_PlayerName;
    float m_Energy = 1.0f;
    std::int32_t m_CompetitionRank = LastRank;
    Platform::StateMachine<States, 4> fsm;
    glm::vec3 startFlyPos{std::numeric_limits<float>::infinity()};
    float startFlyTime = 0.0f;
    float flyHeight = 0.0f;
    float flyDuration = 0.0f;
    float endFlyTime = 0.0f;
    bool jumpDown = false;
    float maxJumpDownSpeed = MaxJumpDownSpeed;
    // The duration of the frame being played, for the state handlers.
    float frameSeconds = 0.0f;
};

} // namespace MyGame

template <>
inline constexpr Platform::ComponentKind Platform::ComponentKindOf<MyGame::CompetitionPlayer> =
    MyGame::ComponentKinds::CompetitionPlayer;

/*
 * Moves one racer through its run and works out the distance and reward that come of it. Awake
 * ties the state handlers to the state machine, Start enters free movement, and trigger volumes
 * push the racer on to the rush and the flight; the flight ends by the clock, or ForceLand cuts
 * the run short. Update stores the frame's duration, then runs the current state's step, which
 * reads it. The enter handlers of rush, flight and landing raise their event last, so listeners
 * meet a racer already set up for that state.
 */
#include "competition/CompetitionPlayer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/physics/CharacterMover.h"
#include "platform/tween/TweenEngine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/LayerTable.h"
#include "run/Character.h"
#include "run/Trail.h"
#include "services/GameAudio.h"
#include "services/PoolManager.h"

namespace MyGame {

void CompetitionPlayerEvent::Invoke(CompetitionPlayer& player) const {
    // Indexed: a listener may add listeners while the event runs; those run from the next event on.
    const std::size_t count = m_Listeners.size();
    for (std::size_t i = 0; i < count; ++i)
        m_Listeners[i](player);
}

float CompetitionPlayer::Distance() const {
    const float flown = GetTransform().Position().z - startFlyPos.z;
    // Before take-off startFlyPos is +infinity, so flown is -infinity (or NaN for an infinite position).
    if (!(flown > 0.0f))
        return 0.0f;
    return flown * MetresPerUnit;
}

float CompetitionPlayer::EstimateDistance() const {
    // Assumes full speed for 3 seconds, the longest flight there is, and leaves out the slowdown
    // before landing. Base speed 8 with energy 2 gives 8 * 2 * 10 * 3 = 480 metres.
    return m_CompetitionBaseFlySpeed * m_Energy * MetresPerUnit * EstimateSeconds;
}

float CompetitionPlayer::RewardFactor(std::int32_t rank) {
    // Ranks past 8 earn what rank 8 does. Rank 1 gives 8 * 0.175 + 1 = 2.4, rank 8 gives 1.175.
    const std::int32_t capped = std::min(rank, LastRank);
    return static_cast<float>(9 - capped) * 0.175f + 1.0f;
}

std::int64_t CompetitionPlayer::RewardFor(std::int32_t rank, std::int64_t income) {
    // The income is clamped before it is multiplied, so that times 30 cannot overflow 64 bits.
    // Rank 3 with income 10 gives 300 * 2.05 = 615.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 30;
    const std::int64_t base = std::clamp(income, -limit, limit) * 30;
    const float product = RewardFactor(rank) * static_cast<float>(base);
    // The reward is a 32-bit amount: beyond that range it stops at the limit instead of wrapping.
    constexpr float high = 2147483648.0f;
    // The largest 32-bit integer has no exact float, so the test is against 2^31 itself, which has
    // one.
    if (!(product < high))
        return std::numeric_limits<std::int32_t>::max();
    if (product <= -high)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int64_t>(std::nearbyint(product));
}

std::int64_t CompetitionPlayer::Reward() const {
    const Character* character = m_Character.Get();
    const Trail* trail = character ? character->GetTrail() : nullptr;
    // The worn trail's own data goes first; the table row stands in when the figure, its trail or
    // the trail's data is absent. With neither, the income and so the reward are 0.
    const TrailData* data = trail && trail->GetTrailData() ? trail->GetTrailData() : m_TrailData;
    return RewardFor(m_CompetitionRank, data ? data->Income : 0);
}

void CompetitionPlayer::TellFigureRunning(bool isRunning) {
    // Without a figure nothing is recorded as told, so a later SetIsRunning tries again.
    if (Character* character = m_Character.Get())
        TellFigure(*character, isRunning);
}

void CompetitionPlayer::TellFigure(Character& character, bool isRunning) {
    character.SetRunning(isRunning);
    m_FigureTold = true;
    m_FigureRunning = isRunning;
}

void CompetitionPlayer::SetUpCharacter(Character& character) {
    m_Character = Platform::Ref<Character>(&character);
    // A new figure has been told nothing yet; clearing this makes the next SetIsRunning reach it
    // even if the value is the same as before.
    m_FigureTold = false;
    Platform::Transform& transform = character.GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
}

void CompetitionPlayer::PreparePodiumCamera() {
    if (m_PreparedCamera || m_Camera)
        return;
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::GameObject& object = engine.CreateObject("Camera", &GetTransform());
    // Switched off before the camera component is added, so it draws nothing until
    // SetUpRenderTexture has given it a target.
    object.SetActive(false);
    Platform::Transform& transform = object.GetTransform();
    transform.SetLocalPosition(PodiumCameraLocalPosition);
    // As a child of the racer the camera shares its turn at the end, and so stays on the racer's
    // +z side.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Platform::Camera& camera = object.AddComponent<Platform::Camera>();
    camera.fieldOfView = PodiumCameraFieldOfView;
    m_PreparedCamera = Platform::Ref<Platform::Camera>(&camera);
}

// Call it once per racer: the prepared camera moves to m_Camera here, PreparePodiumCamera then
// makes no second one, and another call would throw.
void CompetitionPlayer::SetUpRenderTexture(Platform::RenderTexture& renderTexture, int layer) {
    PreparePodiumCamera();
    Platform::Camera* prepared = m_PreparedCamera.Get();
    if (!prepared)
        throw Platform::Error("Racer '" + m_PlayerName + "' lost its podium camera");
    Platform::Camera& camera = *prepared;
    // Mask and target are set before the object is switched on, so the camera never draws with
    // default settings. The figure's renderers must then move to the same layer, or the mask would
    // leave them out.
    camera.cullingMask = Platform::LayerTable::Mask(layer);
    camera.targetTexture = &renderTexture;
    camera.GetGameObject().SetActive(true);
    m_PreparedCamera = {};
    m_Camera = Platform::Ref<Platform::Camera>(&camera);
    if (Character* character = m_Character.Get())
        for (Platform::MeshRenderer* renderer : character->Renderers())
            renderer->GetGameObject().SetLayer(layer);
}

void CompetitionPlayer::SetTrailVisible(bool visible) {
    if (Character* character = m_Character.Get())
        character->SetTrailVisible(visible);
}

void CompetitionPlayer::Victory(int num) {
    if (num < 1 || num > 3)
        return;
    if (Character* character = m_Character.Get())
        character->Victory(num);
}

void CompetitionPlayer::OnAreaEntered(const std::string& tag) {
    // The race runs one way: a racer in flight or landed never rushes or takes off again, so its events
    // (and the race's count of landings) come once.
    const States state = State();
    // The jump is also taken straight from free movement, so a racer may fly without having
    // rushed.
    if (tag == "RushArea" && state == States::FreeMove)
        fsm.ChangeState(States::Rushing);
    else if (tag == "JumpArea" && (state == States::FreeMove || state == States::Rushing))
        fsm.ChangeState(States::Flying);
}

void CompetitionPlayer::ForceLand() {
    // A racer that has already landed is left alone, so its end event is not raised twice.
    if (!CanMove())
        return;
    // An infinite start makes Distance() return 0, even for a racer caught in mid-flight.
    startFlyPos = glm::vec3(std::numeric_limits<float>::infinity());
    fsm.ChangeState(States::End);
}

void CompetitionPlayer::Awake() {
    m_CharacterController =
        Platform::Ref<Platform::CharacterMover>(GetGameObject().GetComponent<Platform::CharacterMover>());
    PLATFORM_BIND_STATE(fsm, this, CompetitionPlayer, FreeMove);
    PLATFORM_BIND_STATE(fsm, this, CompetitionPlayer, Rushing);
    PLATFORM_BIND_STATE(fsm, this, CompetitionPlayer, Flying);
    PLATFORM_BIND_STATE(fsm, this, CompetitionPlayer, End);
}

void CompetitionPlayer::Start() {
    // The handlers must be bound by now, which is why Awake does it. Entering free movement also
    // takes the racer out of the frame pass.
    fsm.ChangeState(States::FreeMove);
}

void CompetitionPlayer::Update(float deltaSeconds) {
    frameSeconds = deltaSeconds;
    fsm.Update();
}

void CompetitionPlayer::OnDestroy() {
    ReturnSpeedLine();
}

void CompetitionPlayer::ReturnSpeedLine() {
    Platform::GameObject* line = m_SpeedLine.Get();
    // The reference is cleared before the release, so the call from OnDestroy after a landing
    // finds nothing to return twice. The pool may itself be gone when the scene is torn down.
    m_SpeedLine.Reset();
    if (line && PoolManager::HasInstance())
        PoolManager::ReleaseObject(*line);
}

void CompetitionPlayer::OnTriggerEnter(Platform::Collider& other) {
    OnAreaEntered(other.Tag());
}

void CompetitionPlayer::Rushing_Enter() {
    SetUpdating(true);
    if (Character* character = m_Character.Get()) {
        // Goes past SetIsRunning, so IsRunning() keeps the steering's last word while the figure
        // runs. The record it leaves lets End_Enter see that the figure must be stopped.
        TellFigure(*character, true);
        character->SetTrailVisible(true);
        if (Trail* trail = character->GetTrail())
            trail->UpdateSpeed(m_CompetitionRushSpeed);
    }
    if (m_IsPlayer)
        GameAudio::Rush();
    m_OnRushEvent.Invoke(*this);
}

void CompetitionPlayer::Rushing_Update() {
    Platform::Transform& transform = GetTransform();
    const float dt = frameSeconds;
    // Turns towards +z by a share of what is left: 0.3 in a frame of 0.02 s. The cap at 1 keeps a
    // frame longer than 1/15 s from overshooting.
    transform.SetRotation(
        glm::slerp(transform.Rotation(), glm::quat(1, 0, 0, 0), std::min(dt * TurnRate, 1.0f)));
    // The step runs along the world's +z whatever way the racer still faces.
    const glm::vec3 step(0.0f, 0.0f, m_CompetitionRushSpeed * dt);
    if (Platform::CharacterMover* mover = m_CharacterController.Get())
        mover->Move(step);
    else
        transform.SetPosition(transform.Position() + step);
}

void CompetitionPlayer::Flying_Enter() {
    // Needed because a jump from free movement finds the frame step switched off.
    SetUpdating(true);
    Platform::Engine& engine = Platform::Engine::Current();
    if (Character* character = m_Character.Get())
        character->JumpUp();
    startFlyTime = engine.Time();
    startFlyPos = GetTransform().Position();
    const float fly = FlySpeed();
    // Height and duration are fixed at take-off. A flying speed of 250 gives height 25 and 12.5 s
    // cut to 3 s; a speed of 30 gives height 3 raised to 5 and 1.5 s raised to 2 s.
    flyHeight = std::clamp(fly / 10.0f, FlyHeightMin, FlyHeightMax);
    flyDuration = std::clamp(fly / 20.0f, FlyDurationMin, FlyDurationMax);
    jumpDown = false;
    endFlyTime = startFlyTime + flyDuration;
    // A slow flier must not speed up on the way down: at 80 it lands at 80, at 250 it slows to
    // 100.
    maxJumpDownSpeed = std::min(maxJumpDownSpeed, fly);
    if (Character* character = m_Character.Get())
        if (Trail* trail = character->GetTrail())
            trail->SetWidthScale(FlightTrailWidthScale);
    if (m_IsPlayer && PoolManager::PoolExist("SpeedLine")) {
        Platform::GameObject& line =
            PoolManager::SpawnObject("SpeedLine", GetTransform().TransformPoint(SpeedLineLocalPosition),
                                     glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        m_SpeedLine = Platform::Ref<Platform::GameObject>(&line);
    }
    if (m_IsPlayer)
        GameAudio::StartWind();
    m_OnJumpEvent.Invoke(*this);
}

void CompetitionPlayer::Flying_Update() {
    Platform::Engine& engine = Platform::Engine::Current();
    const float now = engine.Time();
    if (now >= endFlyTime) {
        fsm.ChangeState(States::End);
        return;
    }
    // Stays below 1, since the end of the flight was handled above.
    const float t = (now - startFlyTime) / flyDuration;
    const float fly = FlySpeed();
    float speed = maxJumpDownSpeed;
    if (t < 0.3f)
        speed = fly;
    else if (t < 0.7f)
        speed = fly + std::clamp((t - 0.3f) / 0.4f, 0.0f, 1.0f) * (maxJumpDownSpeed - fly);
    Platform::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const float arc = 2.0f * t - 1.0f;
    // The take-off height fades to 0 while a parabola, 0 at both ends and 1 at half time, adds the
    // jump. From y = 4 with height 20, the racer is at 2 + 20 = 22 halfway.
    const float y = startFlyPos.y * (1.0f - std::clamp(t, 0.0f, 1.0f)) + (1.0f - arc * arc) * flyHeight;
    transform.SetPosition({position.x, y, position.z + speed * frameSeconds});
    // The speed line keeps its place behind the racer without joining it, so it stays the pool's. It is
    // only ever seen: a run nobody draws leaves it where it sprang.
    if (Platform::GameObject* line = m_SpeedLine.Get(); line && engine.Presenting())
        line->GetTransform().SetPosition(transform.TransformPoint(SpeedLineLocalPosition));
    // The flag starts the landing animation once, 2.44 s into a 3 s flight. A frame long enough to
    // skip this window goes straight to End without it.
    if (now >= endFlyTime - LandingAnimationLead && !jumpDown) {
        jumpDown = true;
        if (Character* character = m_Character.Get())
            character->JumpDown();
    }
    if (Character* character = m_Character.Get())
        if (Trail* trail = character->GetTrail())
            trail->UpdateSpeed(speed);
}

void CompetitionPlayer::End_Enter() {
    SetUpdating(false);
    if (m_IsPlayer) {
        GameAudio::StopWind();
        GameAudio::Landing();
    }
    SetTrailVisible(false);
    if (Character* character = m_Character.Get())
        if (Trail* trail = character->GetTrail())
            trail->SetWidthScale(1.0f);
    SetIsRunning(false);
    ReturnSpeedLine();
    Platform::Transform* transform = &GetTransform();
    // Held as a reference, since the figure may be gone when the turn completes half a second
    // later.
    Platform::Ref<Character> character = m_Character;
    Platform::Engine::Current()
        .Tweens()
        .Rotate([transform] { return transform->Rotation(); },
                [transform](glm::quat rotation) { transform->SetRotation(rotation); }, {0.0f, 180.0f, 0.0f},
                EndTurnSeconds)
        .Targeting(transform)
        .OnCompleted([character] {
            if (Character* c = character.Get())
                c->AfterJump();
        });
    // Raised as the turn begins, so listeners hear of the landing before AfterJump is called.
    m_OnEndEvent.Invoke(*this);
}

} // namespace MyGame

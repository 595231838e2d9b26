// The race controller, in sections (each opens with a "// ---" line):
//   helpers                          saturating arithmetic, whole metres, facing and racers' speeds
//   settings                         the scene's pieces and screens the arena hands over, and the lookups
//   creation and the field           Awake, Start, OnDestroy, the player's racer, the opponents and names
//   states                           prepare, collection (item batches, pickups), jump and its guard, end
//   racer events                     rush, jump and landing
//   the end                          ranking, the results' coroutine and the claim
//   widgets over the player's racer  energy and distance widgets placed over the racer

#include "competition/CompetitionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "competition/CompetitionAI.h"
#include "competition/CompetitionPlayerController.h"
#include "competition/NamesConfig.h"
#include "competition/RaceHistory.h"
#include "competition/SpeedItem.h"
#include "geometry/DistanceText.h"
#include "geometry/GuideArrow.h"
#include "geometry/RoadGenerator.h"
#include "geometry/StartLine.h"
#include "platform/base/Error.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Coroutine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Prefab.h"
#include "progress/CompetitionStoredData.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/Character.h"
#include "run/CompetitionCameraManager.h"
#include "run/CompetitionPlayer.h"
#include "run/Player.h"
#include "run/Trail.h"
#include "services/GameAudio.h"
#include "services/GameFlow.h"
#include "services/PoolManager.h"
#include "services/Utils.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICountdown.h"
#include "ui/competition/UIPlayerDistance.h"
#include "ui/competition/UIPlayerEnergy.h"
#include "ui/competition/UIRacerNames.h"

namespace MyGame {

// --- helpers

namespace {

// A float cut to a whole number inside the 32-bit range (NaN gives 0).
std::int32_t SaturatingInt32(float value) {
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Metres cut toward zero, inside the 64-bit range.
std::int64_t WholeMetres(float metres) {
    if (!(metres == metres))
        return 0;
    if (metres >= 9.2e18f)
        return std::numeric_limits<std::int64_t>::max();
    if (metres <= -9.2e18f)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(metres);
}

void FaceOrigin(Platform::Transform& transform) {
    const glm::vec3 position = transform.Position();
    transform.LookAt({0.0f, position.y, 0.0f});
}

// A racer's speeds from its speed basis: walking V / 10 within [4, 6], rushing half as fast again.
void SetSpeeds(CompetitionPlayer& racer, float basis, float flySpeed) {
    racer.SetCompetitionBaseSpeed(std::clamp(basis / 10.0f, 4.0f, 6.0f));
    racer.SetCompetitionRushSpeed(1.5f * racer.CompetitionBaseSpeed());
    racer.SetCompetitionBaseFlySpeed(flySpeed);
}

} // namespace

// --- settings

void CompetitionManager::SetNamesConfig(std::shared_ptr<const NamesConfig> config) {
    m_NamesConfig = std::move(config);
}
void CompetitionManager::SetStartLine(StartLine* startLine) {
    m_StartLine = Platform::Ref<StartLine>(startLine);
}
void CompetitionManager::SetStartWall(Platform::Transform* startWall) {
    m_StartWall = Platform::Ref<Platform::Transform>(startWall);
}
void CompetitionManager::SetRoadGenerator(RoadGenerator* roadGenerator) {
    m_RoadGenerator = Platform::Ref<RoadGenerator>(roadGenerator);
}
void CompetitionManager::SetRenderTextures(std::vector<std::shared_ptr<Platform::RenderTexture>> textures) {
    m_RenderTextures = std::move(textures);
}
void CompetitionManager::SetMainCanvas(Platform::Canvas* canvas) {
    m_MainCanvas = Platform::Ref<Platform::Canvas>(canvas);
}
void CompetitionManager::SetUICompetitionMiniMap(UICompetitionMiniMap* miniMap) {
    m_UICompetitionMiniMap = Platform::Ref<UICompetitionMiniMap>(miniMap);
}
void CompetitionManager::SetUICompetitionResult(UICompetitionResult* result) {
    m_UICompetitionResult = Platform::Ref<UICompetitionResult>(result);
}
void CompetitionManager::SetUICountdown(UICountdown* countdown) {
    m_UICountdown = Platform::Ref<UICountdown>(countdown);
}
void CompetitionManager::SetPlayerEnergy(UIPlayerEnergy* energy) {
    m_PlayerEnergy = Platform::Ref<UIPlayerEnergy>(energy);
}
void CompetitionManager::SetRacerNames(UIRacerNames* names) {
    m_RacerNames = Platform::Ref<UIRacerNames>(names);
}
void CompetitionManager::SetPlayerDistance(UIPlayerDistance* distance) {
    m_PlayerDistance = Platform::Ref<UIPlayerDistance>(distance);
}

CompetitionPlayer* CompetitionManager::GetPlayer() const {
    return m_Player.Get();
}
CompetitionPlayerController* CompetitionManager::PlayerController() const {
    return m_PlayerController.Get();
}
GuideArrow* CompetitionManager::GetGuideArrow() const {
    return m_GuideArrow.Get();
}

// --- creation and the field

void CompetitionManager::Awake() {
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, Init);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, Prepare);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, StartCollect);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, StartJump);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, End);
    fsm.ChangeState(States::Init);
    // Only the collection and jump stages have a per-frame step; the controller sleeps through the rest.
    SetUpdating(false);
    m_AllPlayers.reserve(RacerCount);
    m_AIPlayers.reserve(OpponentCount);
    m_SpeedItems.reserve(ItemsPerBatch * 8);
    distanceTexts.reserve(MarkerCount);
    m_CompetitionStoredData = &DataManager::Instance().GetCompetitionStoredData();
    SetUpPlayer();
    if (UICompetitionResult* result = m_UICompetitionResult.Get())
        result->OnFinishAction().AddListener([self = Platform::Ref<CompetitionManager>(this)] {
            if (CompetitionManager* manager = self.Get())
                manager->OnCompetitionFinish();
        });
}

void CompetitionManager::Start() {
    // What the countdown and the jump stage show is made now, the frames of the race's coroutines (the
    // countdown, the end, the results) wait recycled and the win's save is made ready, so that the race's
    // frames allocate nothing.
    Platform::Coroutine::ReserveFrames(RaceCoroutineBytes, RaceCoroutines);
    DataManager::Instance().PrepareWinsSave();
    if (UICountdown* countdown = m_UICountdown.Get())
        countdown->PrepareLabels();
    if (RoadGenerator* road = m_RoadGenerator.Get(); road && m_Player) {
        road->length = TrackLength(*m_Player);
        road->PrepareRoad();
    }
    Platform::Engine& engine = Platform::Engine::Current();
    engine.Timers().After(
        engine.TimeExact(), PrepareDelay, [this] { fsm.ChangeState(States::Prepare); },
        Platform::Ref<Platform::Object>(this));
}

void CompetitionManager::Update(float) {
    fsm.Update();
}

void CompetitionManager::OnDestroy() {
    if (!PoolManager::HasInstance())
        return;
    for (DistanceText* marker : distanceTexts)
        if (marker->IsAlive())
            PoolManager::ReleaseObject(marker->GetGameObject());
    distanceTexts.clear();
    m_MarkersPlaced = false;
}

void CompetitionManager::SetUpPlayer() {
    if (!m_CompetitionPlayerPrefab || !m_CompetitionPlayerPrefab->IsValid())
        throw Platform::Error("CompetitionManager has no racer template: the competition scene must set one");
    Platform::Engine& engine = Platform::Engine::Current();
    const PlayerData& record = Player::Instance().GetPlayerData();
    const DBManager& db = DBManager::Instance();

    Platform::GameObject& object = engine.Instantiate(*m_CompetitionPlayerPrefab, &GetTransform());
    object.GetTransform().SetPosition(Utils::GetCirclePathPoint(glm::vec3(0.0f), CircleRadius, 0.0f));
    CompetitionPlayer* racer = object.GetComponent<CompetitionPlayer>();
    if (!racer)
        throw Platform::Error("The racer template '" + m_CompetitionPlayerPrefab->Name() +
                              "' carries no CompetitionPlayer");
    const Platform::Ref<CompetitionManager> self(this);
    racer->OnEndEvent().AddListener([self](CompetitionPlayer& player) {
        if (CompetitionManager* manager = self.Get())
            manager->OnPlayerJumpEnd(player);
    });

    Character* character = db.InstantiateCharacter(record.SeletedCharacter());
    if (!character)
        throw Platform::Error("The catalogue has no character " + std::to_string(record.SeletedCharacter()) +
                              " for the player's racer");
    const TrailData* trailData = db.FindTrailData(record.SeletedTrailId());
    if (!trailData)
        throw Platform::Error("The trail table has no trail " + std::to_string(record.SeletedTrailId()) +
                              " for the player's racer");
    Trail* trail = db.InstantiateTrail(record.SeletedTrailId());
    racer->SetPlayerName("You");
    racer->SetUpCharacter(*character);
    racer->SetTrailData(trailData);
    if (trail) {
        character->SetUpTrail(trail);
        character->SetTrailVisible(false);
    }
    const float speed = trailData->Speed;
    SetSpeeds(*racer, speed, std::max(speed, 8.0f));

    racer->OnRushEvent().AddListener([self](CompetitionPlayer& player) {
        if (CompetitionManager* manager = self.Get())
            manager->OnPlayerRush(player);
    });
    racer->OnJumpEvent().AddListener([self](CompetitionPlayer& player) {
        if (CompetitionManager* manager = self.Get())
            manager->OnPlayerJump(player);
    });
    m_PlayerController =
        Platform::Ref<CompetitionPlayerController>(&object.AddComponent<CompetitionPlayerController>());
    CompetitionCameraManager::Instance().SetUpPlayer(object.GetTransform());
    FaceOrigin(object.GetTransform());
    m_Player = Platform::Ref<CompetitionPlayer>(racer);
    racer->SetIsPlayer(true);
    racer->PreparePodiumCamera();
    m_AllPlayers.push_back(racer);
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (m_MarkPlayer)
        m_MarkPlayer(*racer);

    if (m_GuideArrowPrefab && m_GuideArrowPrefab->IsValid()) {
        Platform::GameObject& arrowObject = engine.Instantiate(*m_GuideArrowPrefab, &object.GetTransform());
        GuideArrow* arrow = arrowObject.GetComponent<GuideArrow>();
        if (!arrow)
            throw Platform::Error("The guide arrow template '" + m_GuideArrowPrefab->Name() +
                                  "' carries no GuideArrow");
        m_GuideArrow = Platform::Ref<GuideArrow>(arrow);
        arrowObject.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        arrow->SetTargetPos(GuideArrowTarget);
        arrow->Hide();
    }
}

void CompetitionManager::Entrance(CompetitionPlayer& racer) {
    Platform::Transform* transform = &racer.GetTransform();
    if (PoolManager::PoolExist("MysticExplosion"))
        PoolManager::SpawnObject("MysticExplosion", transform->Position());
    Platform::Engine::Current()
        .Tweens()
        .To<glm::vec3>([transform] { return transform->LocalScale(); },
                       [transform](glm::vec3 scale) { transform->SetLocalScale(scale); }, glm::vec3(1.0f),
                       0.25f)
        .Delayed(0.1f)
        .Targeting(transform);
}

void CompetitionManager::SetUpOpponents() {
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::Random& random = engine.GetRandom();
    const PlayerData& record = Player::Instance().GetPlayerData();
    const DBManager& db = DBManager::Instance();
    const std::int32_t t = record.SeletedTrailId();
    const std::int32_t n = db.TrailsCount();

    const std::int32_t wins = m_CompetitionStoredData ? m_CompetitionStoredData->GetWinTimes(t) : 0;
    const FieldGroups groups = DrawGroups(random, wins);
    const int weak = groups.weak;
    const int strong = groups.strong;

    const Platform::Ref<CompetitionManager> self(this);
    for (int i = 1; i <= OpponentCount; ++i) {
        Platform::GameObject& object = engine.Instantiate(*m_CompetitionPlayerPrefab, &GetTransform());
        object.GetTransform().SetPosition(
            Utils::GetCirclePathPoint(glm::vec3(0.0f), CircleRadius, static_cast<float>(i) * 0.125f));
        CompetitionPlayer* racer = object.GetComponent<CompetitionPlayer>();
        if (!racer)
            throw Platform::Error("The racer template '" + m_CompetitionPlayerPrefab->Name() +
                                  "' carries no CompetitionPlayer");
        Character* character = db.InstantiateRandomCharacter(record.SeletedCharacter());
        if (!character)
            throw Platform::Error("The catalogue made no character for opponent " + std::to_string(i));

        std::int32_t trailId = std::max(t, 1);
        float low = 0.75f, high = 1.5f;
        if (i <= weak) {
            trailId = std::max(t - 2, 1);
        } else if (i <= weak + strong) {
            trailId = std::min(n - 1, t + random.Range(1, 3));
            high = 1.25f;
        }
        const TrailData* trailData = db.FindTrailData(trailId);
        if (!trailData)
            throw Platform::Error("The trail table has no trail " + std::to_string(trailId) +
                                  " for opponent " + std::to_string(i));
        Trail* trail = db.InstantiateTrail(trailId);
        const float basis = trailData->Speed * random.Range(low, high);

        racer->SetUpCharacter(*character);
        racer->SetTrailData(trailData);
        if (trail) {
            character->SetUpTrail(trail);
            character->SetTrailVisible(false);
        }
        SetSpeeds(*racer, basis, basis);
        racer->SetIsPlayer(false);
        racer->PreparePodiumCamera();
        racer->OnEndEvent().AddListener([self](CompetitionPlayer& player) {
            if (CompetitionManager* manager = self.Get())
                manager->OnPlayerJumpEnd(player);
        });
        FaceOrigin(object.GetTransform());
        m_AIPlayers.push_back(&object.AddComponent<CompetitionAI>());
        m_AllPlayers.push_back(racer);
        object.GetTransform().SetLocalScale(glm::vec3(0.0f));
        const Platform::Ref<CompetitionPlayer> entering(racer);
        engine.Timers().After(
            engine.TimeExact(), static_cast<float>(i) * 0.1f,
            [self, entering] {
                CompetitionManager* manager = self.Get();
                CompetitionPlayer* who = entering.Get();
                if (manager && who)
                    manager->Entrance(*who);
            },
            Platform::Ref<Platform::Object>(this));
    }
}

CompetitionManager::FieldGroups CompetitionManager::DrawGroups(Platform::Random& random, std::int32_t wins) {
    const float p = StrongGroupAbsence(wins);
    const float u = random.Value();
    FieldGroups groups;
    groups.weak = random.Range(1, 3);
    groups.strong = u < p ? 0 : random.Range(1, 3);
    groups.even = OpponentCount - groups.weak - groups.strong;
    return groups;
}

float CompetitionManager::StrongGroupAbsence(std::int32_t wins) {
    return std::clamp(0.7f - 0.2f * static_cast<float>(wins), 0.2f, 0.7f);
}

void CompetitionManager::NameOpponents() {
    const NamesConfig fallback;
    const NamesConfig& names = m_NamesConfig ? *m_NamesConfig : fallback;
    int male = 0, female = 0;
    for (const CompetitionPlayer* racer : m_AllPlayers)
        if (!racer->IsPlayer())
            (racer->GetCharacter()->Male ? male : female) += 1;
    const std::vector<std::string> maleNames = names.GetNames(true, male);
    const std::vector<std::string> femaleNames = names.GetNames(false, female);
    std::size_t nextMale = 0, nextFemale = 0;
    for (CompetitionPlayer* racer : m_AllPlayers) {
        if (racer->IsPlayer())
            continue;
        racer->SetPlayerName(racer->GetCharacter()->Male ? maleNames[nextMale++] : femaleNames[nextFemale++]);
    }
}

// --- states

void CompetitionManager::Prepare_Enter() {
    jumpCompleteCount = 0;
    if (CompetitionPlayer* player = m_Player.Get())
        Entrance(*player);
    SetUpOpponents();
    NameOpponents();
    if (UICompetitionMiniMap* miniMap = m_UICompetitionMiniMap.Get())
        miniMap->SetUpPlayers(m_AllPlayers);
    if (UIRacerNames* names = m_RacerNames.Get())
        names->SetUpPlayers(m_AllPlayers);
    RaceHistory::Instance().MakeRoom(m_AllPlayers);
    Platform::Engine& engine = Platform::Engine::Current();
    const Platform::Ref<CompetitionManager> self(this);
    engine.Timers().After(
        engine.TimeExact(), CountdownDelay,
        [self] {
            if (CompetitionManager* manager = self.Get())
                if (UICountdown* countdown = manager->m_UICountdown.Get())
                    countdown->StartCountdown();
        },
        Platform::Ref<Platform::Object>(this));
    engine.Timers().After(
        engine.TimeExact(), CollectDelay, [this] { fsm.ChangeState(States::StartCollect); },
        Platform::Ref<Platform::Object>(this));
}

void CompetitionManager::StartCollect_Enter() {
    SetUpdating(true);
    startCollectTime = Platform::Engine::Current().Time();
    spawnTime = -std::numeric_limits<float>::infinity();
    if (UIPlayerEnergy* energy = m_PlayerEnergy.Get())
        energy->GetGameObject().SetActive(true);
    if (CompetitionPlayerController* controller = m_PlayerController.Get())
        controller->IsActive = true;
    if (Platform::OnScreenJoystick* stick =
            Platform::OnScreenControls::FindJoystick(CompetitionPlayerController::JoystickName))
        stick->SetInteractable(true);
}

void CompetitionManager::StartCollect_Update() {
    Platform::Engine& engine = Platform::Engine::Current();
    const float now = engine.Time();
    UpdateEnergyUI();
    if (now - spawnTime > BatchInterval) {
        spawnTime = now;
        Platform::Random& random = engine.GetRandom();
        for (int i = 0; i < ItemsPerBatch; ++i) {
            const float x = random.Range(-ItemHalfWidth, ItemHalfWidth);
            const float z = random.Range(-ItemHalfDepth, ItemHalfDepth);
            const float delay = random.Range(0.0f, ItemDelayMax);
            SpawnSpeedItem({x, 0.0f, z}, delay);
        }
    }
    for (CompetitionAI* ai : m_AIPlayers)
        ai->CollectingUpdate();
    if (now - startCollectTime > CollectSeconds)
        fsm.ChangeState(States::StartJump);
}

void CompetitionManager::SpawnSpeedItem(glm::vec3 position, float delay) {
    Platform::GameObject& object = PoolManager::SpawnObject("SpeedItem", position);
    SpeedItem* item = object.GetComponent<SpeedItem>();
    if (!item) {
        PoolManager::ReleaseObject(object);
        return;
    }
    m_SpeedItems.push_back(item);
    const float u = Platform::Engine::Current().GetRandom().Value();
    item->Show(u >= BlueChance ? SpeedItem::ItemType::Blue : SpeedItem::ItemType::Yellow, ItemGrowSeconds,
               delay);
}

void CompetitionManager::CollectSpeedItem(CompetitionPlayer& player, SpeedItem& item) {
    const auto found = std::find(m_SpeedItems.begin(), m_SpeedItems.end(), &item);
    if (found == m_SpeedItems.end())
        return;
    m_SpeedItems.erase(found);
    if (m_PickupShow)
        m_PickupShow(item.GetTransform().Position(), item.Value());
    PoolManager::ReleaseObject(item.GetGameObject());
    player.AddEnergy(item.Value());
    if (player.IsPlayer()) {
        GameAudio::ItemPickup();
        if (UIPlayerEnergy* energy = m_PlayerEnergy.Get())
            energy->UpdateNum(player.Energy());
        return;
    }
    // Before the ranking the race list holds the opponents in the order of their drivers.
    for (std::size_t i = 1; i < m_AllPlayers.size() && i - 1 < m_AIPlayers.size(); ++i)
        if (m_AllPlayers[i] == &player) {
            m_AIPlayers[i - 1]->ClearTarget();
            return;
        }
}

void CompetitionManager::StartJump_Enter() {
    Platform::Engine& engine = Platform::Engine::Current();
    startJumpTime = engine.Time();
    for (SpeedItem* item : m_SpeedItems)
        PoolManager::ReleaseObject(item->GetGameObject());
    m_SpeedItems.clear();
    if (Platform::Transform* wall = m_StartWall.Get())
        wall->GetGameObject().SetActive(false);
    StartLine* startLine = m_StartLine.Get();
    if (startLine)
        startLine->ShowLine();
    if (GuideArrow* arrow = m_GuideArrow.Get())
        arrow->Show();
    const glm::vec3 linePosition = startLine ? startLine->GetTransform().Position() : GuideArrowTarget;
    for (CompetitionAI* ai : m_AIPlayers)
        ai->MoveToStartLine(linePosition);

    RoadGenerator* road = m_RoadGenerator.Get();
    if (CompetitionPlayer* player = m_Player.Get(); road && player) {
        road->length = TrackLength(*player);
        road->GenerateRoad();
    }
    const glm::vec3 origin = road ? road->GetTransform().Position() : glm::vec3(0.0f);
    m_MarkersPlaced = false;
    for (int i = 0; i < MarkerCount; ++i) {
        Platform::GameObject& object = PoolManager::SpawnObject(
            "DistanceText",
            {origin.x, origin.y + MarkerLift, origin.z + (static_cast<float>(i) + 0.5f) * MarkerSpacing});
        if (DistanceText* marker = object.GetComponent<DistanceText>())
            distanceTexts.push_back(marker);
        else
            PoolManager::ReleaseObject(object);
    }

    float greatest = 0.0f;
    for (const CompetitionPlayer* racer : m_AllPlayers)
        greatest = std::max(greatest, racer->EstimateDistance());
    if (UICompetitionMiniMap* miniMap = m_UICompetitionMiniMap.Get()) {
        miniMap->GetGameObject().SetActive(true);
        miniMap->SetMaxDistance(MiniMapScale(greatest));
    }
}

float CompetitionManager::TrackLength(const CompetitionPlayer& player) {
    return player.CompetitionBaseFlySpeed() * TrackPerFlySpeed + TrackBaseLength;
}

std::int32_t CompetitionManager::MiniMapScale(float greatestEstimate) {
    return SaturatingMul(SaturatingInt32(std::ceil(greatestEstimate / static_cast<float>(MetresPerMarker))),
                         MetresPerMarker);
}

void CompetitionManager::StartJump_Update() {
    const glm::vec3 origin = m_RoadGenerator ? m_RoadGenerator->GetTransform().Position() : glm::vec3(0.0f);
    const CompetitionPlayer* player = m_Player.Get();
    const float playerZ = player ? player->GetTransform().Position().z : origin.z;
    const std::int32_t slot =
        SaturatingInt32(std::floor((std::max(origin.z, playerZ) - origin.z) / MarkerSpacing));
    if (!m_MarkersPlaced || slot != m_MarkersSlot || origin != m_MarkersOrigin) {
        for (std::size_t k = 0; k < distanceTexts.size(); ++k) {
            DistanceText* marker = distanceTexts[k];
            const std::int32_t index = SaturatingInt32(static_cast<float>(slot) + static_cast<float>(k));
            marker->GetTransform().SetPosition(
                {origin.x, origin.y + MarkerLift,
                 origin.z + (static_cast<float>(index) + 0.5f) * MarkerSpacing});
            marker->SetDistance(SaturatingMul(
                index < std::numeric_limits<std::int32_t>::max() ? index + 1 : index, MetresPerMarker));
        }
        m_MarkersPlaced = true;
        m_MarkersSlot = slot;
        m_MarkersOrigin = origin;
    }
    // The mini-map and the metres over the racer are only ever seen: a run nobody draws leaves them be.
    if (GetGameObject().GetEngine().Presenting()) {
        if (UICompetitionMiniMap* miniMap = m_UICompetitionMiniMap.Get())
            miniMap->UpdatePositions();
        UpdateEnergyUI();
        UpdateDistanceUI();
    }
    GuardJumpStage();
}

void CompetitionManager::GuardJumpStage() {
    if (Platform::Engine::Current().Time() - startJumpTime <= JumpStageLimit)
        return;
    // Copied first: a landing may end the race, which re-orders the race list.
    std::array<CompetitionPlayer*, RacerCount> stuck{};
    std::size_t count = 0;
    for (CompetitionPlayer* racer : m_AllPlayers)
        if (count < stuck.size() &&
            (racer->CanFreeMove() || racer->State() == CompetitionPlayer::States::Rushing))
            stuck[count++] = racer;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t a = 0; a < m_AIPlayers.size(); ++a)
            if (m_AIPlayers[a]->Racer() == stuck[i])
                m_AIPlayers[a]->OnPlayerStartRush(*stuck[i]);
        stuck[i]->ForceLand();
    }
}

void CompetitionManager::End_Enter() {
    SetUpdating(false);
    if (UIRacerNames* names = m_RacerNames.Get())
        names->GetGameObject().SetActive(false);
    StartCoroutine(CompetitionEnd());
}

// --- racer events

void CompetitionManager::OnPlayerRush(CompetitionPlayer& player) {
    if (&player != m_Player.Get())
        return;
    if (UIPlayerEnergy* energy = m_PlayerEnergy.Get())
        energy->GetGameObject().SetActive(false);
    if (GuideArrow* arrow = m_GuideArrow.Get())
        arrow->Hide();
}

void CompetitionManager::OnPlayerJump(CompetitionPlayer& player) {
    if (&player != m_Player.Get())
        return;
    if (UIPlayerDistance* distance = m_PlayerDistance.Get())
        distance->GetGameObject().SetActive(true);
}

void CompetitionManager::OnPlayerJumpEnd(CompetitionPlayer& player) {
    jumpCompleteCount += 1;
    if (jumpCompleteCount >= static_cast<std::int32_t>(m_AllPlayers.size())) {
        fsm.ChangeState(States::End);
        jumpCompleteCount = 0;
    }
    if (&player == m_Player.Get())
        if (UIPlayerDistance* distance = m_PlayerDistance.Get())
            distance->PunchScale();
}

// --- the end

void CompetitionManager::RankByDistance(std::vector<CompetitionPlayer*>& players) {
    // Insertion sort: stable (a racer passes another only with a strictly greater distance) and free
    // of allocation, for a field of eight.
    for (std::size_t i = 1; i < players.size(); ++i) {
        CompetitionPlayer* racer = players[i];
        const float distance = racer->Distance();
        std::size_t j = i;
        while (j > 0 && players[j - 1]->Distance() < distance) {
            players[j] = players[j - 1];
            --j;
        }
        players[j] = racer;
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i]->SetCompetitionRank(static_cast<std::int32_t>(i) + 1);
}

Platform::Coroutine CompetitionManager::CompetitionEnd() {
    RankByDistance(m_AllPlayers);
    if (m_AllPlayers.size() > 3 && m_RenderTextures.size() >= 3) {
        const int layers[3] = {Constant::Layer::VictoryLayer1(), Constant::Layer::VictoryLayer2(),
                               Constant::Layer::VictoryLayer3()};
        for (std::size_t i = 0; i < 3; ++i)
            if (m_RenderTextures[i])
                m_AllPlayers[i]->SetUpRenderTexture(*m_RenderTextures[i], layers[i]);
    }
    if (UICompetitionResult* result = m_UICompetitionResult.Get()) {
        result->Reset();
        result->SetUpPlayers(m_AllPlayers);
    }
    if (const CompetitionPlayer* player = m_Player.Get())
        RaceHistory::Instance().RecordRanking(m_AllPlayers, player->Reward());
    m_Finished = true;

    co_await Platform::WaitForSeconds{ResultsDelay};

    if (UIPlayerDistance* distance = m_PlayerDistance.Get())
        distance->GetGameObject().SetActive(false);
    if (UICompetitionMiniMap* miniMap = m_UICompetitionMiniMap.Get())
        miniMap->GetGameObject().SetActive(false);
    PlayerData& record = Player::Instance().GetPlayerData();
    const CompetitionPlayer* player = m_Player.Get();
    if (UICompetitionResult* result = m_UICompetitionResult.Get())
        result->Show(record.Money(), player ? player->Reward() : 0);
    if (m_AllPlayers.size() > 3)
        for (std::size_t i = 0; i < 3; ++i)
            m_AllPlayers[i]->Victory(static_cast<int>(i) + 1);
    if (!m_AllPlayers.empty() && m_AllPlayers.front() == player && m_CompetitionStoredData) {
        m_CompetitionStoredData->SetWin(record.SeletedTrailId());
        DataManager::Instance().SaveCompetitionStoredData();
    }
    m_ResultsShown = true;
}

void CompetitionManager::OnCompetitionFinish() {
    if (m_RewardPaid)
        return;
    m_RewardPaid = true;
    if (const CompetitionPlayer* player = m_Player.Get())
        Player::Instance().GetPlayerData().AddMoney(player->Reward());
    RaceHistory::Instance().RecordClaim();
    GameFlow::Current().EndCompetition();
}

// --- widgets over the player's racer

void CompetitionManager::UpdateEnergyUI() {
    if (UIPlayerEnergy* energy = m_PlayerEnergy.Get())
        PlaceWidget(*energy);
}

void CompetitionManager::UpdateDistanceUI() {
    UIPlayerDistance* distance = m_PlayerDistance.Get();
    if (!distance || !distance->GetGameObject().ActiveSelf())
        return;
    if (const CompetitionPlayer* player = m_Player.Get())
        distance->UpdateDistance(WholeMetres(player->Distance()));
    PlaceWidget(*distance);
}

void CompetitionManager::PlaceWidget(Platform::Component& widget) {
    const CompetitionPlayer* player = m_Player.Get();
    const Platform::Canvas* canvas = m_MainCanvas.Get();
    // The widgets ride over the racer on the picture only; a run nobody draws leaves them be.
    if (!player || !canvas || !CompetitionCameraManager::HasInstance() ||
        !GetGameObject().GetEngine().Presenting())
        return;
    const Platform::Camera* camera = CompetitionCameraManager::Instance().MainCamera;
    if (!camera)
        return;
    const glm::vec3 anchor = player->GetTransform().Position() + glm::vec3(0.0f, WidgetHeight, 0.0f);
    const glm::ivec2 screen = canvas->ScreenSize();
    const glm::vec3 point =
        camera->WorldToScreenPoint(anchor, static_cast<float>(screen.x), static_cast<float>(screen.y));
    // A point behind the camera has no place on the canvas; the widget keeps its last one.
    if (!(point.z > 0.0f))
        return;
    const glm::vec2 local = canvas->ScreenToCanvas({point.x, point.y});
    widget.GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

} // namespace MyGame

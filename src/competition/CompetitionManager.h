#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "flow/Singleton.h"
#include "platform/base/StateMachine.h"
#include "platform/world/TimerService.h"

namespace Platform {
class Canvas;
class Component;
class GameObject;
class Prefab;
class Random;
class RenderTexture;
class Transform;
} // namespace Platform

namespace MyGame {

class CompetitionAI;
class CompetitionPlayer;
class CompetitionPlayerController;
class CompetitionStoredData;
class DistanceText;
class GuideArrow;
class NamesConfig;
class RoadGenerator;
class SpeedItem;
class StartLine;
class UICompetitionMiniMap;
class UICompetitionResult;
class UICountdown;
class UIPlayerDistance;
class UIRacerNames;
class UIPlayerEnergy;

// Runs one race from the moment the competition scene comes up until the player claims the reward:
// builds the field of eight racers, counts down, runs the 15-second collection stage with its batches
// of speed items, opens the way to the track for the jump stage, ranks the racers once all have landed,
// shows the results, records a win, and after the claim pays the reward and ends the competition.
//
// The screens it drives (their classes live in ui/competition/):
//   UICountdown::StartCountdown()
//   UIPlayerEnergy::UpdateNum(float energy)
//   UIPlayerDistance::UpdateDistance(std::int64_t metres), PunchScale()
//   UICompetitionMiniMap::SetUpPlayers(const std::vector<CompetitionPlayer*>&),
//       SetMaxDistance(std::int32_t metres), UpdatePositions()
//   UICompetitionResult::Reset(), SetUpPlayers(const std::vector<CompetitionPlayer*>&),
//       Show(std::int64_t oldMoney, std::int64_t addMoney), OnFinishAction() (an ActionList)
// and it shows and hides their scene objects. The race list it hands over lives as long as the scene.
class CompetitionManager : public Singleton<CompetitionManager> {
public:
    static constexpr std::string_view ClassName = "CompetitionManager";
    enum class States { Init = 0, Prepare = 1, StartCollect = 2, StartJump = 3, End = 4 };

    static constexpr int RacerCount = 8;
    static constexpr int OpponentCount = RacerCount - 1;
    static constexpr float PrepareDelay = 0.5f;
    static constexpr float CountdownDelay = 1.0f;
    static constexpr float CollectDelay = 4.0f;
    static constexpr float BatchInterval = 3.0f;
    static constexpr int ItemsPerBatch = 20;
    static constexpr float ItemHalfWidth = 15.0f;
    static constexpr float ItemHalfDepth = 12.0f;
    static constexpr float ItemDelayMax = 2.0f;
    static constexpr float ItemGrowSeconds = 0.25f;
    static constexpr float BlueChance = 0.8f;
    static constexpr float CollectSeconds = 15.0f;
    static constexpr float TrackPerFlySpeed = 5.0f;
    static constexpr float TrackBaseLength = 300.0f;
    static constexpr int MarkerCount = 30;
    static constexpr float MarkerSpacing = 10.0f;
    static constexpr float MarkerLift = 0.01f;
    static constexpr std::int32_t MetresPerMarker = 100;
    // The energy and distance widgets hang from this height over the racer's feet: under the racer, so
    // the racer and the guide arrow ahead of it stay in view.
    static constexpr float WidgetHeight = -0.5f;
    static constexpr float ResultsDelay = 2.0f;
    // A racer still walking this long after the jump stage opened is landed where it stands, so the
    // race always ends; the slowest walk from the arena's far corner to the track takes well under it.
    static constexpr float JumpStageLimit = 45.0f;
    static constexpr glm::vec3 GuideArrowTarget{0.0f, 0.0f, 18.0f};
    static constexpr float CircleRadius = 3.0f;
    // Room for the coroutines a race runs at once, of up to this size each.
    static constexpr std::size_t RaceCoroutines = 4;
    static constexpr std::size_t RaceCoroutineBytes = 1024;

    // --- scene references
    void SetCompetitionPlayerPrefab(const Platform::Prefab* prefab) { m_CompetitionPlayerPrefab = prefab; }
    void SetGuideArrowPrefab(const Platform::Prefab* prefab) { m_GuideArrowPrefab = prefab; }
    void SetNamesConfig(std::shared_ptr<const NamesConfig> config);
    void SetStartLine(StartLine* startLine);
    void SetStartWall(Platform::Transform* startWall);
    void SetRoadGenerator(RoadGenerator* roadGenerator);
    void SetRenderTextures(std::vector<std::shared_ptr<Platform::RenderTexture>> textures);
    void SetMainCanvas(Platform::Canvas* canvas);
    void SetUICompetitionMiniMap(UICompetitionMiniMap* miniMap);
    void SetUICompetitionResult(UICompetitionResult* result);
    void SetUICountdown(UICountdown* countdown);
    void SetPlayerEnergy(UIPlayerEnergy* energy);
    void SetPlayerDistance(UIPlayerDistance* distance);
    void SetRacerNames(UIRacerNames* names);
    // Looks the scene lays on the race, so the race stays free of their making: a mark on the player's
    // racer once it exists, and the show where a speed item was collected (its place and value).
    void SetMarkPlayer(std::function<void(CompetitionPlayer&)> mark) { m_MarkPlayer = std::move(mark); }
    void SetPickupShow(std::function<void(glm::vec3, float)> show) { m_PickupShow = std::move(show); }

    // --- what others read
    States State() const { return fsm.HasState() ? fsm.State() : States::Init; }
    // The race list: the player's racer first, then the opponents in creation order; in rank order
    // once the race has ended.
    const std::vector<CompetitionPlayer*>& AllPlayers() const { return m_AllPlayers; }
    const std::vector<CompetitionAI*>& AIPlayers() const { return m_AIPlayers; }
    const std::vector<SpeedItem*>& SpeedItems() const { return m_SpeedItems; }
    const std::vector<DistanceText*>& DistanceTexts() const { return distanceTexts; }
    CompetitionPlayer* GetPlayer() const;
    CompetitionPlayerController* PlayerController() const;
    GuideArrow* GetGuideArrow() const;
    std::int32_t JumpCompleteCount() const { return jumpCompleteCount; }
    // The race has been ranked and the results prepared.
    bool Finished() const { return m_Finished; }
    // The results are on screen (2 s after the ranking) and a first place has been recorded.
    bool ResultsShown() const { return m_ResultsShown; }
    // The reward has been paid and the competition ended.
    bool RewardPaid() const { return m_RewardPaid; }

    // How the seven opponents split into the weak, strong and even groups.
    struct FieldGroups {
        int weak = 0;
        int strong = 0;
        int even = 0;
    };

    // The race's figures, shared with tests.
    // The groups of a field: one uniform draw, then the weak count, then the strong count if any.
    static FieldGroups DrawGroups(Platform::Random& random, std::int32_t wins);
    // Chance that no strong opponent takes part, after this many wins with the selected trail.
    static float StrongGroupAbsence(std::int32_t wins);
    // The track's length for the player's racer: longer for a faster flier.
    static float TrackLength(const CompetitionPlayer& player);
    // The mini-map's far end: the greatest estimate rounded up to whole 100 m, inside the 32-bit range.
    static std::int32_t MiniMapScale(float greatestEstimate);
    // Sorts by distance, greatest first, keeping the list's order between equal distances, and sets
    // each racer's rank to its place.
    static void RankByDistance(std::vector<CompetitionPlayer*>& players);

    // --- events
    void CollectSpeedItem(CompetitionPlayer& player, SpeedItem& item);
    void OnPlayerRush(CompetitionPlayer& player);
    void OnPlayerJump(CompetitionPlayer& player);
    void OnPlayerJumpEnd(CompetitionPlayer& player);
    void OnCompetitionFinish();

    // --- state handlers
    void Prepare_Enter();
    void StartCollect_Enter();
    void StartCollect_Update();
    void StartJump_Enter();
    void StartJump_Update();
    void End_Enter();

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    // Gives the distance markers back to their pool, which outlives the race scene.
    void OnDestroy() override;

private:
    void SetUpPlayer();
    void SetUpOpponents();
    void NameOpponents();
    void Entrance(CompetitionPlayer& racer);
    void SpawnSpeedItem(glm::vec3 position, float delay);
    void UpdateEnergyUI();
    void UpdateDistanceUI();
    void PlaceWidget(Platform::Component& widget);
    void GuardJumpStage();
    Platform::Coroutine CompetitionEnd();

    const Platform::Prefab* m_CompetitionPlayerPrefab = nullptr;
    const Platform::Prefab* m_GuideArrowPrefab = nullptr;
    std::function<void(CompetitionPlayer&)> m_MarkPlayer;
    std::function<void(glm::vec3, float)> m_PickupShow;
    std::shared_ptr<const NamesConfig> m_NamesConfig;
    Platform::Ref<StartLine> m_StartLine;
    Platform::Ref<Platform::Transform> m_StartWall;
    Platform::Ref<RoadGenerator> m_RoadGenerator;
    std::vector<std::shared_ptr<Platform::RenderTexture>> m_RenderTextures;
    Platform::Ref<Platform::Canvas> m_MainCanvas;
    Platform::Ref<UICompetitionMiniMap> m_UICompetitionMiniMap;
    Platform::Ref<UICompetitionResult> m_UICompetitionResult;
    Platform::Ref<UICountdown> m_UICountdown;
    Platform::Ref<UIPlayerEnergy> m_PlayerEnergy;
    Platform::Ref<UIPlayerDistance> m_PlayerDistance;
    Platform::Ref<UIRacerNames> m_RacerNames;

    Platform::Ref<GuideArrow> m_GuideArrow;
    Platform::Ref<CompetitionPlayer> m_Player;
    Platform::Ref<CompetitionPlayerController> m_PlayerController;
    CompetitionStoredData* m_CompetitionStoredData = nullptr;
    std::vector<CompetitionPlayer*> m_AllPlayers;
    std::vector<CompetitionAI*> m_AIPlayers;
    std::vector<SpeedItem*> m_SpeedItems;
    std::int32_t jumpCompleteCount = 0;
    Platform::StateMachine<States, 5> fsm;
    float startCollectTime = 0.0f;
    float spawnTime = 0.0f;
    float startJumpTime = 0.0f;
    std::vector<DistanceText*> distanceTexts;
    // Where the markers were last placed: they move only when the player's slot or the track does.
    bool m_MarkersPlaced = false;
    std::int32_t m_MarkersSlot = 0;
    glm::vec3 m_MarkersOrigin{0.0f};
    bool m_Finished = false;
    bool m_ResultsShown = false;
    bool m_RewardPaid = false;
};

} // namespace MyGame

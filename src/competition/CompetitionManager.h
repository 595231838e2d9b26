#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "competition/DistanceMarkers.h"
#include "competition/RaceField.h"
#include "competition/RacePodium.h"
#include "competition/RacerWidgetAnchor.h"
#include "competition/SpeedItemSpawner.h"
#include "geometry/SpeedItemCollector.h"
#include "platform/base/StateMachine.h"
#include "platform/world/TimerService.h"
#include "services/Singleton.h"

namespace Platform {
class Canvas;
class GameObject;
class Prefab;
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
class RaceCountdownView;
class RaceDistanceView;
class RaceEnergyView;
class RaceMiniMapView;
class RaceResultsView;
class RacerNamesView;
class RoadGenerator;
class SpeedItem;
class SpeedItemKinds;
class StartLine;

// Runs one race from the moment the competition scene comes up until the player claims the reward:
// builds the field of eight racers, counts down, runs the 15-second collection stage with its batches
// of speed items, opens the way to the track for the jump stage, ranks the racers once all have landed,
// shows the results, records a win, and after the claim pays the reward and ends the competition. It
// keeps the timeline (its state machine, timers and the end's timed sequence) and the race lists; its
// parts make the field (RaceField), spring the speed items (SpeedItemSpawner), lay the distance markers
// (DistanceMarkers), keep the widgets over the player's racer (RacerWidgetAnchor) and rank the field
// for its podium (RacePodium).
//
// The screens it drives, through the views it declares (the HUD above it implements them, and the arena
// hands them in):
//   RaceCountdownView::PrepareLabels(), StartCountdown()
//   RaceEnergyView::UpdateNum(float energy)
//   RaceDistanceView::UpdateDistance(std::int64_t metres), PunchScale()
//   RaceMiniMapView::SetUpPlayers(const std::vector<CompetitionPlayer*>&),
//       SetMaxDistance(std::int32_t metres), UpdatePositions()
//   RaceResultsView::Reset(), SetUpPlayers(const std::vector<CompetitionPlayer*>&),
//       Show(std::int64_t oldMoney, std::int64_t addMoney), OnFinishAction() (an ActionList)
//   RacerNamesView::SetUpPlayers(const std::vector<CompetitionPlayer*>&)
// and it shows and hides their scene objects. The race list it hands over lives as long as the scene.
class CompetitionManager : public Singleton<CompetitionManager, SpeedItemCollector> {
public:
    static constexpr std::string_view ClassName = "CompetitionManager";
    enum class States { Init = 0, Prepare = 1, StartCollect = 2, StartJump = 3, End = 4 };

    // The timeline: Prepare PrepareDelay after the first frame; the countdown CountdownDelay and the
    // collection stage CollectDelay into Prepare; the jump stage once the collection stage has run more
    // than CollectSeconds; the results ResultsDelay after the last landing.
    static constexpr float PrepareDelay = 0.5f;
    static constexpr float CountdownDelay = 1.0f;
    static constexpr float CollectDelay = 4.0f;
    static constexpr float CollectSeconds = 15.0f;
    static constexpr float ResultsDelay = 2.0f;
    // A racer still walking this long after the jump stage opened is landed where it stands, so the
    // race always ends; the slowest walk from the arena's far corner to the track takes well under it.
    static constexpr float JumpStageLimit = 45.0f;
    // The track is TrackPerFlySpeed units longer for each unit of the player's base flying speed.
    static constexpr float TrackPerFlySpeed = 5.0f;
    static constexpr float TrackBaseLength = 300.0f;
    // Room for the coroutines a race runs at once, of up to this size each.
    static constexpr std::size_t RaceCoroutines = 4;
    static constexpr std::size_t RaceCoroutineBytes = 1024;

    // --- scene references
    void SetCompetitionPlayerPrefab(const Platform::Prefab* prefab) { m_Field.SetRacerPrefab(prefab); }
    void SetGuideArrowPrefab(const Platform::Prefab* prefab) { m_Field.SetGuideArrowPrefab(prefab); }
    void SetNamesConfig(std::shared_ptr<const NamesConfig> config) {
        m_Field.SetNamesConfig(std::move(config));
    }
    // The kinds of speed item the collection stage springs, with their art; they must outlive the race.
    void SetSpeedItemKinds(const SpeedItemKinds* kinds) { m_Items.SetKinds(kinds); }
    void SetStartLine(StartLine* startLine);
    void SetStartWall(Platform::Transform* startWall);
    void SetRoadGenerator(RoadGenerator* roadGenerator);
    void SetRenderTextures(std::vector<std::shared_ptr<Platform::RenderTexture>> textures) {
        m_Podium.SetRenderTextures(std::move(textures));
    }
    void SetMainCanvas(Platform::Canvas* canvas);
    void SetUICompetitionMiniMap(RaceMiniMapView* miniMap);
    void SetUICompetitionResult(RaceResultsView* result);
    void SetUICountdown(RaceCountdownView* countdown);
    void SetPlayerEnergy(RaceEnergyView* energy);
    void SetPlayerDistance(RaceDistanceView* distance);
    void SetRacerNames(RacerNamesView* names);
    // Looks the scene lays on the race, so the race stays free of their making: a mark on the player's
    // racer once it exists, and the show where a speed item was collected (its place and value).
    void SetMarkPlayer(std::function<void(CompetitionPlayer&)> mark) {
        m_Field.SetMarkPlayer(std::move(mark));
    }
    void SetPickupShow(std::function<void(glm::vec3, float)> show) { m_Items.SetPickupShow(std::move(show)); }

    // --- what others read
    States State() const { return fsm.HasState() ? fsm.State() : States::Init; }
    // The race list: the player's racer first, then the opponents in creation order; in rank order
    // once the race has ended.
    const std::vector<CompetitionPlayer*>& AllPlayers() const { return m_AllPlayers; }
    const std::vector<CompetitionAI*>& AIPlayers() const { return m_AIPlayers; }
    const std::vector<SpeedItem*>& SpeedItems() const { return m_Items.Items(); }
    // Where each of SpeedItems() lies on the floor: its world x and z, index for index.
    const std::vector<glm::vec2>& SpeedItemPlaces() const { return m_Items.Places(); }
    const std::vector<DistanceText*>& DistanceTexts() const { return m_Markers.Markers(); }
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

    // The track's length for the player's racer: longer for a faster flier.
    static float TrackLength(const CompetitionPlayer& player);

    // --- events
    // The items it sprang tell of a touch; a body that is no racer collects nothing.
    void OnSpeedItemTouched(SpeedItem& item, Platform::GameObject& body) override;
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
    void After(float seconds, std::function<void()> step);
    void UpdateEnergyUI();
    void UpdateDistanceUI();
    void GuardJumpStage();
    Platform::Coroutine CompetitionEnd();

    RaceField m_Field;
    SpeedItemSpawner m_Items;
    DistanceMarkers m_Markers;
    RacePodium m_Podium;
    RacerWidgetAnchor m_WidgetAnchor;
    Platform::Ref<StartLine> m_StartLine;
    Platform::Ref<Platform::Transform> m_StartWall;
    Platform::Ref<RoadGenerator> m_RoadGenerator;
    Platform::Ref<RaceMiniMapView> m_UICompetitionMiniMap;
    Platform::Ref<RaceResultsView> m_UICompetitionResult;
    Platform::Ref<RaceCountdownView> m_UICountdown;
    Platform::Ref<RaceEnergyView> m_PlayerEnergy;
    Platform::Ref<RaceDistanceView> m_PlayerDistance;
    Platform::Ref<RacerNamesView> m_RacerNames;

    Platform::Ref<GuideArrow> m_GuideArrow;
    Platform::Ref<CompetitionPlayer> m_Player;
    Platform::Ref<CompetitionPlayerController> m_PlayerController;
    CompetitionStoredData* m_CompetitionStoredData = nullptr;
    std::vector<CompetitionPlayer*> m_AllPlayers;
    std::vector<CompetitionAI*> m_AIPlayers;
    std::int32_t jumpCompleteCount = 0;
    Platform::StateMachine<States, 5> fsm;
    float startCollectTime = 0.0f;
    float startJumpTime = 0.0f;
    bool m_Finished = false;
    bool m_ResultsShown = false;
    bool m_RewardPaid = false;
};

} // namespace MyGame

/*
 * Runs one race from set-up to payout as a state machine that goes through Init, Prepare,
 * StartCollect, StartJump and End. Timers lead out of Init and Prepare, the per-frame update ends
 * the collecting by the clock, and the last landing leads to End, where a coroutine ranks the
 * racers and shows the results. The states share the race list: the player is at the front until
 * the ranking re-orders it, so code that counts on the starting order has to run before that.
 * Scene parts are checked before use, and a missing view is skipped while the race goes on.
 */
#include "competition/CompetitionManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "competition/CompetitionAI.h"
#include "competition/CompetitionPlayer.h"
#include "competition/CompetitionPlayerController.h"
#include "competition/RaceCountdownView.h"
#include "competition/RaceDistanceView.h"
#include "competition/RaceEnergyView.h"
#include "competition/RaceHistory.h"
#include "competition/RaceMiniMapView.h"
#include "competition/RaceResultsView.h"
#include "competition/RacerNamesView.h"
#include "geometry/GuideArrow.h"
#include "geometry/RoadGenerator.h"
#include "geometry/SpeedItem.h"
#include "geometry/StartLine.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Coroutine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/CompetitionStoredData.h"
#include "progress/DataManager.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "services/GameFlow.h"

namespace MyGame {

namespace {

// Metres cut toward zero, inside the 64-bit range.
std::int64_t WholeMetres(float metres) {
    // Only NaN differs from itself. Casting it to an integer is undefined, so it counts as 0.
    if (!(metres == metres))
        return 0;
    // The largest 64-bit value is about 9.223e18 and a cast beyond it is undefined, so the bound
    // sits a little below. Infinity ends up here too.
    if (metres >= 9.2e18f)
        return std::numeric_limits<std::int64_t>::max();
    if (metres <= -9.2e18f)
        return std::numeric_limits<std::int64_t>::min();
    // 12.9 gives 12 and -12.9 gives -12.
    return static_cast<std::int64_t>(metres);
}

// Shows or hides a scene object of the race's, when the scene has it.
template <typename T> void SetShown(const Platform::Ref<T>& part, bool shown) {
    if (T* object = part.Get())
        object->GetGameObject().SetActive(shown);
}

} // namespace

void CompetitionManager::SetStartLine(StartLine* startLine) {
    m_StartLine = Platform::Ref<StartLine>(startLine);
}
void CompetitionManager::SetStartWall(Platform::Transform* startWall) {
    m_StartWall = Platform::Ref<Platform::Transform>(startWall);
}
void CompetitionManager::SetRoadGenerator(RoadGenerator* roadGenerator) {
    m_RoadGenerator = Platform::Ref<RoadGenerator>(roadGenerator);
}
// The canvas is not kept here: it goes to the anchor that places the energy and distance widgets.
void CompetitionManager::SetMainCanvas(Platform::Canvas* canvas) {
    m_WidgetAnchor.SetCanvas(canvas);
}
void CompetitionManager::SetUICompetitionMiniMap(RaceMiniMapView* miniMap) {
    m_UICompetitionMiniMap = Platform::Ref<RaceMiniMapView>(miniMap);
}
// Has to be set before Awake, which attaches the finish listener to the view held at that moment;
// a view set later gets no listener here.
void CompetitionManager::SetUICompetitionResult(RaceResultsView* result) {
    m_UICompetitionResult = Platform::Ref<RaceResultsView>(result);
}
void CompetitionManager::SetUICountdown(RaceCountdownView* countdown) {
    m_UICountdown = Platform::Ref<RaceCountdownView>(countdown);
}
void CompetitionManager::SetPlayerEnergy(RaceEnergyView* energy) {
    m_PlayerEnergy = Platform::Ref<RaceEnergyView>(energy);
}
void CompetitionManager::SetRacerNames(RacerNamesView* names) {
    m_RacerNames = Platform::Ref<RacerNamesView>(names);
}
void CompetitionManager::SetPlayerDistance(RaceDistanceView* distance) {
    m_PlayerDistance = Platform::Ref<RaceDistanceView>(distance);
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

// --- creation

void CompetitionManager::Awake() {
    // The state methods are bound before the first ChangeState below, so that entering a state
    // finds them.
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, Init);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, Prepare);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, StartCollect);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, StartJump);
    PLATFORM_BIND_STATE(fsm, this, CompetitionManager, End);
    fsm.ChangeState(States::Init);
    // Only the collection and jump stages have a per-frame step; the controller sleeps through the rest.
    SetUpdating(false);
    m_AllPlayers.reserve(RaceField::RacerCount);
    m_AIPlayers.reserve(RaceField::OpponentCount);
    m_Items.SetCollector(this);
    m_CompetitionStoredData = &DataManager::Instance().GetCompetitionStoredData();
    SetUpPlayer();
    if (RaceResultsView* result = m_UICompetitionResult.Get())
        result->OnFinishAction().AddListener([self = Platform::Ref<CompetitionManager>(this)] {
            // The listener holds a reference instead of a bare this, so a press that comes after
            // the controller is gone does nothing.
            if (CompetitionManager* manager = self.Get())
                manager->OnCompetitionFinish();
        });
}

// Runs from Awake, before the opponents are made, which puts the player's racer at index 0 of the
// race list. CollectSpeedItem relies on that place.
void CompetitionManager::SetUpPlayer() {
    const RaceField::PlayerRacer made = m_Field.SetUpPlayer(*this, m_AllPlayers);
    m_Player = Platform::Ref<CompetitionPlayer>(made.racer);
    m_PlayerController = Platform::Ref<CompetitionPlayerController>(made.controller);
    m_GuideArrow = Platform::Ref<GuideArrow>(made.guideArrow);
}

void CompetitionManager::Start() {
    // What the countdown and the jump stage show is made now, the frames of the race's coroutines (the
    // countdown, the end, the results) wait recycled and the win's save is made ready, so that the race's
    // frames allocate nothing.
    Platform::Coroutine::ReserveFrames(RaceCoroutineBytes, RaceCoroutines);
    DataManager::Instance().PrepareWinsSave();
    if (RaceCountdownView* countdown = m_UICountdown.Get())
        countdown->PrepareLabels();
    if (RoadGenerator* road = m_RoadGenerator.Get(); road && m_Player) {
        // The length is set before the road is prepared, by the same formula the jump stage uses
        // before it generates the road.
        road->length = TrackLength(*m_Player);
        road->PrepareRoad();
    }
    After(PrepareDelay, [this] { fsm.ChangeState(States::Prepare); });
}

// Runs the step once, the given seconds after the engine's exact time now. The steps capture a
// bare this, so the timer is also given a reference to this controller.
void CompetitionManager::After(float seconds, std::function<void()> step) {
    Platform::Engine& engine = Platform::Engine::Current();
    engine.Timers().After(engine.TimeExact(), seconds, std::move(step),
                          Platform::Ref<Platform::Object>(this));
}

void CompetitionManager::Update(float) {
    fsm.Update();
}

void CompetitionManager::OnDestroy() {
    m_Markers.GiveBack();
}

// --- states

void CompetitionManager::Prepare_Enter() {
    jumpCompleteCount = 0;
    if (CompetitionPlayer* player = m_Player.Get())
        RaceField::Entrance(*player);
    // The wins on the selected trail, or 0 without stored data, go into the set-up of the
    // opponents.
    const std::int32_t wins =
        m_CompetitionStoredData
            ? m_CompetitionStoredData->GetWinTimes(Player::Instance().GetPlayerData().SeletedTrailId())
            : 0;
    // Adds the opponents to the race list and their drivers to the other list, in matching order.
    // The mini-map, the names and the history take the race list only after this, when it is
    // complete.
    m_Field.SetUpOpponents(*this, wins, m_AllPlayers, m_AIPlayers);
    if (RaceMiniMapView* miniMap = m_UICompetitionMiniMap.Get())
        miniMap->SetUpPlayers(m_AllPlayers);
    if (RacerNamesView* names = m_RacerNames.Get())
        names->SetUpPlayers(m_AllPlayers);
    RaceHistory::Instance().MakeRoom(m_AllPlayers);
    // Both timers start from the entry into Prepare and neither waits for the other: the countdown
    // does not open the collection itself. Changing one delay alone shifts the countdown against
    // the start of the stage.
    After(CountdownDelay, [this] {
        if (RaceCountdownView* countdown = m_UICountdown.Get())
            countdown->StartCountdown();
    });
    After(CollectDelay, [this] { fsm.ChangeState(States::StartCollect); });
}

void CompetitionManager::StartCollect_Enter() {
    SetUpdating(true);
    startCollectTime = Platform::Engine::Current().Time();
    m_Items.Begin();
    SetShown(m_PlayerEnergy, true);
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
    m_Items.Update(now, engine.GetRandom());
    for (CompetitionAI* ai : m_AIPlayers)
        ai->CollectingUpdate();
    // Checked after the items and the drivers have had their step. The stage ends on the first
    // frame past CollectSeconds, not on the exact second.
    if (now - startCollectTime > CollectSeconds)
        fsm.ChangeState(States::StartJump);
}

// A body without a racer takes nothing, and the item stays.
void CompetitionManager::OnSpeedItemTouched(SpeedItem& item, Platform::GameObject& body) {
    if (CompetitionPlayer* racer = body.GetComponent<CompetitionPlayer>())
        CollectSpeedItem(*racer, item);
}

void CompetitionManager::CollectSpeedItem(CompetitionPlayer& player, SpeedItem& item) {
    // Energy is given only for an item that Collect accepts, so a refused one changes nothing.
    if (!m_Items.Collect(item))
        return;
    player.AddEnergy(item.Value());
    if (player.IsPlayer()) {
        GameAudio::ItemPickup();
        // Read after AddEnergy, so the number shown includes this item.
        if (RaceEnergyView* energy = m_PlayerEnergy.Get())
            energy->UpdateNum(player.Energy());
        return;
    }
    // Before the ranking the race list holds the opponents in the order of their drivers.
    for (std::size_t i = 1; i < m_AllPlayers.size() && i - 1 < m_AIPlayers.size(); ++i)
        if (m_AllPlayers[i] == &player) {
            // Index 0 is the player, so the racer at index 3 belongs to driver 2. The target is
            // dropped whichever item was touched, even one the driver was not heading for.
            m_AIPlayers[i - 1]->ClearTarget();
            return;
        }
}

void CompetitionManager::StartJump_Enter() {
    startJumpTime = Platform::Engine::Current().Time();
    m_Items.Clear();
    SetShown(m_StartWall, false);
    StartLine* startLine = m_StartLine.Get();
    if (startLine)
        startLine->ShowLine();
    if (GuideArrow* arrow = m_GuideArrow.Get())
        arrow->Show();
    // Without a start line in the scene the drivers head for the guide arrow's target instead.
    const glm::vec3 linePosition =
        startLine ? startLine->GetTransform().Position() : RaceField::GuideArrowTarget;
    for (CompetitionAI* ai : m_AIPlayers)
        ai->MoveToStartLine(linePosition);

    RoadGenerator* road = m_RoadGenerator.Get();
    if (CompetitionPlayer* player = m_Player.Get(); road && player) {
        road->length = TrackLength(*player);
        road->GenerateRoad();
    }
    m_Markers.Lay(road ? road->GetTransform().Position() : glm::vec3(0.0f));

    // Starts at 0, so an empty list or negative estimates still give the mini-map a scale made
    // from 0.
    float greatest = 0.0f;
    for (const CompetitionPlayer* racer : m_AllPlayers)
        greatest = std::max(greatest, racer->EstimateDistance());
    if (RaceMiniMapView* miniMap = m_UICompetitionMiniMap.Get()) {
        miniMap->GetGameObject().SetActive(true);
        miniMap->SetMaxDistance(DistanceMarkers::MiniMapScale(greatest));
    }
}

// Grows in a straight line with the racer's fly speed: at speed 0 the track is TrackBaseLength
// long, and each unit of speed adds TrackPerFlySpeed.
float CompetitionManager::TrackLength(const CompetitionPlayer& player) {
    return player.CompetitionBaseFlySpeed() * TrackPerFlySpeed + TrackBaseLength;
}

void CompetitionManager::StartJump_Update() {
    const glm::vec3 origin = m_RoadGenerator ? m_RoadGenerator->GetTransform().Position() : glm::vec3(0.0f);
    const CompetitionPlayer* player = m_Player.Get();
    // Without a player the markers stay with the start of the road.
    m_Markers.Follow(origin, player ? player->GetTransform().Position().z : origin.z);
    // The mini-map and the metres over the racer are only ever seen: a run nobody draws leaves them be.
    if (GetGameObject().GetEngine().Presenting()) {
        if (RaceMiniMapView* miniMap = m_UICompetitionMiniMap.Get())
            miniMap->UpdatePositions();
        UpdateEnergyUI();
        UpdateDistanceUI();
    }
    // Kept outside the check for drawing because it can change how the race ends, so it has to run
    // in a race nobody watches too.
    GuardJumpStage();
}

// Keeps the race from waiting forever on a racer that does not jump: past JumpStageLimit, those
// still moving freely or rushing are landed by force. Racers in other states are left alone.
void CompetitionManager::GuardJumpStage() {
    if (Platform::Engine::Current().Time() - startJumpTime <= JumpStageLimit)
        return;
    // Copied first: a landing may end the race, which re-orders the race list.
    std::array<CompetitionPlayer*, RaceField::RacerCount> stuck{};
    std::size_t count = 0;
    for (CompetitionPlayer* racer : m_AllPlayers)
        if (count < stuck.size() &&
            (racer->CanFreeMove() || racer->State() == CompetitionPlayer::States::Rushing))
            stuck[count++] = racer;
    for (std::size_t i = 0; i < count; ++i) {
        // The driver is stopped first, by the same call as at a normal rush, so that it no longer
        // steers the racer when it is landed. The player's racer matches no driver and goes
        // straight to the landing.
        for (CompetitionAI* ai : m_AIPlayers)
            if (ai->Racer() == stuck[i])
                ai->OnPlayerStartRush(*stuck[i]);
        stuck[i]->ForceLand();
    }
}

void CompetitionManager::End_Enter() {
    // Stops the per-frame step, and with it the markers and the time limit; the coroutine below
    // carries the race on from here.
    SetUpdating(false);
    SetShown(m_RacerNames, false);
    StartCoroutine(CompetitionEnd());
}

// --- racer events

void CompetitionManager::OnPlayerRush(CompetitionPlayer& player) {
    if (&player != m_Player.Get())
        return;
    SetShown(m_PlayerEnergy, false);
    if (GuideArrow* arrow = m_GuideArrow.Get())
        arrow->Hide();
}

void CompetitionManager::OnPlayerJump(CompetitionPlayer& player) {
    if (&player == m_Player.Get())
        SetShown(m_PlayerDistance, true);
}

void CompetitionManager::OnPlayerJumpEnd(CompetitionPlayer& player) {
    // Each racer has to report its landing once. With four racers the fourth report ends the race,
    // and a racer reporting twice would end it one landing early.
    jumpCompleteCount += 1;
    if (jumpCompleteCount >= static_cast<std::int32_t>(m_AllPlayers.size())) {
        fsm.ChangeState(States::End);
        jumpCompleteCount = 0;
    }
    if (&player == m_Player.Get())
        if (RaceDistanceView* distance = m_PlayerDistance.Get())
            distance->PunchScale();
}

// --- the end

Platform::Coroutine CompetitionManager::CompetitionEnd() {
    // Ranked first, because the podium, the results view and the history all take the list in its
    // new order, and the win below is read from its front.
    RacePodium::RankByDistance(m_AllPlayers);
    m_Podium.Film(m_AllPlayers);
    if (RaceResultsView* result = m_UICompetitionResult.Get()) {
        result->Reset();
        result->SetUpPlayers(m_AllPlayers);
    }
    if (const CompetitionPlayer* player = m_Player.Get())
        RaceHistory::Instance().RecordRanking(m_AllPlayers, player->Reward());
    // Set before the wait, while m_ResultsShown follows it: in between, the race is decided but
    // its results are not yet on screen.
    m_Finished = true;

    co_await Platform::WaitForSeconds{ResultsDelay};

    SetShown(m_PlayerDistance, false);
    SetShown(m_UICompetitionMiniMap, false);
    PlayerData& record = Player::Instance().GetPlayerData();
    // Fetched again after the wait, since the racer may have gone in the meantime.
    const CompetitionPlayer* player = m_Player.Get();
    // The money passed here does not yet include this race's reward, which is paid only in
    // OnCompetitionFinish.
    if (RaceResultsView* result = m_UICompetitionResult.Get())
        result->Show(record.Money(), player ? player->Reward() : 0);
    RacePodium::Pose(m_AllPlayers);
    // Only first place counts as a win. It is stored under the selected trail, the same key
    // Prepare_Enter reads to set up the opponents of a later race.
    if (!m_AllPlayers.empty() && m_AllPlayers.front() == player && m_CompetitionStoredData) {
        m_CompetitionStoredData->SetWin(record.SeletedTrailId());
        DataManager::Instance().SaveCompetitionStoredData();
    }
    m_ResultsShown = true;
}

void CompetitionManager::OnCompetitionFinish() {
    if (m_RewardPaid)
        return;
    // Set before anything is paid, so a second press, or a call made from within the steps below,
    // cannot pay the reward again.
    m_RewardPaid = true;
    if (const CompetitionPlayer* player = m_Player.Get())
        Player::Instance().GetPlayerData().AddMoney(player->Reward());
    RaceHistory::Instance().RecordClaim();
    GameFlow::Current().EndCompetition();
}

// --- widgets over the player's racer

void CompetitionManager::UpdateEnergyUI() {
    if (RaceEnergyView* energy = m_PlayerEnergy.Get())
        m_WidgetAnchor.Place(*energy, m_Player.Get());
}

void CompetitionManager::UpdateDistanceUI() {
    RaceDistanceView* distance = m_PlayerDistance.Get();
    // OnPlayerJump shows this view and CompetitionEnd hides it; while it is inactive, neither the
    // number nor the place is worked out.
    if (!distance || !distance->GetGameObject().ActiveSelf())
        return;
    const CompetitionPlayer* player = m_Player.Get();
    // Without a racer the last number stays as it was.
    if (player)
        distance->UpdateDistance(WholeMetres(player->Distance()));
    m_WidgetAnchor.Place(*distance, player);
}

} // namespace MyGame

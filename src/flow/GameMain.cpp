/*
 * Drives the game as a state machine whose handlers do the work on entering, updating and leaving
 * a state. Start enters Init, which prepares the data managers and requests the main scene; moves
 * between modes pass through Loading, and the scene loader's callback enters the next state once
 * the scene is in. The player's record is the shared data: income and level ends change it in
 * memory, and leaving, quitting or an autosave stores it. A finished level is tracked by
 * m_LevelComplete and a two-second timer, which must be settled before the record is saved on the
 * way out.
 */
#include "flow/GameMain.h"

#include <algorithm>

#include "flow/SceneLoader.h"
#include "platform/world/Time.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/CameraManager.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "ui/main/UIMain.h"

namespace MyGame {

void GameMain::SetPlayer(Player* player) {
    m_Player = Platform::Ref<Player>(player);
    if (player)
        player->SetOnCharacterChanged([] { UIMain::Instance().UpdateProgressAvatar(); });
}

void GameMain::OnMainBgTapped() {
    if (!fsm.HasState() || fsm.State() != States::Main)
        return;
    // Each tap restarts the half second after which Main_Update ends the boost, so quick tapping
    // holds it without a break.
    startClickTime = Platform::Time::time();
    GetPlayer().SetIsClicking(true);
}

void GameMain::StartCompetition() {
    LoadCompetition();
}

void GameMain::GotoNextLevel() {
    LoadMain();
}

void GameMain::EndCompetition() {
    DataManager::Instance().ResetCompetitionCountdownTime();
    DataManager::Instance().Save(GetPlayer().GetPlayerData());
    fsm.ChangeState(States::Loading);
    // The main scene is requested from the unload's callback, so its loading starts only after the
    // race scene has gone.
    SceneLoader::Instance().Unload("Competition", [this] { LoadMain(); });
}

void GameMain::OnPlayerLevelComplete() {
    Player& player = GetPlayer();
    player.SetIsClicking(false);
    m_LevelComplete = true;
    PlayerData& record = player.GetPlayerData();
    // Every level from the eighth on ends with character 8, whatever was chosen in the bag.
    record.SetMapLevel(record.MapLevel() < INT32_MAX ? record.MapLevel() + 1 : INT32_MAX);
    // The level has already been raised here: finishing level 3 gives character 4, and finishing
    // level 7 or a later one gives 8.
    const std::int32_t character = std::min(record.MapLevel(), 8);
    record.SetCharacterLevel(character);
    record.SetSeletedCharacter(character);
    if (const GameMap* map = MapManager::Instance().CurrentMap())
        map->ShowConfetti();
    GameAudio::Confetti();

    Platform::Engine& engine = Platform::Engine::Current();
    m_LevelCompleteTimer = engine.Timers().After(engine.TimeExact(), 2.0f, [this, &player] {
        // Zero marks the timer as fired, so SettleFinishedLevel has nothing to cancel.
        // m_LevelComplete stays set, which keeps Main_Update idle until the main mode is left.
        m_LevelCompleteTimer = 0;
        player.GetPlayerData().SetLevelDistance(0.0f);
        UIMain::Instance().OnLevelComplete();
    });
}

bool GameMain::ResetProgress() {
    if (!fsm.HasState() || fsm.State() != States::Main)
        return false;
    // The stored save is replaced first, so a failure returns before the record in play is
    // touched.
    if (!DataManager::Instance().ResetProgress())
        return false;
    // The fresh record must be in place before LoadMain: Main_Exit saves whatever the player holds
    // and would otherwise write the old progress back.
    GetPlayer().GetPlayerData() = DataManager::FreshRecord();
    DataManager::Instance().ResetCompetitionCountdownTime();
    LoadMain();
    return true;
}

void GameMain::KeepProgress() {
    Player* player = m_Player.Get();
    if (!player || !player->DataLoaded())
        return;
    if (!m_LevelComplete) {
        DataManager::Instance().Save(player->GetPlayerData());
        return;
    }
    // The distance is cleared on a copy, because the level-complete timer has yet to clear the
    // live record and play must not change here.
    PlayerData settled = player->GetPlayerData();
    settled.SetLevelDistance(0.0f);
    DataManager::Instance().Save(settled);
}

void GameMain::Init_Enter() {
    DataManager::Instance().Init();
    DBManager::Instance().Init();
    LoadMain();
}

void GameMain::Loading_Enter() {
    if (Platform::GameObject* canvas = m_LoadingCanvas.Get())
        canvas->SetActive(true);
}

void GameMain::Loading_Exit() {
    if (Platform::GameObject* canvas = m_LoadingCanvas.Get())
        canvas->SetActive(false);
}

// Only the main mode has a per-frame step: the controller leaves the frame pass in the other states.
void GameMain::Main_Enter() {
    SetUpdating(true);
    // Main_Update does nothing while this is set, so a new level has to start with it cleared.
    m_LevelComplete = false;
    Player& player = GetPlayer();
    player.GetGameObject().SetActive(true);
    player.SetOnLevelComplete([this] { OnPlayerLevelComplete(); });
    player.Initialize();
    CameraManager::Instance().SetUpPlayer(player);
    MapManager::Instance().LoadLevel(player.GetPlayerData().MapLevel());
    UIMain::Instance().InitProgress();
    UIMain::Instance().UpdateMainTrailItems();
    GameAudio::MainMusic();
    // From trail level 3 on, only the flag is set. Main_Update then skips its unlock step, so
    // entering the main mode again does not start the countdown afresh.
    if (player.GetPlayerData().TrailLevel() <= 2) {
        showCompetitionButton = false;
        UIMain::Instance().HideCompetitionButton();
    } else {
        showCompetitionButton = true;
    }
}

void GameMain::Main_Update() {
    if (m_LevelComplete)
        return;
    Player& player = GetPlayer();
    const float now = Platform::Time::time();
    // The boost is ended before IsClicking is read, so an expired tap no longer earns at the fast
    // rate in this frame.
    if (now - startClickTime > 0.5f)
        player.SetIsClicking(false);

    const bool clicking = player.IsClicking();
    // With income last paid at 9.9 s, a tap at 10.0 s brings the next payment just after 10.23 s
    // instead of 10.7 s. Time beyond the interval is dropped, since the next one counts from this
    // frame.
    if ((clicking && now - playerIncomeTime > 0.33f) ||
        (!clicking && now - playerIncomeTime > IdleIncomeSeconds)) {
        playerIncomeTime = now;
        AddPlayerIncome();
    }

    if (!showCompetitionButton && player.GetPlayerData().TrailLevel() == 3) {
        showCompetitionButton = true;
        DataManager::Instance().FireCompetitionCountdownTime();
        UIMain::Instance().ShowCompetitionButton();
    }

    player.Movement(m_FrameSeconds);
    UIMain::Instance().UpdatePlayerProgress();
}

void GameMain::Competition_Enter() {
    GameAudio::RaceMusic();
}

// A race left in any state takes its flight's wind with it.
void GameMain::Competition_Exit() {
    GameAudio::StopWind();
}

void GameMain::Main_Exit() {
    SetUpdating(false);
    // Settling comes before the flag is cleared, since it returns at once without it, and before
    // the save, so that the stored record starts the next level at distance zero.
    SettleFinishedLevel();
    m_LevelComplete = false;
    DataManager::Instance().Save(GetPlayer().GetPlayerData());
    SceneLoader::Instance().Unload("Main");
    GetPlayer().GetGameObject().SetActive(false);
}

void GameMain::Awake() {
    Platform::Engine::Current().SetTargetFrameRate(60);
    // The handlers are bound here so that they are in place when Start makes the first state
    // change.
    PLATFORM_BIND_STATE(fsm, this, GameMain, Init);
    PLATFORM_BIND_STATE(fsm, this, GameMain, Loading);
    PLATFORM_BIND_STATE(fsm, this, GameMain, Main);
    PLATFORM_BIND_STATE(fsm, this, GameMain, Competition);
}

void GameMain::Start() {
    SetUpdating(false);
    fsm.ChangeState(States::Init);
}

void GameMain::Update(float deltaSeconds) {
    // State handlers take no arguments, so the step is stored before the state machine runs
    // Main_Update, which passes it to the player's movement.
    m_FrameSeconds = deltaSeconds;
    fsm.Update();
}

void GameMain::OnApplicationQuit() {
    // The reference is tested directly because GetPlayer throws without a runner, and a record
    // that was never loaded must not overwrite the save.
    if (Player* player = m_Player.Get(); player && player->DataLoaded()) {
        SettleFinishedLevel();
        DataManager::Instance().Save(player->GetPlayerData());
    }
}

void GameMain::LoadMain() {
    fsm.ChangeState(States::Loading);
    // Main is entered only from the callback. For a scene the engine does not know, the loader
    // never calls back and the game stays in Loading.
    SceneLoader::Instance().Load("Main", [this] { fsm.ChangeState(States::Main); });
}

void GameMain::LoadCompetition() {
    fsm.ChangeState(States::Loading);
    SceneLoader::Instance().Load("Competition", [this] { fsm.ChangeState(States::Competition); });
}

void GameMain::AddPlayerIncome() {
    Player& player = GetPlayer();
    // The amount is read once, so the record and the figure shown on screen agree.
    const std::int64_t amount = player.IncomeMoney();
    player.GetPlayerData().AddMoney(amount);
    Platform::Random& random = Platform::Engine::Current().GetRandom();
    const int x = random.Range(-150, 150);
    const int y = random.Range(-50, 150);
    UIMain::Instance().AddMoney(amount, glm::vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    GameAudio::Coin();
}

// Leaving or quitting in the two seconds after a level's end: the level is done, so the record keeps the
// next level from its start, and the complete screen of a main mode that is going is not shown.
void GameMain::SettleFinishedLevel() {
    if (!m_LevelComplete)
        return;
    // A zero id means the timer has already fired; otherwise it is cancelled so that the complete
    // screen cannot open after the main mode has gone.
    if (m_LevelCompleteTimer != 0) {
        Platform::Engine::Current().Timers().Cancel(m_LevelCompleteTimer);
        m_LevelCompleteTimer = 0;
    }
    GetPlayer().GetPlayerData().SetLevelDistance(0.0f);
}

Player& GameMain::GetPlayer() const {
    Player* player = m_Player.Get();
    if (!player)
        throw Platform::Error("GameMain has no runner: the start scene must set one");
    return *player;
}

} // namespace MyGame

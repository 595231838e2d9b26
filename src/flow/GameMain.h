#pragma once

#include <string_view>

#include "platform/base/StateMachine.h"
#include "platform/world/TimerService.h"
#include "progress/AwayIncome.h"
#include "services/GameFlow.h"
#include "services/Singleton.h"

namespace MyGame {

class Player;

// The top-level controller: brings the game up, runs the main-mode tick every frame (end of the tap
// boost, income, the competition unlock, the runner's movement, the progress display), reacts to the
// end of a level and moves between the main mode and the competition through the scene loader. It
// saves the progress record whenever the main mode is left, when a race ends and when the program quits,
// and keeps it between those save points when asked (Autosave, the window losing focus).
class GameMain : public Singleton<GameMain, GameFlow> {
public:
    static constexpr std::string_view ClassName = "GameMain";
    enum class States { Init = 0, Loading = 1, Main = 2, Competition = 3 };
    // Idle, the worn trail pays its income this many times a minute (once every 0.8 s).
    static constexpr float IdleIncomeSeconds = 60.0f / AwayIncome::IdleIncomeTicksPerMinute;

    void SetLoadingCanvas(Platform::GameObject* canvas) {
        m_LoadingCanvas = Platform::Ref<Platform::GameObject>(canvas);
    }
    void SetPlayer(Player* player);

    void OnMainBgTapped() override;
    void StartCompetition() override;
    void GotoNextLevel() override;
    void EndCompetition() override;
    void OnPlayerLevelComplete();
    // From the settings panel, in the main mode: a fresh record replaces the save and the main mode
    // starts again from the first level. False, with nothing changed in play, when the save failed or
    // the main mode is not running.
    bool ResetProgress() override;
    // Stores the progress as it stands and leaves play alone (the autosave, the window losing focus, the
    // display going away). In the two seconds after a level's end the stored record starts the next
    // level from its start, as leaving then would. Nothing before the record is loaded.
    void KeepProgress();

    States State() const { return fsm.State(); }
    bool HasState() const { return fsm.HasState(); }
    bool LevelComplete() const { return m_LevelComplete; }
    bool CompetitionButtonShown() const { return showCompetitionButton; }

    void Init_Enter();
    void Loading_Enter();
    void Loading_Exit();
    void Main_Enter();
    void Main_Update();
    void Main_Exit();
    void Competition_Enter();
    void Competition_Exit();

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnApplicationQuit() override;

private:
    void LoadMain();
    void LoadCompetition();
    void AddPlayerIncome();
    Player& GetPlayer() const;
    void SettleFinishedLevel();

    Platform::Ref<Platform::GameObject> m_LoadingCanvas;
    Platform::Ref<Player> m_Player;
    bool showCompetitionButton = false;
    bool m_LevelComplete = false;
    Platform::StateMachine<States, 4> fsm;
    float startClickTime = 0.0f;
    float playerIncomeTime = 0.0f;
    // The step of the frame being played, for the state handlers the update runs.
    float m_FrameSeconds = 0.0f;
    Platform::TimerService::Id m_LevelCompleteTimer = 0;
};

} // namespace MyGame

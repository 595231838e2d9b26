#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"
#include "support/TempDir.h"

namespace Testing {

// The whole game in this process, with its data folder in a fresh temporary folder. A save file can be
// put in place before Boot. Frames are stepped at the session's 1/60 s or at any fixed length given.
class GameRig {
public:
    // A trail table, when given, replaces the shipped one.
    explicit GameRig(std::uint64_t seed = 1, const std::string& trailTable = {}) {
        Session::Options options;
        options.dataDir = m_Dir.Path();
        if (!trailTable.empty()) {
            m_Dir.Write("Resources/GameData/Trails.csv", trailTable);
            options.resourceDir = m_Dir.Path() / "Resources";
        }
        options.seed = seed;
        options.autoNext = false;
        m_Session = std::make_unique<Session>(options, std::make_unique<MyGame::StreaklineGame>());
    }
    ~GameRig() {
        m_Session.reset();
        Platform::DataFolder::SetOverride({});
        Platform::Resources::SetRoot(STREAKLINE_RESOURCE_DIR);
    }
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    const TempDir& Dir() const { return m_Dir; }
    Session& GetSession() { return *m_Session; }
    Platform::Engine& Engine() { return m_Session->Engine(); }
    std::filesystem::path SavePath() const { return m_Dir.Path() / "Saves" / "Player.json"; }
    void WriteSave(const std::string& text) const { m_Dir.Write("Saves/Player.json", text); }
    std::string ReadSave() const { return m_Dir.Read("Saves/Player.json"); }

    void Boot() { m_Session->Boot(); }
    void Step(float seconds = Session::FrameSeconds) { Engine().Step(seconds); }
    void StepFrames(int frames, float seconds = Session::FrameSeconds) {
        for (int i = 0; i < frames; ++i)
            Step(seconds);
    }
    // Steps until the controller is in the state, failing loudly after ten seconds of game time.
    void StepUntil(MyGame::GameMain::States state, float seconds = Session::FrameSeconds) {
        const double giveUpAt = Engine().TimeExact() + 10.0;
        while (!InState(state)) {
            if (Engine().TimeExact() > giveUpAt)
                throw Platform::Error("The game never reached state " +
                                      std::to_string(static_cast<int>(state)));
            Step(seconds);
        }
    }
    // Boots and steps into the first frame of the main mode.
    void BootIntoMain(float seconds = Session::FrameSeconds) {
        Boot();
        StepUntil(MyGame::GameMain::States::Main, seconds);
    }
    bool InState(MyGame::GameMain::States state) const {
        const MyGame::GameMain& game = MyGame::GameMain::Instance();
        return game.HasState() && game.State() == state;
    }

private:
    TempDir m_Dir;
    std::unique_ptr<Session> m_Session;
};

} // namespace Testing

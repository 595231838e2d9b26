#include "flow/Autosave.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "progress/DataManager.h"
#include "run/Player.h"
#include "support/FaultyFileSystem.h"
#include "support/GameRig.h"
#include "support/LogCapture.h"
#include "ui/main/UISaveNotice.h"

namespace {

using MyGame::GameMain;
using States = GameMain::States;
using Testing::GameRig;

// A frame length that is exact in binary, so thirty seconds are a whole number of frames.
constexpr float Tick = 1.0f / 64.0f;
constexpr int FramesPerInterval = static_cast<int>(MyGame::Autosave::Interval * 64.0);

std::string MoneyText(long long money) {
    return "\"Money\":" + std::to_string(money) + "}";
}

long long Money() {
    return MyGame::Player::Instance().GetPlayerData().Money();
}

template <typename Component> Component& FromStartScene(GameRig& rig) {
    std::vector<Platform::GameObject*> roots;
    rig.Engine().StartScene().GetRootObjects(roots);
    for (Platform::GameObject* object : roots)
        if (Component* component = object->GetComponent<Component>())
            return *component;
    throw Platform::Error("The start scene lacks a component the test needs");
}

} // namespace

// Income comes every 0.8 s while nobody taps: the file holds the money of the frame the thirty seconds
// of play are up, and nothing earlier or between.
TEST(AutosaveTest, EveryThirtySecondsOfPlayTheFileTakesTheProgressAsItStands) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    const std::string atStart = rig.ReadSave();
    rig.StepFrames(FramesPerInterval - 2, Tick);
    EXPECT_EQ(rig.ReadSave(), atStart);
    EXPECT_GT(Money(), 0) << "income came in meanwhile";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        long long moneyThen = -1;
        for (int frame = 0; frame < 4 && moneyThen < 0; ++frame) {
            const std::string before = rig.ReadSave();
            rig.Step(Tick);
            if (rig.ReadSave() != before)
                moneyThen = Money();
        }
        ASSERT_GE(moneyThen, 0) << "no save at thirty seconds of play";
        EXPECT_NE(rig.ReadSave().find(MoneyText(moneyThen)), std::string::npos) << rig.ReadSave();
        const std::string saved = rig.ReadSave();
        rig.StepFrames(FramesPerInterval - 4, Tick);
        EXPECT_EQ(rig.ReadSave(), saved) << "one save per thirty seconds";
        EXPECT_GT(Money(), moneyThen);
    }
}

// Losing the window's focus (as the display going away) keeps the record as it stands; in the two
// seconds after a level's end the record kept starts the next level from its start.
TEST(AutosaveTest, KeepingTheProgressStoresItWithoutTouchingPlay) {
    GameRig rig;
    rig.WriteSave(R"({"MapLevel":2,"LevelDistance":100000.0,"TrailLevel":1,"SelectedTrail":1,)"
                  R"("CharacterLevel":2,"SelectedCharacter":2,"Money":834})");
    rig.BootIntoMain(Tick);
    rig.Step(Tick);
    ASSERT_TRUE(GameMain::Instance().LevelComplete());
    rig.GetSession().SaveNow();
    const std::string kept = rig.ReadSave();
    EXPECT_NE(kept.find(R"("MapLevel":3,"LevelDistance":0.0,)"), std::string::npos) << kept;
    EXPECT_NE(kept.find(MoneyText(Money())), std::string::npos) << kept;
    EXPECT_GE(Money(), 834);
    EXPECT_GT(MyGame::Player::Instance().GetPlayerData().LevelDistance(), 0.0f) << "play is left as it is";
    EXPECT_TRUE(GameMain::Instance().LevelComplete());
}

// A race changes the record only by its reward, which its end saves: its frames neither count nor save.
TEST(AutosaveTest, ARaceNeitherCountsNorSaves) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    const MyGame::Autosave& autosave = FromStartScene<MyGame::Autosave>(rig);
    GameMain::Instance().StartCompetition();
    const std::string atStart = rig.ReadSave();
    const double played = autosave.PlaySeconds();
    rig.StepUntil(States::Competition, Tick);
    for (int frame = 0; frame < FramesPerInterval + 64 && rig.InState(States::Competition); ++frame)
        rig.Step(Tick);
    EXPECT_EQ(autosave.PlaySeconds(), played);
    EXPECT_EQ(rig.ReadSave(), atStart);
}

// The disk refuses the autosaves: play goes on with everything earned, the notice says so, and the first
// autosave after the disk is back stores it all.
TEST(AutosaveTest, AFailingDiskLosesNothingAndShowsTheNotice) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    const std::string atStart = rig.ReadSave();
    MyGame::UISaveNotice& notice = FromStartScene<MyGame::UISaveNotice>(rig);
    Testing::FaultyFileSystem faulty;
    std::optional<Platform::FileSystem::Replacement> layer(std::in_place, faulty);
    faulty.SetReadOnlyFolder(rig.SavePath().parent_path());
    const Testing::LogCapture log;

    rig.StepFrames(FramesPerInterval + 2, Tick);
    EXPECT_EQ(rig.ReadSave(), atStart);
    EXPECT_TRUE(notice.Shown());
    EXPECT_TRUE(MyGame::DataManager::Instance().SaveFailing());
    const long long earned = Money();
    EXPECT_GT(earned, 0);

    layer.reset();
    rig.StepFrames(FramesPerInterval, Tick);
    EXPECT_FALSE(MyGame::DataManager::Instance().SaveFailing());
    EXPECT_FALSE(notice.Shown());
    const std::string saved = rig.ReadSave();
    const auto at = saved.find("\"Money\":");
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_GE(std::stoll(saved.substr(at + 8)), earned) << saved;
}

// The game controller's tests, in sections (each opens with a "// ---" line):
//   fixture                     the record, the runner, save files as the game writes them
//   states                      start-up, loading, the next level, the race's visit
//   the main mode's tick        the tap boost, income, the race button's unlock
//   a level's end               the next level and character, the two seconds' freeze
//   saves                       when the game saves, failed saves and resets, quitting
//   frames and the level's end  allocation, leaving or quitting just after a level

#include "flow/GameMain.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "competition/CompetitionManager.h"
#include "platform/world/GameObject.h"
#include "progress/DataManager.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "support/AllocationCounter.h"
#include "support/FaultyFileSystem.h"
#include "support/GameRig.h"
#include "support/LogCapture.h"
#include "ui/main/UIMain.h"

// --- fixture

namespace {

using MyGame::DataManager;
using MyGame::GameMain;
using MyGame::MapManager;
using MyGame::Player;
using MyGame::UIMain;
using States = GameMain::States;
using Testing::GameRig;

// A frame length that is exact in binary, so game time lands exactly on the controller's edges.
constexpr float Tick = 1.0f / 64.0f;

// Returns a reference, so Record().SetMoney(1234) changes the live record that the next save
// writes out.
MyGame::PlayerData& Record() {
    return Player::Instance().GetPlayerData();
}

// The runner of the start scene. Outside the main mode its object is inactive, and looking it up through
// Instance() there would make a fresh one.
Player& Runner(GameRig& rig) {
    // Walks the scene's root objects, which include inactive ones, and takes the first that has a
    // Player. A missing runner throws, so callers can use the result without a null check.
    std::vector<Platform::GameObject*> roots;
    rig.Engine().StartScene().GetRootObjects(roots);
    for (Platform::GameObject* object : roots)
        if (Player* player = object->GetComponent<Player>())
            return *player;
    throw Platform::Error("The start scene has no runner");
}

// A save file as the game writes it; the distance is given as its text.
std::string SaveText(int mapLevel, std::string_view distance, int trailLevel, int character,
                     long long money = 0) {
    // The trail and character arguments each fill two fields, so the highest one owned is also the
    // one selected. Some tests compare this text whole with the file the game wrote, so key order
    // and number format matter. That is why the distance is text: formatting the number 0.0 would
    // print 0. Doubled braces come out as single ones.
    return fmt::format(R"({{"MapLevel":{},"LevelDistance":{},"TrailLevel":{},"SelectedTrail":{},)"
                       R"("CharacterLevel":{},"SelectedCharacter":{},"Money":{}}})",
                       mapLevel, distance, trailLevel, trailLevel, character, character, money);
}

Platform::GameObject& LoadingCanvas(GameRig& rig) {
    std::vector<Platform::GameObject*> roots;
    rig.Engine().StartScene().GetRootObjects(roots);
    for (Platform::GameObject* object : roots)
        if (object->Name() == "LoadingCanvas")
            return *object;
    throw Platform::Error("The start scene has no loading canvas");
}

// --- states

TEST(GameMainTest, StartUpGoesFromInitThroughLoadingToMainWithTheLoadingScreenShownExactlyWhileLoading) {
    GameRig rig;
    rig.Boot();
    Platform::GameObject& canvas = LoadingCanvas(rig);
    std::vector<States> seen;
    while (!rig.InState(States::Main)) {
        rig.Step(Tick);
        const States state = GameMain::Instance().State();
        // Only changes are noted, so the list holds the route taken and not one entry per frame.
        if (seen.empty() || seen.back() != state)
            seen.push_back(state);
        EXPECT_EQ(canvas.ActiveSelf(), state == States::Loading) << "at " << rig.Engine().Time();
        // Turns a load that never finishes into a failure instead of an endless loop.
        ASSERT_LT(rig.Engine().Time(), 5.0f);
    }
    // Init runs its whole handler inside the first change, so a frame only ever sees Loading, then Main.
    EXPECT_EQ(seen, (std::vector<States>{States::Loading, States::Main}));
    EXPECT_GE(rig.Engine().Time(), 1.0f) << "the loader waits a second before loading";
    EXPECT_TRUE(std::filesystem::exists(rig.SavePath()));
    EXPECT_TRUE(Player::Instance().GetGameObject().ActiveSelf());
    EXPECT_EQ(rig.Engine().TargetFrameRate(), 60);
}

TEST(GameMainTest, NextLevelAndACompetitionVisitGoThroughLoadingAndBackToMain) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    GameMain::Instance().GotoNextLevel();
    // The change happens inside the call, before another frame runs, and the runner is switched
    // off with it.
    EXPECT_EQ(GameMain::Instance().State(), States::Loading);
    EXPECT_FALSE(Runner(rig).GetGameObject().ActiveSelf());
    rig.StepUntil(States::Main, Tick);

    GameMain::Instance().StartCompetition();
    EXPECT_EQ(GameMain::Instance().State(), States::Loading);
    rig.StepUntil(States::Competition, Tick);
    // The main scene must be gone by the time the race starts, as the race's own scene must be
    // once Main is back.
    EXPECT_EQ(rig.Engine().Scenes().GetSceneByName("Main"), nullptr);
    EXPECT_FALSE(Runner(rig).GetGameObject().ActiveSelf());

    // The race ends as a claim ends it; the way back shows the loading screen.
    rig.StepFrames(30, Tick);
    MyGame::CompetitionManager::Instance().OnCompetitionFinish();
    std::vector<States> seen{States::Competition};
    while (!rig.InState(States::Main)) {
        rig.Step(Tick);
        if (seen.empty() || seen.back() != GameMain::Instance().State())
            seen.push_back(GameMain::Instance().State());
        // The expected route has three entries, so a fourth means that the game went through a
        // state it should not have.
        ASSERT_LT(seen.size(), 4u);
        ASSERT_LT(rig.Engine().Time(), 30.0f);
    }
    EXPECT_EQ(seen, (std::vector<States>{States::Competition, States::Loading, States::Main}));
    EXPECT_EQ(rig.Engine().Scenes().GetSceneByName("Competition"), nullptr);
    EXPECT_NEAR(DataManager::Instance().CompetitionRemainTime(), 45.0f - 1.0f, 0.2f)
        << "the race's end restarts the countdown; loading Main again takes about a second";
}

// --- the main mode's tick

TEST(GameMainTest, TheTapBoostIsStillOnAtExactlyHalfASecondAndEndsInTheFirstFramePastIt) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    GameMain::Instance().OnMainBgTapped();
    ASSERT_TRUE(Player::Instance().IsClicking());
    rig.StepFrames(32, Tick); // exactly 0.5 s
    EXPECT_TRUE(Player::Instance().IsClicking());
    // Frame 33 is at 33 / 64 = 0.515625 s, the first one past the limit.
    rig.Step(Tick);
    EXPECT_FALSE(Player::Instance().IsClicking());

    // Each tap restarts the window.
    GameMain::Instance().OnMainBgTapped();
    // The second tap comes at 20 / 64 = 0.3125 s. The check after 32 more frames is then 0.8125 s
    // after the first tap, so only a restarted window can still be open.
    rig.StepFrames(20, Tick);
    GameMain::Instance().OnMainBgTapped();
    rig.StepFrames(32, Tick);
    EXPECT_TRUE(Player::Instance().IsClicking());
}

TEST(GameMainTest, ATapWhileLoadingOrRacingChangesNothing) {
    GameRig rig;
    rig.Boot();
    rig.Step(Tick);
    ASSERT_EQ(GameMain::Instance().State(), States::Loading);
    GameMain::Instance().OnMainBgTapped();
    EXPECT_FALSE(Runner(rig).IsClicking());

    rig.StepUntil(States::Main, Tick);
    GameMain::Instance().StartCompetition();
    rig.StepUntil(States::Competition, Tick);
    GameMain::Instance().OnMainBgTapped();
    EXPECT_FALSE(Runner(rig).IsClicking());
    // These 180 frames last 2.8 s, so a tap wrongly recorded during the race would be far older
    // than the boost window.
    rig.StepFrames(180, Tick);
    MyGame::CompetitionManager::Instance().OnCompetitionFinish();
    rig.StepUntil(States::Main, Tick);
    // Back in the main mode the first tick sees no tap from the race: the boost window is long past.
    rig.Step(Tick);
    EXPECT_FALSE(Player::Instance().IsClicking());
}

// Game times at which money arrived, over the given frames, tapping every frame or never.
std::vector<double> PayoutTimes(GameRig& rig, int frames, bool tapping) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        if (tapping)
            GameMain::Instance().OnMainBgTapped();
        // A payout is seen as a change of balance across one step, so two in the same frame would
        // count once. The tap comes before the step, so the boost is already on when that frame
        // decides whether to pay.
        const long long before = Record().Money();
        rig.Step(Tick);
        if (Record().Money() != before)
            times.push_back(rig.Engine().TimeExact());
    }
    return times;
}

TEST(GameMainTest, IncomeComesInTheFirstFramePastItsInterval) {
    struct Case {
        bool tapping;
        double gap; // the first multiple of the frame length past 0.33 s or 0.8 s
    };
    // 51 / 64 = 0.797 is still short of 0.8 and 52 / 64 = 0.8125 is past it; likewise 21 / 64 =
    // 0.328 and 22 / 64 = 0.344 for 0.33.
    for (const Case& c : {Case{false, 52 * Tick}, Case{true, 22 * Tick}}) {
        SCOPED_TRACE(c.tapping ? "tapping" : "not tapping");
        GameRig rig;
        rig.BootIntoMain(Tick);
        const std::vector<double> times = PayoutTimes(rig, 400, c.tapping);
        // 400 frames hold about seven of the slower payouts, so five leaves room for where the
        // first one falls.
        ASSERT_GE(times.size(), 5u);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times[i] - times[i - 1], c.gap) << "payout " << i;
    }
}

TEST(GameMainTest, TheFirstPayoutOfTheRunComesInTheFirstMainModeTick) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    // The interval runs from the start of the game, not from entering the main mode, which takes over 1 s.
    EXPECT_EQ(Record().Money(), 0);
    const double entered = rig.Engine().TimeExact();
    rig.Step(Tick);
    EXPECT_EQ(Record().Money(), Player::Instance().IncomeMoney());
    EXPECT_GT(Player::Instance().IncomeMoney(), 0);
    EXPECT_EQ(UIMain::Instance().ShownMoney(), Record().Money());
    // More time than the slower 0.8 s interval has passed on entry, which is why a single step is
    // enough to be paid.
    EXPECT_GT(entered, 0.8);
}

TEST(GameMainTest, ReachingTrailLevelThreeInAVisitOpensTheCompetitionOnce) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    rig.StepFrames(4, Tick);
    EXPECT_FALSE(GameMain::Instance().CompetitionButtonShown());
    EXPECT_FALSE(UIMain::Instance().CompetitionButtonShown());
    EXPECT_GT(DataManager::Instance().CompetitionRemainTime(), 40.0f);

    // The level is set straight on the record, without a purchase; the controller notices it in
    // its next tick.
    Record().SetTrailLevel(3);
    rig.Step(Tick);
    EXPECT_TRUE(GameMain::Instance().CompetitionButtonShown());
    EXPECT_TRUE(UIMain::Instance().CompetitionButtonShown());
    EXPECT_NEAR(DataManager::Instance().CompetitionRemainTime(), 0.0f, 1e-6f);

    // Once per visit: the countdown is not fired again while the level stays 3.
    DataManager::Instance().ResetCompetitionCountdownTime();
    rig.StepFrames(10, Tick);
    // Ten frames take 0.15625 s off the fresh 45 s. A second firing would have left 0 instead.
    EXPECT_NEAR(DataManager::Instance().CompetitionRemainTime(), 45.0f - 10 * Tick, 1e-4f);
}

TEST(GameMainTest, EnteringWithTrailLevelThreeOrMoreNeitherHidesTheButtonNorFiresTheCountdown) {
    // Level 3 is the edge of the rule, and 4 and 16 lie beyond it.
    for (const int trailLevel : {3, 4, 16}) {
        SCOPED_TRACE(trailLevel);
        GameRig rig;
        rig.WriteSave(SaveText(1, "0.0", trailLevel, 1));
        rig.BootIntoMain(Tick);
        rig.Step(Tick);
        EXPECT_TRUE(GameMain::Instance().CompetitionButtonShown());
        EXPECT_TRUE(UIMain::Instance().CompetitionButtonShown());
        // The countdown started with DataManager's Init in the first frame.
        EXPECT_NEAR(DataManager::Instance().CompetitionRemainTime(), 45.0f + Tick - rig.Engine().Time(),
                    1e-4f);
    }
}

TEST(GameMainTest, TrailLevelJumpingFromTwoPastThreeUnlocksOnlyOnTheNextEntry) {
    GameRig rig;
    rig.WriteSave(SaveText(1, "0.0", 2, 1));
    rig.BootIntoMain(Tick);
    // During a visit only a level of exactly 3 unlocks the race, so going from 2 to 4 slips past
    // it. Entering the mode tests for 3 or more, which is why the button appears after the reload
    // below.
    Record().SetTrailLevel(4);
    rig.StepFrames(10, Tick);
    EXPECT_FALSE(GameMain::Instance().CompetitionButtonShown());
    EXPECT_FALSE(UIMain::Instance().CompetitionButtonShown());
    EXPECT_GT(DataManager::Instance().CompetitionRemainTime(), 40.0f);

    GameMain::Instance().GotoNextLevel();
    rig.StepUntil(States::Main, Tick);
    EXPECT_TRUE(GameMain::Instance().CompetitionButtonShown());
    // Unlocking on entry shows the button but leaves the countdown running; only reaching 3 during
    // a visit sets it to zero.
    EXPECT_GT(DataManager::Instance().CompetitionRemainTime(), 40.0f);
}

// --- a level's end

TEST(GameMainTest, LevelCompletionRaisesTheMapLevelAndSelectsTheNewCharacterUpToTheEighth) {
    struct Case {
        int mapLevel;
        int character;
        int nextMapLevel;
        int nextCharacter;
    };
    // The new character follows the new map level, capped at 8, and not the character owned
    // before: finishing level 7 with character 3 gives 8, and finishing level 20 raises the map
    // level to 21 but keeps character 8.
    for (const Case& c : {Case{1, 1, 2, 2}, Case{7, 3, 8, 8}, Case{8, 5, 9, 8}, Case{20, 8, 21, 8}}) {
        SCOPED_TRACE(c.mapLevel);
        GameRig rig;
        // A loaded distance already past the road's end completes the level in the first tick.
        rig.WriteSave(SaveText(c.mapLevel, "100000.0", 1, c.character));
        rig.BootIntoMain(Tick);
        rig.Step(Tick);
        EXPECT_TRUE(GameMain::Instance().LevelComplete());
        EXPECT_EQ(Record().MapLevel(), c.nextMapLevel);
        EXPECT_EQ(Record().CharacterLevel(), c.nextCharacter);
        EXPECT_EQ(Record().SeletedCharacter(), c.nextCharacter);
        EXPECT_FALSE(Player::Instance().IsClicking());
    }
}

TEST(GameMainTest, AfterTheLevelEndsTheTickIsFrozenForTwoSecondsThenTheCompleteScreenShows) {
    GameRig rig;
    rig.WriteSave(SaveText(1, "100000.0", 1, 1, 40));
    rig.BootIntoMain(Tick);
    rig.Step(Tick);
    ASSERT_TRUE(GameMain::Instance().LevelComplete());
    const double endedAt = rig.Engine().TimeExact();
    const long long money = Record().Money();
    const float length = MapManager::Instance().CurrentMap()->TotalLength();
    // The saved distance of 100000 has been cut back to the length of the road.
    EXPECT_EQ(Record().LevelDistance(), length);
    const glm::vec3 position = Player::Instance().GetTransform().Position();
    const float progress = UIMain::Instance().ShownProgress();

    GameMain::Instance().OnMainBgTapped(); // a tap still starts the boost, but nothing moves
    // Steps only while the next frame would still fall short of two seconds. That makes 127
    // frames, and the step after the loop is the 128th, exactly 2.0 s after the end.
    while (rig.Engine().TimeExact() + Tick < endedAt + 2.0) {
        rig.Step(Tick);
        ASSERT_EQ(Record().Money(), money);
        ASSERT_EQ(Record().LevelDistance(), length);
        ASSERT_EQ(Player::Instance().GetTransform().Position(), position);
        ASSERT_EQ(UIMain::Instance().ShownProgress(), progress);
        ASSERT_FALSE(UIMain::Instance().LevelCompleteShown());
    }
    rig.Step(Tick);
    // The live record keeps the full road length during the freeze and is reset only when the
    // screen opens.
    EXPECT_EQ(Record().LevelDistance(), 0.0f);
    EXPECT_TRUE(UIMain::Instance().LevelCompleteShown());
    EXPECT_EQ(Record().Money(), money);
}

// --- saves

TEST(GameMainTest, LeavingTheMainModeSavesAndTheNextLevelStartsFromTheSavedRecord) {
    GameRig rig;
    rig.WriteSave(SaveText(2, "100000.0", 1, 2));
    rig.BootIntoMain(Tick);
    // 200 frames are 3.125 s, enough for the tick that ends the level and the wait after it.
    rig.StepFrames(200, Tick); // past the 2 s timer
    ASSERT_TRUE(UIMain::Instance().LevelCompleteShown());
    GameMain::Instance().GotoNextLevel();
    // The file is read before another frame runs, so the save must happen inside the call. Money
    // is taken from the record, because the tick that ended the level may have paid income.
    EXPECT_EQ(rig.ReadSave(), SaveText(3, "0.0", 1, 3, Record().Money()));
    rig.StepUntil(States::Main, Tick);
    EXPECT_EQ(Record().MapLevel(), 3);
    EXPECT_EQ(Record().LevelDistance(), 0.0f);
    EXPECT_EQ(MapManager::Instance().CurrentMap()->Level(), 3);
    EXPECT_FALSE(GameMain::Instance().LevelComplete());
}

TEST(GameMainTest, StartingAndEndingARaceEachSave) {
    GameRig rig;
    rig.BootIntoMain(Tick);
    Record().SetMoney(1234);
    GameMain::Instance().StartCompetition();
    EXPECT_NE(rig.ReadSave().find(R"("Money":1234)"), std::string::npos);
    rig.StepUntil(States::Competition, Tick);
    // The race's reward is added before the controller is told the race ended.
    Record().SetMoney(5678);
    GameMain::Instance().EndCompetition();
    EXPECT_NE(rig.ReadSave().find(R"("Money":5678)"), std::string::npos);
    EXPECT_EQ(GameMain::Instance().State(), States::Loading);
}

// The runner takes its record afresh at every entry into the main mode; a failing disk must not hand it
// the old one from the file.
TEST(GameMainTest, WhileSavesFailEveryReturnToTheMainModeKeepsTheProgressMadeSince) {
    GameRig rig;
    rig.WriteSave(SaveText(2, "10.0", 3, 2, 500));
    rig.BootIntoMain(Tick);
    const std::string before = rig.ReadSave();
    Testing::FaultyFileSystem faulty;
    std::optional<Platform::FileSystem::Replacement> layer(std::in_place, faulty);
    faulty.SetReadOnlyFolder(rig.SavePath().parent_path());
    const Testing::LogCapture log;

    // Levels gained and trails bought, then the next level.
    Record().SetMapLevel(5);
    Record().SetTrailLevel(6);
    Record().SetSeletedTrailId(6);
    Record().SetMoney(800'000);
    GameMain::Instance().GotoNextLevel();
    rig.StepUntil(States::Main, Tick);
    EXPECT_EQ(Record().MapLevel(), 5);
    EXPECT_EQ(Record().TrailLevel(), 6);
    EXPECT_EQ(Record().SeletedTrailId(), 6);
    EXPECT_GE(Record().Money(), 800'000);

    // A race and its reward.
    GameMain::Instance().StartCompetition();
    rig.StepUntil(States::Competition, Tick);
    Runner(rig).GetPlayerData().AddMoney(90'000);
    GameMain::Instance().EndCompetition();
    rig.StepUntil(States::Main, Tick);
    EXPECT_GE(Record().Money(), 890'000);
    EXPECT_EQ(Record().MapLevel(), 5);
    EXPECT_EQ(rig.ReadSave(), before);
    EXPECT_THAT(DataManager::Instance().NotSaved(), testing::HasSubstr("the progress ("));

    // Once the disk takes writes again, the next save point stores the progress that was kept.
    layer.reset();
    GameMain::Instance().GotoNextLevel();
    EXPECT_NE(rig.ReadSave().find(R"("MapLevel":5,)"), std::string::npos) << rig.ReadSave();
    EXPECT_EQ(DataManager::Instance().NotSaved(), "");
}

// Also in the loading second between start-up writing the save and the first entry into the main mode:
// that entry plays the record start-up read.
TEST(GameMainTest, ASaveFolderTurnedIntoAFileFailsTheSavesSayingSoAndPlayGoesOn) {
    for (const bool inMainMode : {true, false}) {
        SCOPED_TRACE(inMainMode ? "in the main mode" : "while loading after start-up");
        GameRig rig;
        rig.WriteSave(SaveText(2, "10.0", 3, 2, 500));
        if (inMainMode) {
            rig.BootIntoMain(Tick);
        } else {
            rig.Boot();
            rig.Step(Tick);
            ASSERT_TRUE(rig.InState(States::Loading));
        }
        const std::filesystem::path folder = rig.SavePath().parent_path();
        std::filesystem::remove_all(folder);
        rig.Dir().Write("Saves", "not a folder");
        const Testing::LogCapture log;

        if (!inMainMode) {
            rig.StepUntil(States::Main, Tick);
            EXPECT_EQ(Record().MapLevel(), 2);
            EXPECT_EQ(Record().TrailLevel(), 3);
            EXPECT_GE(Record().Money(), 500);
        }
        Record().SetMapLevel(4);
        Record().SetMoney(7000);
        GameMain::Instance().GotoNextLevel();
        rig.StepUntil(States::Main, Tick);
        rig.StepFrames(10, Tick);
        EXPECT_EQ(Record().MapLevel(), 4);
        EXPECT_GE(Record().Money(), 7000);
        const std::string notSaved = DataManager::Instance().NotSaved();
        EXPECT_THAT(notSaved, testing::HasSubstr("the progress ("));
        EXPECT_THAT(notSaved, testing::HasSubstr("'" + folder.string() + "': Not a directory")) << notSaved;
        rig.GetSession().Quit();
        EXPECT_EQ(rig.Dir().Read("Saves"), "not a folder");
    }
}

// A reset whose marker reached the disk but whose files could be neither replaced nor put back: the next
// start would finish it, so the game goes on as a new player's and says it is not saved, and the first
// save point that gets through stores the progress made since.
TEST(GameMainTest, AResetTheDiskCannotFinishNorUndoHoldsInTheGameUntilASavePointStoresIt) {
    GameRig rig;
    rig.WriteSave(SaveText(6, "100.0", 4, 6, 5000));
    rig.Dir().Write("CompetitionData.json", R"({"3":2})");
    rig.BootIntoMain(Tick);
    Testing::FaultyFileSystem full;
    std::optional<Platform::FileSystem::Replacement> layer(std::in_place, full);
    // Room for the reset marker's text and no more.
    full.SetDiskSpace(
        std::string_view("A progress reset is under way: the next start makes Saves/Player.json "
                         "and CompetitionData.json a new player's.\n")
            .size());
    const Testing::LogCapture log;

    EXPECT_TRUE(GameMain::Instance().ResetProgress());
    rig.StepUntil(States::Main, Tick);
    EXPECT_EQ(Record().MapLevel(), 1);
    EXPECT_EQ(Record().TrailLevel(), 1);
    EXPECT_TRUE(DataManager::Instance().GetCompetitionStoredData().data.empty());
    EXPECT_THAT(DataManager::Instance().NotSaved(), testing::HasSubstr("the progress reset ("));
    EXPECT_TRUE(std::filesystem::exists(rig.SavePath().parent_path() / "Player.reset"));

    layer.reset();
    Record().SetMapLevel(3);
    GameMain::Instance().GotoNextLevel();
    EXPECT_EQ(DataManager::Instance().NotSaved(), "");
    EXPECT_NE(rig.ReadSave().find(R"("MapLevel":3,)"), std::string::npos) << rig.ReadSave();
    EXPECT_EQ(rig.Dir().Read("CompetitionData.json"), "{}");
    EXPECT_FALSE(std::filesystem::exists(rig.SavePath().parent_path() / "Player.reset"));
}

TEST(GameMainTest, QuittingSavesOnlyARecordThatWasLoaded) {
    {
        GameRig rig;
        const std::string before = SaveText(4, "12.5", 2, 3, 99);
        rig.WriteSave(before);
        rig.Boot();
        // Five frames are under 0.08 s, well inside the loader's one-second wait, so no record has
        // been read yet. Saving at this point would replace the player's file with default values,
        // which the exact comparison would reveal.
        rig.StepFrames(5, Tick); // still loading Main
        rig.GetSession().Quit();
        EXPECT_EQ(rig.ReadSave(), before);
    }
    {
        GameRig rig;
        rig.BootIntoMain(Tick);
        Record().SetMoney(777);
        rig.GetSession().Quit();
        EXPECT_NE(rig.ReadSave().find(R"("Money":777)"), std::string::npos);
    }
}

// --- frames and the level's end

TEST(GameMainTest, SteadyMainModeFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    GameRig rig;
    rig.BootIntoMain();
    // Warm up: the first boost, payouts and pop-ups have run once.
    for (int i = 0; i < 120; ++i) {
        if (i % 15 == 0)
            GameMain::Instance().OnMainBgTapped();
        rig.Step();
    }
    // Read before counting starts, so that only the frames themselves are measured.
    const long long moneyBefore = Record().Money();
    const float distanceBefore = Record().LevelDistance();
    Testing::AllocationCounter counter;
    counter.Start();
    for (int i = 0; i < 600; ++i) {
        // Bursts of taps with pauses, so the boost switches on and off and both payout intervals run.
        if (i % 200 < 100 && i % 15 == 0)
            GameMain::Instance().OnMainBgTapped();
        rig.Step();
    }
    // Counting stops before the checks, whose own allocations must not be included.
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    // Money and distance must have grown and the level must still be running. A frozen game would
    // also allocate nothing, and the zero count would then prove little.
    EXPECT_GT(Record().Money(), moneyBefore);
    EXPECT_GT(Record().LevelDistance(), distanceBefore);
    EXPECT_FALSE(GameMain::Instance().LevelComplete());
}

TEST(GameMainTest, LeavingOrQuittingInTheTwoSecondsAfterALevelEndKeepsTheNextLevelFromItsStart) {
    {
        GameRig rig;
        rig.WriteSave(SaveText(1, "100000.0", 3, 1));
        rig.BootIntoMain(Tick);
        rig.Step(Tick);
        ASSERT_TRUE(GameMain::Instance().LevelComplete());
        // Starts capturing before the main mode is left, so a warning from any point of the round
        // trip is caught.
        Testing::LogCapture log;
        GameMain::Instance().StartCompetition();
        // The live record still holds the full road length at this moment, yet the file must say
        // 0.0. Otherwise level 2 would begin with the distance of level 1 and could end at once.
        EXPECT_EQ(rig.ReadSave(), SaveText(2, "0.0", 3, 2, Record().Money()));
        rig.StepUntil(States::Competition, Tick);
        MyGame::CompetitionManager::Instance().OnCompetitionFinish();
        rig.StepUntil(States::Main, Tick);
        rig.Step(Tick);
        // The cancelled complete screen made no stray HUD that would clash with the new one.
        EXPECT_FALSE(log.Contains("exists multiple times"));
        EXPECT_FALSE(GameMain::Instance().LevelComplete());
        EXPECT_EQ(Record().MapLevel(), 2);
        // One tick of running has been added since the reload, so the distance is small but need
        // not be zero.
        EXPECT_LT(Record().LevelDistance(), 1.0f);
    }
    {
        GameRig rig;
        rig.WriteSave(SaveText(1, "100000.0", 1, 1));
        rig.BootIntoMain(Tick);
        rig.Step(Tick);
        ASSERT_TRUE(GameMain::Instance().LevelComplete());
        rig.GetSession().Quit();
        // Quitting inside the wait has to write the same reset distance as leaving for a race
        // does.
        EXPECT_EQ(rig.ReadSave(), SaveText(2, "0.0", 1, 2, Record().Money()));
    }
}

} // namespace

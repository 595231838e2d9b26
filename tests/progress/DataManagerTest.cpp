// The progress record's tests, in sections (each opens with a "// ---" line):
//   fixture                 a data folder and an engine of the test's own
//   start-up                the first init, missing keys, commits, leftovers, switches
//   saving and loading      the keys, failed saves, copies of the last record
//   bad records             unreadable files, values out of range, money's limits
//   the rest of the record  the click guide, race wins, the race button's countdown
//   the writer's thread     saves on their way

#include "progress/DataManager.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/DataFolder.h"
#include "platform/world/Engine.h"
#include "support/FaultyFileSystem.h"
#include "support/GatedFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

// --- fixture

namespace {

using MyGame::CompetitionStoredData;
using MyGame::DataManager;
using MyGame::PlayerData;
using Testing::LogCapture;

// Members are built in order, the folder and then the engine, and the constructor's body points
// the data folder at m_Dir last. Teardown runs backwards: the override is cleared first, then the
// engine goes while its folder still exists, then the folder.
class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() { Platform::DataFolder::SetOverride(m_Dir.Path()); }
    ~DataManagerTest() override { Platform::DataFolder::SetOverride({}); }

    // Asked for anew at each call and not kept as a reference, because some tests replace the
    // engine halfway to play a restart.
    DataManager& Data() { return DataManager::Instance(); }
    // The raw text, so a comparison with it also pins the order of the keys, the spacing and how
    // each number is written.
    std::string SaveText() const { return m_Dir.Read("Saves/Player.json"); }
    // Writes around the replaceable file system, so a test can still lay a file into a folder that
    // FaultyFileSystem treats as read-only. The record that DataManager holds does not change by
    // it.
    void WriteSave(const std::string& text) const { m_Dir.Write("Saves/Player.json", text); }

    Testing::TempDir m_Dir;
    // Must stay declared below m_Dir, so that the engine is destroyed before the folder it writes
    // to.
    std::unique_ptr<Platform::Engine> m_Engine = std::make_unique<Platform::Engine>();
};

// --- start-up

TEST_F(DataManagerTest, TheFirstInitWritesEveryKeyAsAnIntegerAndLoadsAsTheDefaults) {
    Data().Init();
    // The distance stands here as 0, without a decimal point. Save writes the same value as 0.0,
    // so the two texts differ although they load alike.
    EXPECT_EQ(SaveText(), R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,)"
                          R"("CharacterLevel":1,"SelectedCharacter":1,"Money":0})");
    const auto data = Data().LoadPlayerData();
    EXPECT_EQ(data->MapLevel(), 1);
    EXPECT_EQ(data->LevelDistance(), 0.0f);
    EXPECT_EQ(data->TrailLevel(), 1);
    EXPECT_EQ(data->SeletedTrailId(), 1);
    EXPECT_EQ(data->CharacterLevel(), 1);
    EXPECT_EQ(data->SeletedCharacter(), 1);
    EXPECT_EQ(data->Money(), 0);
}

TEST_F(DataManagerTest, InitKeepsPresentValuesAndAppendsOnlyTheMissingKeysAtTheEnd) {
    // Money is beyond 32 bits and must come through whole. The -3 is no character, yet Init writes
    // it back as it is: bringing values into range is not part of what the file gets at start-up.
    WriteSave(R"({"Money":9000000000,"MapLevel":5,"SelectedCharacter":-3})");
    Data().Init();
    // The three present keys keep their places, even though Money comes last in a new file. The
    // four missing ones follow in the order a new file has them.
    EXPECT_EQ(SaveText(), R"({"Money":9000000000,"MapLevel":5,"SelectedCharacter":-3,"LevelDistance":0,)"
                          R"("TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1})");
}

TEST_F(DataManagerTest, InitCommitsAlsoACompleteFileSoAFileWrittenByHandBecomesCompact) {
    const std::string spaced =
        R"({ "MapLevel": 2, "LevelDistance": 1.5, "TrailLevel": 3, "SelectedTrail": 2,)"
        R"( "CharacterLevel": 2, "SelectedCharacter": 1, "Money": 70 })";
    WriteSave(spaced);
    Data().Init();
    EXPECT_EQ(SaveText(), R"({"MapLevel":2,"LevelDistance":1.5,"TrailLevel":3,"SelectedTrail":2,)"
                          R"("CharacterLevel":2,"SelectedCharacter":1,"Money":70})");
    EXPECT_EQ(Data().NotSaved(), "");
}

TEST_F(DataManagerTest, AFailedCommitAtInitStopsStartUpOnlyWhenTheFileLackedSomething) {
    Testing::FaultyFileSystem faulty;
    const auto replaced = Platform::FileSystem::Replace(faulty);
    // The folder refuses writes but can still be read, so Init sees the file's content and fails
    // at the commit alone.
    faulty.SetReadOnlyFolder(m_Dir.Path() / "Saves");
    LogCapture log;
    WriteSave(R"({"MapLevel":2})");
    EXPECT_THAT(Testing::ThrownMessage([&] { Data().Init(); }), testing::HasSubstr("Player.json"));
    // An Init that throws is not counted as a failed save; the exception is the whole report.
    EXPECT_EQ(Data().FailedSaves(), 0);

    // A complete file loads as it is: the failed commit is a failed save, and play goes on.
    WriteSave(R"({"MapLevel":2,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":5})");
    Data().Init();
    // The capture has run since before the first Init, so a total of one also shows that the Init
    // that threw logged no error of its own.
    EXPECT_EQ(log.Count(Platform::Debug::Level::Error), 1);
    EXPECT_EQ(Data().FailedSaves(), 1);
    EXPECT_TRUE(Data().SaveFailing());
    EXPECT_THAT(Data().NotSaved(), testing::HasSubstr("the progress (Cannot write"));
    EXPECT_EQ(Data().LoadPlayerData()->Money(), 5);
}

TEST_F(DataManagerTest, WhatTheLastAttemptLeftUnsavedIsKeptUntilALaterSaveSucceeds) {
    Data().Init();
    PlayerData record;
    Testing::FaultyFileSystem faulty;
    {
        const auto replaced = Platform::FileSystem::Replace(faulty);
        faulty.SetDiskSpace(0);
        const LogCapture log;
        // The writer's thread has not been started in this test, so the write happens within the
        // call and the result tells how it went.
        EXPECT_FALSE(Data().Save(record));
        Data().GetCompetitionStoredData().SetWin(3);
        Data().SaveCompetitionStoredData();
        // The answer is still true when the flag cannot be stored; the failure shows only in
        // NotSaved.
        EXPECT_TRUE(Data().ShowClickGuide());
    }
    // Two and not three: the record and the race wins count as failed saves, while the click
    // guide's flag is listed in NotSaved without being counted.
    EXPECT_EQ(Data().FailedSaves(), 2);
    EXPECT_TRUE(Data().SaveFailing());
    const std::string notSaved = Data().NotSaved();
    for (const char* part : {"the progress (", "the race wins (", "the click guide flag ("})
        EXPECT_THAT(notSaved, testing::HasSubstr(part));
    EXPECT_THAT(notSaved, testing::HasSubstr("No space left on device"));

    EXPECT_TRUE(Data().Save(record));
    // Each part is cleared by its own success. Saving the record takes away its entry and leaves
    // those of the wins and the flag.
    EXPECT_THAT(Data().NotSaved(), testing::Not(testing::HasSubstr("the progress")));
    Data().SaveCompetitionStoredData();
    // False although the flag is still unsaved at this point, since that flag does not count as a
    // failing save.
    EXPECT_FALSE(Data().SaveFailing());
    // This call stores the flag at last, which is why the list on the next line is empty.
    EXPECT_TRUE(Data().ShowClickGuide()) << "the flag never reached the file";
    EXPECT_EQ(Data().NotSaved(), "");
    // The count is a total of failures so far, so the successful saves above do not lower it.
    EXPECT_EQ(Data().FailedSaves(), 2);
}

// A switch the game does not have is a broken call, not a failed save: nothing is stored or counted.
TEST_F(DataManagerTest, ASwitchTheGameDoesNotHaveIsRefusedBeforeAnythingIsStored) {
    Data().Init();
    const std::string message =
        Testing::ThrownMessage([&] { Data().SetSwitch(m_Engine->Audio(), "Volume", false); });
    EXPECT_THAT(message, testing::HasSubstr("No switch named 'Volume'"));
    EXPECT_FALSE(Data().SaveFailing());
    EXPECT_EQ(Data().FailedSaves(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "Settings.json"));
}

// A leftover is named by a dot, the file's name, a process number, a counter and ".tmp". It goes
// when the file is one of the game's and the process is either gone or this one. A name that lacks
// the dot or the counter, or that belongs to another file, stays.
TEST_F(DataManagerTest, InitRemovesTheTemporaryFilesThatEarlierRunsLeftAtACrash) {
    // This process is running, yet a file with its number is removed as well: it was there before
    // Init, so no save of this run can be using it.
    const std::string ours = std::to_string(::getpid());
    // No process has a number this high; process 1 always runs.
    for (const std::string& name : std::vector<std::string>{
             ".Player.json.999999999.1.tmp", ".Player.json." + ours + ".7.tmp", ".Player.json.1.2.tmp",
             ".Other.json.999999999.1.tmp", ".Player.json.999999999.tmp", "Player.json.tmp"})
        m_Dir.Write("Saves/" + name, "{");
    m_Dir.Write(".Settings.json.999999999.4.tmp", "{");
    m_Dir.Write(".CompetitionData.json.999999999.5.tmp", "{");
    Data().Init();
    EXPECT_EQ(m_Dir.Names("Saves"),
              (std::vector<std::string>{".Other.json.999999999.1.tmp", ".Player.json.1.2.tmp",
                                        ".Player.json.999999999.tmp", "Player.json", "Player.json.tmp"}));
    // The two leftovers beside the Saves folder are gone too, and Init has created neither a
    // settings file nor one for the race wins.
    EXPECT_EQ(m_Dir.Names(), std::vector<std::string>{"Saves"});
}

// --- saving and loading

TEST_F(DataManagerTest, SaveWritesTheSevenKeysInOrderWithADecimalDistanceAndSixtyFourBitMoney) {
    // Save is called without an Init before it, so it has to take the unknown member from the file
    // itself.
    WriteSave(R"({"Money":1,"Extra":2,"MapLevel":5})");
    PlayerData record;
    record.SetMapLevel(3);
    // 12.5 is exact in binary, so the float comes out as 12.5 in the text and compares equal after
    // loading.
    record.SetLevelDistance(12.5f);
    record.SetTrailLevel(4);
    record.SetSeletedTrailId(2);
    record.SetCharacterLevel(3);
    record.SetSeletedCharacter(1);
    // Above the 32-bit limit of 2,147,483,647, so a narrowing anywhere on the way to the file and
    // back would show.
    record.SetMoney(5'000'000'000);
    ASSERT_TRUE(Data().Save(record));
    // A member the game does not know keeps its place; the seven keys follow it in their order.
    EXPECT_EQ(SaveText(), R"({"Extra":2,"MapLevel":3,"LevelDistance":12.5,"TrailLevel":4,"SelectedTrail":2,)"
                          R"("CharacterLevel":3,"SelectedCharacter":1,"Money":5000000000})");
    const auto loaded = Data().LoadPlayerData();
    EXPECT_EQ(loaded->Money(), 5'000'000'000);
    EXPECT_EQ(loaded->LevelDistance(), 12.5f);

    record.SetLevelDistance(0.0f);
    ASSERT_TRUE(Data().Save(record));
    // A whole distance keeps its decimal point when Save writes it, unlike the plain 0 that Init
    // puts in for a missing key.
    EXPECT_NE(SaveText().find(R"("LevelDistance":0.0,)"), std::string::npos);
}

TEST_F(DataManagerTest, AFailedSaveIsLoggedOnceAndLeavesTheOldFileAndTheNextSaveWritesEverything) {
    Data().Init();
    const std::string before = SaveText();
    PlayerData record;
    record.SetMoney(42);
    record.SetMapLevel(2);
    Testing::FaultyFileSystem faulty;
    const auto replaced = Platform::FileSystem::Replace(faulty);
    LogCapture log;
    // Fails one rename, not every later one: the second save below succeeds with the same layer in
    // place. The rename is what puts the new text in the old file's place, so a failure there must
    // leave the old text whole.
    faulty.FailStep(Platform::FileSystem::Step::Rename);
    EXPECT_FALSE(Data().Save(record));
    EXPECT_EQ(log.Count(Platform::Debug::Level::Error), 1);
    EXPECT_TRUE(log.Contains("Player.json"));
    EXPECT_EQ(SaveText(), before);
    EXPECT_EQ(m_Dir.Names("Saves"), (std::vector<std::string>{"Clock.json", "Player.json"}))
        << "no temporary file is left";

    // The record has not changed since the failed save. Save must therefore not skip the write on
    // the ground that it already holds an equal record.
    EXPECT_TRUE(Data().Save(record));
    EXPECT_EQ(Data().LoadPlayerData()->Money(), 42);
    EXPECT_EQ(Data().LoadPlayerData()->MapLevel(), 2);
}

// The record in memory is the truth while the game runs: once a save was asked for, a failing disk, a
// file left behind by a failed save or one taken away cannot undo the progress.
TEST_F(DataManagerTest, AfterASaveEachLoadIsANewCopyOfTheLastRecordSavedWithoutReadingTheFile) {
    WriteSave(R"({"MapLevel":2,"LevelDistance":10.0,"TrailLevel":3,"SelectedTrail":3,"CharacterLevel":2,)"
              R"("SelectedCharacter":2,"Money":500})");
    Data().Init();
    EXPECT_EQ(Data().LoadPlayerData()->MapLevel(), 2) << "before any save, the record Init read";
    PlayerData record = *Data().LoadPlayerData();
    record.SetMapLevel(9);
    record.SetMoney(890'835);
    Testing::FaultyFileSystem faulty;
    // Held in an optional so that the layer can be taken off halfway through the test, where
    // reset() brings the real file system back.
    std::optional<Platform::FileSystem::Replacement> layer(std::in_place, faulty);
    faulty.SetReadOnlyFolder(m_Dir.Path() / "Saves");
    const LogCapture log;
    // The save fails on disk, but the record it was given becomes the one held in memory, and the
    // loads below return it.
    EXPECT_FALSE(Data().Save(record));
    using Step = Platform::FileSystem::Step;
    // Taken after the save, which may read the file for its own needs, so that a difference later
    // on comes from the loads alone.
    const int reads = faulty.Calls(Step::Read) + faulty.Calls(Step::Exists);

    const std::unique_ptr<PlayerData> first = Data().LoadPlayerData();
    const std::unique_ptr<PlayerData> second = Data().LoadPlayerData();
    ASSERT_NE(first.get(), second.get());
    // Changes the caller's own copy. If the manager handed out the record it holds, this 1 would
    // turn up in the third load.
    first->SetMoney(1);
    const std::unique_ptr<PlayerData> third = Data().LoadPlayerData();
    for (const PlayerData* loaded : {second.get(), third.get()}) {
        EXPECT_EQ(loaded->MapLevel(), 9);
        EXPECT_EQ(loaded->TrailLevel(), 3);
        EXPECT_EQ(loaded->Money(), 890'835) << "a change to one copy is not in the next";
    }
    EXPECT_EQ(faulty.Calls(Step::Read) + faulty.Calls(Step::Exists), reads);
    EXPECT_NE(SaveText().find(R"("MapLevel":2,)"), std::string::npos) << "the old file stays as it was";
    EXPECT_THAT(Data().NotSaved(), testing::HasSubstr("the progress ("));

    // Nor does a file that went away after a save that took.
    layer.reset();
    record.SetMoney(900'000);
    EXPECT_TRUE(Data().Save(record));
    // The held record has to answer here as well: 900,000 can no longer come from the disk.
    std::filesystem::remove(m_Dir.Path() / "Saves" / "Player.json");
    EXPECT_EQ(Data().LoadPlayerData()->Money(), 900'000);
}

// Start-up reads the record and writes it back; the first entry into the main mode comes a second later
// and loads the record Init kept, so a save file that went away meanwhile does not stop the game.
TEST_F(DataManagerTest, TheFirstLoadIsTheRecordInitReadWhateverBecameOfTheFileSince) {
    // Each value differs from the default a new file gets, so a load that quietly fell back to the
    // defaults would fail the checks below.
    const std::string save =
        R"({"MapLevel":4,"LevelDistance":12.5,"TrailLevel":3,"SelectedTrail":2,"CharacterLevel":4,)"
        R"("SelectedCharacter":3,"Money":9000000000})";
    const struct {
        const char* name;
        std::function<void(Testing::FaultyFileSystem&)> spoil;
    } cases[] = {
        {"the save removed",
         [&](Testing::FaultyFileSystem&) { std::filesystem::remove(m_Dir.Path() / "Saves/Player.json"); }},
        {"the save folder turned into a file",
         [&](Testing::FaultyFileSystem&) {
             std::filesystem::remove_all(m_Dir.Path() / "Saves");
             m_Dir.Write("Saves", "not a folder");
         }},
        {"the save folder gone",
         [&](Testing::FaultyFileSystem& files) { files.SetMissingFolder(m_Dir.Path() / "Saves"); }},
        {"the save unreadable",
         [](Testing::FaultyFileSystem& files) { files.FailStep(Platform::FileSystem::Step::Read); }},
    };
    for (const auto& c : cases) {
        // Removes whatever the last case left under this name, be it a folder or the plain file
        // that the second case puts there.
        std::filesystem::remove_all(m_Dir.Path() / "Saves");
        WriteSave(save);
        // The old engine has to be gone before the next one is made. Assigning the new one
        // directly would build it while the old one still lives.
        m_Engine.reset();
        m_Engine = std::make_unique<Platform::Engine>();
        Data().Init();
        Testing::FaultyFileSystem files;
        // Put in place after Init, so Init reads a good file and the fault only meets the load.
        const auto layer = Platform::FileSystem::Replace(files);
        c.spoil(files);
        std::unique_ptr<PlayerData> loaded;
        EXPECT_NO_THROW(loaded = Data().LoadPlayerData()) << c.name;
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->MapLevel(), 4) << c.name;
        EXPECT_EQ(loaded->LevelDistance(), 12.5f) << c.name;
        EXPECT_EQ(loaded->TrailLevel(), 3) << c.name;
        EXPECT_EQ(loaded->SeletedTrailId(), 2) << c.name;
        EXPECT_EQ(loaded->CharacterLevel(), 4) << c.name;
        EXPECT_EQ(loaded->SeletedCharacter(), 3) << c.name;
        EXPECT_EQ(loaded->Money(), 9'000'000'000) << c.name;
    }
}

// --- bad records

TEST_F(DataManagerTest, AnUnreadableSaveFileStopsLoadingWithTheFileAndKeyNamedAndIsLeftAsItWas) {
    struct Case {
        const char* text;
        const char* named; // the key, or what is wrong with the file
    };
    // The files with a wrong value hold all seven keys, so a missing key cannot be what gets
    // reported. 1e30 is beyond 64 bits, and 3000000000 is beyond the 2,147,483,647 that a map
    // level can hold.
    const Case cases[] = {
        {R"({"MapLevel":1,"LevelDistance":0)", "does not parse"},
        {R"([1,2,3])", "not a JSON object"},
        {R"({"MapLevel":"two","LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":0})",
         "key 'MapLevel'"},
        {R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1.5,"SelectedTrail":1,"CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":0})",
         "key 'TrailLevel'"},
        {R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":1e30})",
         "key 'Money'"},
        {R"({"MapLevel":3000000000,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":0})",
         "key 'MapLevel'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSave(c.text);
        // Init and the load run together because the test leaves open which of them throws. One
        // engine serves all the cases, so a failed Init must not leave a record that hides the
        // next file's fault.
        const std::string message = Testing::ThrownMessage([&] {
            Data().Init();
            Data().LoadPlayerData();
        });
        EXPECT_NE(message.find("Player.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // Nothing may be written over a file that did not load, neither defaults nor missing keys,
        // so that the player's data can still be recovered by hand.
        EXPECT_EQ(SaveText(), c.text);
    }
}

TEST_F(DataManagerTest, UnusableValuesAreBroughtIntoRangeWithAWarningEach) {
    struct Case {
        const char* what;
        // Plain function pointers are enough here, since none of the lambdas in the table captures
        // anything.
        void (*spoil)(PlayerData&);
        bool (*usable)(const PlayerData&);
    };
    const Case cases[] = {
        {"map level 0", [](PlayerData& d) { d.SetMapLevel(0); },
         [](const PlayerData& d) { return d.MapLevel() == 1; }},
        {"map level below 0", [](PlayerData& d) { d.SetMapLevel(-7); },
         [](const PlayerData& d) { return d.MapLevel() == 1; }},
        {"negative distance", [](PlayerData& d) { d.SetLevelDistance(-3.0f); },
         [](const PlayerData& d) { return d.LevelDistance() == 0.0f; }},
        {"distance not a number", [](PlayerData& d) { d.SetLevelDistance(std::nanf("")); },
         [](const PlayerData& d) { return d.LevelDistance() == 0.0f; }},
        {"infinite distance",
         [](PlayerData& d) { d.SetLevelDistance(std::numeric_limits<float>::infinity()); },
         [](const PlayerData& d) { return d.LevelDistance() == 0.0f; }},
        {"negative money", [](PlayerData& d) { d.SetMoney(-5); },
         [](const PlayerData& d) { return d.Money() == 0; }},
        {"unknown bought trail", [](PlayerData& d) { d.SetTrailLevel(99); },
         [](const PlayerData& d) { return d.TrailLevel() == 16; }},
        {"unknown worn trail", [](PlayerData& d) { d.SetSeletedTrailId(0); },
         [](const PlayerData& d) { return d.SeletedTrailId() == d.TrailLevel(); }},
        {"unknown character level", [](PlayerData& d) { d.SetCharacterLevel(40); },
         [](const PlayerData& d) { return d.CharacterLevel() == 8; }},
        {"unknown worn character", [](PlayerData& d) { d.SetSeletedCharacter(-1); },
         [](const PlayerData& d) { return d.SeletedCharacter() == d.CharacterLevel(); }},
        {"worn trail never bought",
         [](PlayerData& d) {
             // Trail 16 exists, as the limit passed below is 16, but only 4 are bought, so the
             // worn one falls back to 4.
             d.SetTrailLevel(4);
             d.SetSeletedTrailId(16);
         },
         [](const PlayerData& d) { return d.TrailLevel() == 4 && d.SeletedTrailId() == 4; }},
        {"worn character still locked",
         [](PlayerData& d) {
             // Character 5 is within the limit of 8 but above the level reached, so the worn one
             // becomes 3.
             d.SetCharacterLevel(3);
             d.SetSeletedCharacter(5);
         },
         [](const PlayerData& d) { return d.CharacterLevel() == 3 && d.SeletedCharacter() == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, so that one value is wrong at a time and the single warning
        // can only be about that one.
        PlayerData data;
        c.spoil(data);
        LogCapture log;
        // 16 and 8 are the highest trail and the highest character. A level of 99 comes down to 16
        // and one of 40 to 8, while a worn item out of range becomes the highest one owned.
        DataManager::MakeUsable(data, 16, 8);
        EXPECT_TRUE(c.usable(data));
        EXPECT_EQ(log.Count(Platform::Debug::Level::Warning), 1);
    }

    PlayerData fine;
    // Map levels have a lower bound but no upper one, so 500 stays and nothing is logged.
    fine.SetMapLevel(500);
    fine.SetMoney(std::numeric_limits<std::int64_t>::max());
    LogCapture log;
    DataManager::MakeUsable(fine, 16, 8);
    EXPECT_TRUE(log.Lines().empty()) << "high levels and money are playable as they are";
    EXPECT_EQ(fine.MapLevel(), 500);
}

// AddMoney stops at the limit instead of overflowing, which for signed integers would be
// undefined. Adding 5 to highest - 3 would pass the limit by 2 and gives highest. The sum of
// highest and lowest fits, so it must come out exactly, as -1.
TEST(PlayerDataTest, MoneyAddsStopAtTheSixtyFourBitLimits) {
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t start, add, result;
    };
    for (const Case& c : {Case{highest - 3, 5, highest}, Case{highest, highest, highest},
                          Case{lowest + 1, -5, lowest}, Case{highest, lowest, -1}, Case{10, -4, 6}}) {
        PlayerData data;
        data.SetMoney(c.start);
        data.AddMoney(c.add);
        EXPECT_EQ(data.Money(), c.result) << c.start << " + " << c.add;
    }
}

// --- the rest of the record

TEST_F(DataManagerTest, TheClickGuideShowsOnceEverAlsoAcrossRestarts) {
    EXPECT_TRUE(Data().ShowClickGuide());
    EXPECT_FALSE(Data().ShowClickGuide());
    // A restart on the same data folder: the new engine can know about the guide only from the
    // settings file.
    m_Engine.reset();
    m_Engine = std::make_unique<Platform::Engine>();
    EXPECT_FALSE(Data().ShowClickGuide());
}

// Entering the main mode loads the record and asks for the click guide every time: the record is the one
// Init read in one go, and the settings file is read only until the guide's flag is known to be in it.
TEST_F(DataManagerTest, TheRecordIsReadInOneGoAndTheClickGuideFlagOnlyUntilItIsStored) {
    Data().Init();
    Testing::FaultyFileSystem files;
    const auto layer = Platform::FileSystem::Replace(files);
    using Step = Testing::FaultyFileSystem::Step;
    const std::unique_ptr<PlayerData> loaded = Data().LoadPlayerData();
    EXPECT_EQ(loaded->MapLevel(), 1);
    EXPECT_EQ(files.Calls(Step::Read), 0) << "the load takes the record Init read";
    EXPECT_EQ(files.Calls(Step::Exists), 0);

    // Makes one rename fail, so the first call cannot store the flag and the second one can. Both
    // show the guide.
    files.FailStep(Step::Rename);
    EXPECT_TRUE(Data().ShowClickGuide()) << "the flag could not be stored";
    EXPECT_TRUE(Data().ShowClickGuide());
    // Counted once the flag is stored. From here on the answer comes from memory, so the calls
    // below must not touch the file.
    const int reads = files.Calls(Step::Read) + files.Calls(Step::Exists);
    EXPECT_FALSE(Data().ShowClickGuide());
    EXPECT_FALSE(Data().ShowClickGuide());
    EXPECT_EQ(files.Calls(Step::Read) + files.Calls(Step::Exists), reads);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"ShowClickGuide":1})");
}

TEST_F(DataManagerTest, TwoWinsOnOneLevelAreWrittenAsOneCompactMember) {
    // A reference to the record the manager holds: wins set through it are what the save without
    // an argument writes. It must not be used once the engine has been reset.
    CompetitionStoredData& wins = Data().GetCompetitionStoredData();
    EXPECT_TRUE(wins.data.empty());
    wins.SetWin(4);
    wins.SetWin(4);
    EXPECT_EQ(wins.GetWinTimes(4), 2);
    // Asking for a level without wins must not add it to the record; the text below has no member
    // for level 5.
    EXPECT_EQ(wins.GetWinTimes(5), 0);
    Data().SaveCompetitionStoredData();
    EXPECT_EQ(m_Dir.Read("CompetitionData.json"), R"({"4":2})");

    // A new run reads the file back.
    m_Engine.reset();
    m_Engine = std::make_unique<Platform::Engine>();
    EXPECT_EQ(Data().GetCompetitionStoredData().GetWinTimes(4), 2);
    auto none = std::make_unique<CompetitionStoredData>();
    // A record passed in takes the place of the held one. This one is empty, so the file becomes
    // {} and the two earlier wins are gone.
    Data().SaveCompetitionStoredData(std::move(none));
    EXPECT_EQ(m_Dir.Read("CompetitionData.json"), "{}");
}

TEST_F(DataManagerTest, CompetitionFilesThatHoldNoWinsReadAsEmptyAndBrokenOnesNameTheFile) {
    for (const char* empty : {"", "null", "  null \n", "{}"}) {
        m_Dir.Write("CompetitionData.json", empty);
        // Null drops the held record and writes nothing, so the next Get reads the file again.
        // Without this call the later cases would see the first one's record.
        Data().SaveCompetitionStoredData(nullptr); // forget the held record
        EXPECT_TRUE(Data().GetCompetitionStoredData().data.empty()) << '"' << empty << '"';
    }
    // In turn: cut short, not an object, a key that is no level number, a fraction, a string, and
    // a count beyond 32 bits.
    for (const char* broken :
         {"{\"4\": 2", "[4, 2]", "{\"four\": 2}", "{\"4\": 2.5}", "{\"4\": \"2\"}", "{\"4\": 3000000000}"}) {
        m_Dir.Write("CompetitionData.json", broken);
        Data().SaveCompetitionStoredData(nullptr);
        const std::string message = Testing::ThrownMessage([&] { Data().GetCompetitionStoredData(); });
        EXPECT_NE(message.find("CompetitionData.json"), std::string::npos) << broken << ": " << message;
        EXPECT_EQ(m_Dir.Read("CompetitionData.json"), broken);
    }
}

TEST_F(DataManagerTest, TheCompetitionCountdownRunsFortyFiveSecondsFromInitAndFromEachReset) {
    Data().Init();
    EXPECT_FLOAT_EQ(Data().CompetitionRemainTime(), 45.0f);
    m_Engine->Step(0.5f);
    EXPECT_FLOAT_EQ(Data().CompetitionRemainTime(), 44.5f);
    // Ends the countdown at the present moment. It is not held at zero, so a further 0.25 seconds
    // take it to -0.25.
    Data().FireCompetitionCountdownTime();
    EXPECT_FLOAT_EQ(Data().CompetitionRemainTime(), 0.0f);
    m_Engine->Step(0.25f);
    EXPECT_FLOAT_EQ(Data().CompetitionRemainTime(), -0.25f);
    Data().ResetCompetitionCountdownTime();
    // A reset counts the full 45 seconds from now, 0.75 seconds into the run, and carries nothing
    // over from the time already below zero.
    EXPECT_FLOAT_EQ(Data().CompetitionRemainTime(), 45.0f);
}

} // namespace

// --- the writer's thread

TEST_F(DataManagerTest, WithTheWriterOnItsThreadASaveOnItsWayIsWhatTheNextLoadAndSaveStartFrom) {
    WriteSave(R"({"MapLevel":2,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":5,"Extra":[1]})");
    Data().Init();
    const std::string atStart = SaveText();
    // Started after Init, whose commit is thus already on disk and is the text that atStart holds.
    m_Engine->Writes().StartThread();
    Testing::GatedFileSystem gated;
    {
        const auto replaced = Platform::FileSystem::Replace(gated);
        PlayerData record = *Data().LoadPlayerData();
        record.SetMoney(77);
        // With the thread running, true means that the save was taken on, not that it reached the
        // disk; the write is still held at the gate.
        EXPECT_TRUE(Data().Save(record));
        // Waits until the writer's thread stands at the gate. Without it the load below could run
        // before the write had begun, and the test would prove nothing.
        gated.AwaitHeldWrite();
        EXPECT_EQ(Data().LoadPlayerData()->Money(), 77) << "the load does not wait for the disk";
        record.SetMapLevel(3);
        // Asked for while the first save is still held, so the file has neither the 77 nor the
        // level 3 yet.
        Data().Save(record);
        EXPECT_EQ(SaveText(), atStart);
        // Must come before FinishSaves, which would otherwise wait for a write that the gate never
        // lets through.
        gated.Open();
        Data().FinishSaves();
    }
    EXPECT_EQ(SaveText(), R"({"Extra":[1],"MapLevel":3,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                          R"("CharacterLevel":1,"SelectedCharacter":1,"Money":77})")
        << "the second save started from the first one's text, unknown members and all";
    EXPECT_EQ(Data().FailedSaves(), 0);

    Testing::FaultyFileSystem faulty;
    const auto replaced = Platform::FileSystem::Replace(faulty);
    faulty.SetDiskSpace(0);
    const LogCapture log;
    // The result is left alone: on the thread, the failure becomes known only after the call has
    // returned.
    Data().Save(PlayerData());
    // Waits for the write and brings its outcome over to this thread, so the count and the log can
    // be checked without a race.
    Data().FinishSaves();
    EXPECT_EQ(Data().FailedSaves(), 1) << "a failure on the writer's thread is told on the game's";
    EXPECT_EQ(log.Count(Platform::Debug::Level::Error), 1);
    EXPECT_THAT(Data().NotSaved(), testing::HasSubstr("the progress (Cannot write"));
}

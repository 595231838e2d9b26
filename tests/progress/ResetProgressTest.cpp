#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/DataFolder.h"
#include "platform/world/Engine.h"
#include "progress/CompetitionStoredData.h"
#include "progress/DataManager.h"
#include "progress/PlayerData.h"
#include "support/CrashingFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::DataManager;
using testing::HasSubstr;

const std::string OldRecord = R"({"MapLevel":6,"LevelDistance":100.0,"TrailLevel":4,"SelectedTrail":3,)"
                              R"("CharacterLevel":6,"SelectedCharacter":5,"Money":5000})";
const std::string OldWins = "{\n  \"3\": 2,\n  \"5\": 1\n}";
const std::string Settings = R"({"ShowClickGuide":1,"Sound":0,"Music":0})";
const std::string MarkerText =
    "A progress reset is under way: the next start makes Saves/Player.json and CompetitionData.json a new "
    "player's.\n";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// What a start finds, in the same words for the old and the fresh progress.
const std::string Old = "record 6 100 4 3 6 5 5000; wins 2 on 3, 1 on 5; settings " + Settings;
const std::string Fresh = "record 1 0 1 1 1 1 0; wins none; settings " + Settings;
// A player who never won a race has no wins file.
const std::string OldWithoutWins = "record 6 100 4 3 6 5 5000; wins none; settings " + Settings;
// What PlayOnAndSave made of a fresh start: a level further, some money and a race won.
const std::string Saved = "record 2 0 1 1 1 1 70; wins 1 on 2; settings " + Settings;

// Each case plays in a data folder of its own below one temporary folder; a start is a new engine, so a
// new DataManager, which starts through its Init.
class ResetProgressTest : public testing::Test {
protected:
    ~ResetProgressTest() override {
        m_Engine.reset();
        Platform::DataFolder::SetOverride({});
    }

    // A player well into the game: a record, race wins, and settings that a reset leaves alone.
    std::filesystem::path OldProgress(const std::string& name, bool wins = true) const {
        m_Dir.Write(name + "/Saves/Player.json", OldRecord);
        if (wins)
            m_Dir.Write(name + "/CompetitionData.json", OldWins);
        m_Dir.Write(name + "/Settings.json", Settings);
        return m_Dir.Path() / name;
    }

    // A new run of the game in the folder, before its start.
    void NewRun(const std::filesystem::path& folder) {
        m_Engine.reset();
        Platform::DataFolder::SetOverride(folder);
        m_Engine = std::make_unique<Platform::Engine>();
    }
    void Start(const std::filesystem::path& folder) {
        NewRun(folder);
        DataManager::Instance().Init();
    }

    // The progress the game holds, in the words of Old and Fresh.
    static std::string Held(const std::filesystem::path& folder) {
        const std::unique_ptr<MyGame::PlayerData> record = DataManager::Instance().LoadPlayerData();
        std::string text =
            fmt::format("record {} {} {} {} {} {} {}; wins", record->MapLevel(), record->LevelDistance(),
                        record->TrailLevel(), record->SeletedTrailId(), record->CharacterLevel(),
                        record->SeletedCharacter(), record->Money());
        const MyGame::CompetitionStoredData& wins = DataManager::Instance().GetCompetitionStoredData();
        std::string separator = " ";
        for (const auto& [level, count] : wins.data) {
            text += fmt::format("{}{} on {}", separator, count, level);
            separator = ", ";
        }
        if (wins.data.empty())
            text += " none";
        return text + "; settings " + ReadFile(folder / "Settings.json");
    }

    // Plays on from a fresh start to Saved (the race won, its wins not saved yet) and goes through a
    // save point of the record; true when the save point says it stored the progress.
    static bool PlayOnAndSave() {
        DataManager& data = DataManager::Instance();
        MyGame::PlayerData record = *data.LoadPlayerData();
        record.SetMapLevel(2);
        record.SetMoney(70);
        MyGame::CompetitionStoredData& wins = data.GetCompetitionStoredData();
        if (wins.GetWinTimes(2) == 0)
            wins.SetWin(2);
        return data.Save(record) && !data.SaveFailing();
    }

    // What a start in the folder finds. Whatever the start finished, it leaves only the game's files.
    std::string Found(const std::filesystem::path& folder) {
        Start(folder);
        const std::string held = Held(folder);
        for (const std::string& name : Names(folder))
            EXPECT_THAT(name, testing::AnyOf("CompetitionData.json", "Saves", "Settings.json")) << folder;
        EXPECT_EQ(Names(folder / "Saves"), std::vector<std::string>{"Player.json"});
        return held;
    }

    // Runs `action` in the started game with the layer counting its changes to the disk.
    static int ChangesOf(const std::function<void()>& action) {
        Testing::CrashingFileSystem counting;
        const auto layer = Platform::FileSystem::Replace(counting);
        action();
        return counting.Changes();
    }

    // Runs `action` in the started game and returns the copy of `folder` as a kill just before its
    // change `change` + 1 leaves it (after all of them when it makes no more).
    std::filesystem::path KilledAfter(int change, const std::filesystem::path& folder,
                                      const std::function<void()>& action) {
        const std::filesystem::path copy = folder.string() + fmt::format(".killed{}", change);
        {
            Testing::CrashingFileSystem crashing;
            crashing.CrashBefore(change + 1, folder, copy);
            const auto layer = Platform::FileSystem::Replace(crashing);
            action();
        }
        if (!std::filesystem::exists(copy))
            Copy(folder, copy);
        return copy;
    }

    Testing::TempDir m_Dir;
    // The many starts go through a layer that makes no syncs, as a kill needs none.
    Testing::CrashingFileSystem m_Unsynced;
    const Platform::FileSystem::Replacement m_Layer{m_Unsynced};
    std::unique_ptr<Platform::Engine> m_Engine;
    // Keeps the lines of the many starts out of the test output.
    Testing::LogCapture m_Log;
};

const auto Reset = [] { ASSERT_TRUE(DataManager::Instance().ResetProgress()); };
const auto Init = [] { DataManager::Instance().Init(); };

} // namespace

// A kill at any point of a reset leaves the old record and wins or, once the next start is through, the
// fresh ones, never one of each; a kill while that start finishes a reset leaves the same to the start
// after it.
TEST_F(ResetProgressTest, AKillAtAnyChangeOfAResetOrOfTheNextStartLeavesTheOldOrTheFreshProgressWhole) {
    Start(OldProgress("counted"));
    const int changes = ChangesOf(Reset);
    ASSERT_GT(changes, 0);
    for (int change = 0; change <= changes; ++change) {
        const std::filesystem::path folder = OldProgress(fmt::format("reset{}", change));
        Start(folder);
        ASSERT_EQ(Held(folder), Old);
        const std::filesystem::path killed = KilledAfter(change, folder, Reset);
        ASSERT_EQ(Held(folder), Fresh) << "the game plays on with the fresh progress";

        const std::filesystem::path started = killed.string() + ".started";
        Copy(killed, started);
        NewRun(started);
        const int startChanges = ChangesOf(Init);
        const std::string found = Held(started);
        EXPECT_THAT(found, testing::AnyOf(Old, Fresh)) << "killed after change " << change;
        if (change == 0) {
            EXPECT_EQ(found, Old) << "a kill before any change";
        }
        EXPECT_EQ(Found(started), found) << "killed after change " << change << ", the start after";

        // A start that finishes a reset is killed in turn at each of its changes.
        const bool finishes = std::filesystem::exists(killed / "Saves/Player.reset");
        for (int startChange = 0; finishes && startChange < startChanges; ++startChange) {
            const std::filesystem::path start = killed.string() + fmt::format(".start{}", startChange);
            Copy(killed, start);
            NewRun(start);
            EXPECT_EQ(Found(KilledAfter(startChange, start, Init)), found)
                << "killed after change " << change << " of the reset and " << startChange << " of the start";
        }
    }
}

// A disk that fails at any change of a reset: the player is told, the game plays on with the old progress,
// the files are put back as they were and a start later finds them so; the reset can be tried again. A
// kill while they are put back leaves one whole progress too. Also for a player without a wins file.
TEST_F(ResetProgressTest, AFailureAtAnyChangeOfAResetIsReportedAndLeavesTheOldProgress) {
    for (const bool wins : {true, false}) {
        const std::string old = wins ? Old : OldWithoutWins;
        const std::string name = wins ? "reset" : "firstreset";
        Start(OldProgress(name + "counted", wins));
        const int changes = ChangesOf(Reset);
        ASSERT_GT(changes, 0);
        for (int change = 1; change <= changes; ++change) {
            const std::string at = fmt::format("{} failed at change {}", name, change);
            const std::filesystem::path folder = OldProgress(fmt::format("{}{}", name, change), wins);
            Start(folder);
            const std::vector<std::string> names = Names(folder / "Saves");
            const std::string record = ReadFile(folder / "Saves/Player.json");
            int failingChanges = 0;
            {
                Testing::LogCapture log;
                Testing::CrashingFileSystem failing;
                failing.FailChange(change);
                const auto layer = Platform::FileSystem::Replace(failing);
                EXPECT_FALSE(DataManager::Instance().ResetProgress()) << at;
                EXPECT_TRUE(log.Contains("Progress not saved")) << at;
                EXPECT_FALSE(log.Contains("not put back")) << at;
                failingChanges = failing.Changes();
            }
            EXPECT_THAT(DataManager::Instance().NotSaved(), HasSubstr("the progress (")) << at;
            EXPECT_EQ(Held(folder), old) << at;
            EXPECT_EQ(ReadFile(folder / "Saves/Player.json"), record) << at;
            const std::filesystem::path winsFile = folder / "CompetitionData.json";
            EXPECT_EQ(std::filesystem::exists(winsFile) ? ReadFile(winsFile) : "no file",
                      wins ? OldWins : "no file")
                << at;
            EXPECT_EQ(Names(folder / "Saves"), names) << at;

            const std::filesystem::path failed = folder.string() + ".failed";
            Copy(folder, failed);
            EXPECT_TRUE(DataManager::Instance().ResetProgress()) << "tried again after " << at;
            EXPECT_EQ(DataManager::Instance().NotSaved(), "");
            EXPECT_EQ(Found(folder), Fresh) << "tried again after " << at;
            EXPECT_EQ(Found(failed), old) << at;

            // A kill while the files are put back leaves the old or the fresh progress whole as well.
            for (int kill = change; kill < failingChanges; ++kill) {
                const std::filesystem::path undone =
                    OldProgress(fmt::format("{}{}.undo{}", name, change, kill), wins);
                const std::filesystem::path killed = undone.string() + ".killed";
                Start(undone);
                {
                    Testing::CrashingFileSystem failing;
                    failing.FailChange(change);
                    failing.CrashBefore(kill + 1, undone, killed);
                    const auto layer = Platform::FileSystem::Replace(failing);
                    EXPECT_FALSE(DataManager::Instance().ResetProgress());
                }
                EXPECT_THAT(Found(killed), testing::AnyOf(old, Fresh))
                    << at << ", killed after change " << kill;
            }

            // Putting back fails as well. The player hears "kept" only where a start finds the old
            // progress; anywhere else the reset holds in the game, a start finds the fresh progress, and
            // the next save point that gets through stores what was played since.
            for (int second = change + 1; second <= failingChanges; ++second) {
                const std::string both = fmt::format("{} and at change {}", at, second);
                const std::filesystem::path twice =
                    OldProgress(fmt::format("{}{}.also{}", name, change, second), wins);
                Start(twice);
                bool reset = false;
                {
                    Testing::CrashingFileSystem failing;
                    failing.FailChange(change);
                    failing.FailChange(second);
                    const auto layer = Platform::FileSystem::Replace(failing);
                    reset = DataManager::Instance().ResetProgress();
                }
                const std::filesystem::path restarted = twice.string() + ".restarted";
                Copy(twice, restarted);
                if (reset) {
                    EXPECT_EQ(Held(twice), Fresh) << both;
                    EXPECT_THAT(DataManager::Instance().NotSaved(), HasSubstr("the progress reset ("))
                        << both;
                    EXPECT_TRUE(PlayOnAndSave()) << both;
                    EXPECT_EQ(DataManager::Instance().NotSaved(), "") << both;
                    EXPECT_EQ(Found(twice), Saved) << both;
                } else {
                    EXPECT_EQ(Held(twice), old) << both;
                }
                EXPECT_EQ(Found(restarted), reset ? Fresh : old) << both;
            }
        }
    }
}

// A disk that fills up after the marker: the record can be neither replaced nor put back. The marker
// decides the reset, so the game goes on as a new player's and says that the reset is not stored; each
// save point on the full disk says so again, and the first one that gets through stores the reset with
// the progress made since. A kill at any change of that save point leaves the fresh or the saved progress.
TEST_F(ResetProgressTest, WhenNothingCanBePutBackTheResetHoldsInTheGameAndTheNextSavePointStoresIt) {
    const auto resetOnAFullDisk = [this](const std::filesystem::path& folder) {
        Start(folder);
        Testing::FaultyFileSystem full;
        full.SetDiskSpace(MarkerText.size());
        const auto layer = Platform::FileSystem::Replace(full);
        EXPECT_TRUE(DataManager::Instance().ResetProgress()) << "a start finishes it from its marker";
        EXPECT_FALSE(PlayOnAndSave());
    };
    const std::filesystem::path folder = OldProgress("full");
    resetOnAFullDisk(folder);
    EXPECT_TRUE(m_Log.Contains("Progress not put back"));
    EXPECT_EQ(Held(folder), Saved) << "the game plays on from the fresh progress";
    EXPECT_TRUE(DataManager::Instance().SaveFailing());
    const std::string notSaved = DataManager::Instance().NotSaved();
    EXPECT_THAT(notSaved, HasSubstr("the progress reset ("));
    EXPECT_THAT(notSaved, HasSubstr("No space left on device"));
    EXPECT_THAT(notSaved, HasSubstr("a new start begins as a new player's"));
    EXPECT_EQ(ReadFile(folder / "Saves/Player.reset"), MarkerText);
    const std::filesystem::path stopped = folder.string() + ".stopped";
    Copy(folder, stopped);

    EXPECT_TRUE(PlayOnAndSave()) << "the disk takes writes again";
    EXPECT_EQ(DataManager::Instance().NotSaved(), "");
    EXPECT_EQ(Found(folder), Saved);
    EXPECT_EQ(Found(stopped), Fresh) << "a start before that save point, as the player was told";

    resetOnAFullDisk(OldProgress("fullcounted"));
    const int changes = ChangesOf([] { EXPECT_TRUE(PlayOnAndSave()); });
    ASSERT_GT(changes, 0);
    for (int change = 0; change <= changes; ++change) {
        const std::filesystem::path full = OldProgress(fmt::format("full{}", change));
        resetOnAFullDisk(full);
        EXPECT_THAT(Found(KilledAfter(change, full, PlayOnAndSave)), testing::AnyOf(Fresh, Saved))
            << "killed after change " << change << " of the save point";
    }
}

// A reset marker that a start cannot act on stops the start with the marker named, and every file stays
// as it was.
TEST_F(ResetProgressTest, AResetMarkerThatCannotBeActedOnStopsTheStartNamingIt) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& folder, Testing::FaultyFileSystem&)> make;
        const char* problem;
    } cases[] = {
        {"a folder",
         [](const std::filesystem::path& folder, Testing::FaultyFileSystem&) {
             std::filesystem::create_directories(folder / "Saves/Player.reset");
         },
         "it is not a regular file"},
        {"foreign text",
         [](const std::filesystem::path& folder, Testing::FaultyFileSystem&) {
             WriteFile(folder / "Saves/Player.reset", "reset please\n");
         },
         "does not hold what the game writes there"},
        {"a damaged record",
         [](const std::filesystem::path& folder, Testing::FaultyFileSystem&) {
             WriteFile(folder / "Saves/Player.reset", MarkerText);
             WriteFile(folder / "Saves/Player.json", R"({"MapLevel":)");
         },
         "Player.json"},
        {"a read-only folder",
         [](const std::filesystem::path& folder, Testing::FaultyFileSystem& files) {
             WriteFile(folder / "Saves/Player.reset", MarkerText);
             files.SetReadOnlyFolder(folder / "Saves");
         },
         "Read-only file system"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = OldProgress(c.name);
        Testing::FaultyFileSystem files;
        c.make(folder, files);
        const std::string record = ReadFile(folder / "Saves/Player.json");
        const auto layer = Platform::FileSystem::Replace(files);
        const std::string message = Testing::ThrownMessage([&] { Start(folder); });
        EXPECT_THAT(message, HasSubstr((folder / "Saves/Player.reset").string())) << c.name;
        EXPECT_THAT(message, HasSubstr(c.problem)) << c.name;
        EXPECT_EQ(ReadFile(folder / "Saves/Player.json"), record) << c.name;
        EXPECT_EQ(ReadFile(folder / "CompetitionData.json"), OldWins) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / "Saves/Player.reset")) << c.name;
    }
}

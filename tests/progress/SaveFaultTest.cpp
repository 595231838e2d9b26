#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Debug.h"
#include "platform/io/DataFolder.h"
#include "platform/world/Engine.h"
#include "progress/CompetitionStoredData.h"
#include "progress/DataManager.h"
#include "progress/PlayerData.h"
#include "support/FaultyFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using MyGame::DataManager;
using Step = Testing::FaultyFileSystem::Step;
using testing::HasSubstr;

namespace {

// One way for a save to break; `apply` gets the folder of the file being saved.
struct Fault {
    const char* name;
    std::function<void(Testing::FaultyFileSystem&, const std::filesystem::path& folder)> apply;
    const char* reported;  // a part of the one error line
    bool replaced = false; // the failing step comes after the rename: the new file is in place
    bool namesFile = true; // the line names the file, else only its folder
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

Fault FailAt(const char* name, Step step, int occurrence, int error, const char* reported,
             bool replaced = false, bool namesFile = true) {
    return {name,
            [=](Testing::FaultyFileSystem& files, const std::filesystem::path&) {
                files.FailStep(step, occurrence, error);
            },
            reported, replaced, namesFile};
}

// The steps every atomic write takes, each failing in turn, and the folder states that stop it.
std::vector<Fault> WriteFaults() {
    return {
        FailAt("OpenTemporary", Step::OpenTemp, 1, EMFILE, "Too many open files"),
        FailAt("FirstWrite", Step::Write, 1, EIO, "Input/output error"),
        {"ShortWriteThenFullDisk",
         [](Testing::FaultyFileSystem& files, const std::filesystem::path&) { files.SetDiskSpace(9); },
         "No space left on device"},
        {"FullDisk",
         [](Testing::FaultyFileSystem& files, const std::filesystem::path&) { files.SetDiskSpace(0); },
         "No space left on device"},
        FailAt("Sync", Step::Sync, 1, EIO, "Input/output error"),
        FailAt("Close", Step::Close, 1, EDQUOT, "Disk quota exceeded"),
        FailAt("Rename", Step::Rename, 1, EXDEV, "Invalid cross-device link"),
        FailAt("FolderSyncAfterRename", Step::SyncFolder, 1, EIO, "Input/output error", true),
        {"ReadOnlyFolder",
         [](Testing::FaultyFileSystem& files, const std::filesystem::path& folder) {
             files.SetReadOnlyFolder(folder);
         },
         "Read-only file system"},
        {"MissingFolder",
         [](Testing::FaultyFileSystem& files, const std::filesystem::path& folder) {
             files.SetMissingFolder(folder);
         },
         "Permission denied", false, false},
    };
}

// The player's save adds the steps of reading the old file into the writer and making its folder.
std::vector<Fault> PlayerFaults() {
    std::vector<Fault> faults = WriteFaults();
    faults.push_back(FailAt("ReadOldFile", Step::Read, 1, EIO, "Input/output error"));
    faults.push_back(FailAt("ExistsTest", Step::Exists, 1, EACCES, "Permission denied"));
    faults.push_back(
        FailAt("MakeSavesFolder", Step::CreateFolders, 2, ENOSPC, "No space left on device", false, false));
    return faults;
}

// Reading a setting needs the data folder, so for the settings the folder goes missing between the read
// and the write.
std::vector<Fault> SettingsFaults() {
    std::vector<Fault> faults = WriteFaults();
    faults.back() = FailAt("FolderGoneBeforeWrite", Step::CreateFolders, 2, ENOENT,
                           "No such file or directory", false, false);
    return faults;
}

std::string FaultName(const testing::TestParamInfo<Fault>& info) {
    return info.param.name;
}

// A data folder where the game has started and saved once, an engine, and the log.
class SaveFault : public testing::TestWithParam<Fault> {
protected:
    SaveFault() {
        Platform::DataFolder::SetOverride(m_Dir.Path());
        DataManager::Instance().Init();
        EXPECT_TRUE(DataManager::Instance().Save(Record(3, 1234567890123)));
    }
    ~SaveFault() override { Platform::DataFolder::SetOverride({}); }

    static MyGame::PlayerData Record(std::int32_t mapLevel, std::int64_t money) {
        MyGame::PlayerData data;
        data.SetMapLevel(mapLevel);
        data.SetLevelDistance(12.5f);
        data.SetMoney(money);
        return data;
    }

    // Runs the save with the fault in place and checks the common outcome: one clear error line, no
    // warning, no temporary file left, and the file either as it was or, after the rename, all new.
    void ExpectFailureKeeps(const std::filesystem::path& relative, const std::string& newText,
                            const std::function<void()>& save, const char* reportedBy) {
        const std::string before = m_Dir.Read(relative);
        const std::filesystem::path folder = (m_Dir.Path() / relative).parent_path();
        const std::vector<std::string> namesBefore = m_Dir.Names(relative.parent_path());
        {
            Testing::FaultyFileSystem files;
            GetParam().apply(files, folder);
            const auto layer = Platform::FileSystem::Replace(files);
            m_Log.Clear();
            save();
        }
        EXPECT_EQ(m_Dir.Read(relative), GetParam().replaced ? newText : before);
        EXPECT_EQ(m_Dir.Names(relative.parent_path()), namesBefore) << "a temporary file was left";
        ASSERT_EQ(m_Log.Count(Platform::Debug::Level::Error), 1);
        EXPECT_EQ(m_Log.Count(Platform::Debug::Level::Warning), 0);
        const std::string& line = m_Log.Lines().back().text;
        EXPECT_THAT(line, HasSubstr(reportedBy));
        EXPECT_THAT(line, HasSubstr(GetParam().reported));
        EXPECT_THAT(line,
                    HasSubstr(GetParam().namesFile ? (m_Dir.Path() / relative).string() : folder.string()));
        m_Log.Clear();
    }

    Testing::TempDir m_Dir;
    Platform::Engine m_Engine;
    Testing::LogCapture m_Log;
};

class PlayerSaveFault : public SaveFault {};
class CompetitionSaveFault : public SaveFault {};
class SettingsSaveFault : public SaveFault {};

} // namespace

TEST_P(PlayerSaveFault, OldFileStaysReadableAndTheNextSaveWritesItWhole) {
    const std::filesystem::path file = std::filesystem::path("Saves") / "Player.json";
    const std::string before = m_Dir.Read(file);
    // What the failing save would have written, taken from a clean save in another folder.
    std::string newText;
    {
        const Testing::TempDir other;
        Platform::DataFolder::SetOverride(other.Path());
        ASSERT_TRUE(DataManager::Instance().Save(Record(4, 99)));
        newText = other.Read(file);
        Platform::DataFolder::SetOverride(m_Dir.Path());
    }
    ExpectFailureKeeps(
        file, newText, [&] { EXPECT_FALSE(DataManager::Instance().Save(Record(4, 99))); },
        "Progress not saved");

    // The record that failed to reach the file is the one the game plays on with.
    const std::unique_ptr<MyGame::PlayerData> kept = DataManager::Instance().LoadPlayerData();
    EXPECT_EQ(kept->MapLevel(), 4);
    EXPECT_EQ(kept->Money(), 99);

    ASSERT_TRUE(DataManager::Instance().Save(Record(5, 7)));
    EXPECT_EQ(m_Dir.Read(file), R"({"MapLevel":5,"LevelDistance":12.5,"TrailLevel":1,"SelectedTrail":1,)"
                                R"("CharacterLevel":1,"SelectedCharacter":1,"Money":7})");
    EXPECT_EQ(m_Log.Lines().size(), 0u);
    EXPECT_NE(before, m_Dir.Read(file));
}

TEST_P(CompetitionSaveFault, OldWinsStayReadableAndTheNextSaveWritesThemWhole) {
    auto wins = std::make_unique<MyGame::CompetitionStoredData>();
    wins->SetWin(4);
    wins->SetWin(4);
    DataManager::Instance().SaveCompetitionStoredData(std::move(wins));
    ASSERT_EQ(m_Dir.Read("CompetitionData.json"), R"({"4":2})");

    DataManager::Instance().GetCompetitionStoredData().SetWin(9);
    ExpectFailureKeeps(
        "CompetitionData.json", R"({"4":2,"9":1})",
        [] { DataManager::Instance().SaveCompetitionStoredData(); }, "Competition wins not saved");

    // An empty record makes the next request read the file again: it is still whole.
    DataManager::Instance().SaveCompetitionStoredData(nullptr);
    const MyGame::CompetitionStoredData& read = DataManager::Instance().GetCompetitionStoredData();
    EXPECT_EQ(read.GetWinTimes(4), 2);
    EXPECT_EQ(read.GetWinTimes(9), GetParam().replaced ? 1 : 0);

    auto next = std::make_unique<MyGame::CompetitionStoredData>();
    next->SetWin(4);
    next->SetWin(11);
    DataManager::Instance().SaveCompetitionStoredData(std::move(next));
    EXPECT_EQ(m_Dir.Read("CompetitionData.json"), R"({"4":1,"11":1})");
    EXPECT_EQ(m_Log.Lines().size(), 0u);
}

TEST_P(SettingsSaveFault, OldSettingsStayReadableAndTheNextSetWritesThemWhole) {
    m_Dir.Write("Settings.json", R"({"Volume":3})");
    ExpectFailureKeeps(
        "Settings.json", R"({"Volume":3,"ShowClickGuide":1})",
        [] { EXPECT_TRUE(DataManager::Instance().ShowClickGuide()); }, "Click guide flag not stored");

    // Unless the flag reached the file, the guide shows again and the flag is stored then.
    EXPECT_EQ(DataManager::Instance().ShowClickGuide(), !GetParam().replaced);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"Volume":3,"ShowClickGuide":1})");
    EXPECT_FALSE(DataManager::Instance().ShowClickGuide());
    EXPECT_EQ(m_Log.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlayerSaveFault, testing::ValuesIn(PlayerFaults()), FaultName);
INSTANTIATE_TEST_SUITE_P(Faults, CompetitionSaveFault, testing::ValuesIn(WriteFaults()), FaultName);
INSTANTIATE_TEST_SUITE_P(Faults, SettingsSaveFault, testing::ValuesIn(SettingsFaults()), FaultName);

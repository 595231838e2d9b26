// The progress record's gateway, in sections (each opens with a "// ---" line):
//   helpers                      the reset's backup and undo, the record written to and read from the store
//   the record                   Init, loading, saving, the click guide, the sound switches
//   reset                        the reset's steps, its marker, an interrupted reset finished, a fresh record
//   race wins                    the competition record and its save
//   saves on their way           outcomes taken in, waiting for the writer, what is not saved
//   the race button's countdown  starting, resetting and reading it
//   files and repair             what was not saved, the files' paths, a record made usable

#include "progress/DataManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/io/BackgroundWriter.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/io/SaveStore.h"
#include "platform/io/Settings.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Time.h"
#include "progress/AwayIncome.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"
#include "progress/GameSettings.h"

namespace MyGame {

using Key = Constant::SaveKey;

// --- helpers

namespace {

// The reset marker's whole text; anything else in its place was not written by the game.
constexpr std::string_view ResetMarkerText = "A progress reset is under way: the next start makes "
                                             "Saves/Player.json and CompetitionData.json a new player's.\n";

// The steps of a reset that change the disk, in their order.
enum class ResetStep { Mark, Progress, Wins, Unmark };

// What a reset replaces, as it was before, and its marker.
struct ResetBackup {
    std::filesystem::path progressFile;
    std::filesystem::path winsFile;
    std::filesystem::path marker;
    std::string progress;
    std::string wins;
    bool hadWins = false;
};

// Puts back what the steps up to the failed one may have replaced. The marker stays (and comes back where
// its removal was the failed step) until both files are back, so a crash meanwhile still leaves the next
// start a whole reset; removing it is the caller's last step.
void PutBack(Platform::FileSystem& files, const ResetBackup& backup, ResetStep failed) {
    if (failed == ResetStep::Unmark && !files.Exists(backup.marker))
        files.WriteAtomic(backup.marker, ResetMarkerText);
    if (failed != ResetStep::Mark)
        files.WriteAtomic(backup.progressFile, backup.progress);
    if (failed == ResetStep::Wins || failed == ResetStep::Unmark) {
        if (backup.hadWins)
            files.WriteAtomic(backup.winsFile, backup.wins);
        else if (files.Exists(backup.winsFile))
            files.Remove(backup.winsFile);
    }
}

// Whether the marker may be on the disk; a marker that cannot be looked for may be.
bool MarkerMayBeThere(Platform::FileSystem& files, const std::filesystem::path& marker) {
    try {
        return files.Exists(marker);
    } catch (const Platform::Error&) {
        return true;
    }
}

// Puts the files back after the failed step and removes the marker; true when a start finds the old
// progress again.
bool Undo(Platform::FileSystem& files, const ResetBackup& backup, ResetStep failed) {
    bool filesBack = false;
    try {
        PutBack(files, backup, failed);
        filesBack = true;
        if (files.Exists(backup.marker))
            files.Remove(backup.marker);
        return true;
    } catch (const Platform::Error& error) {
        // With the files back, a marker that went although the folder could not be synced leaves the
        // start as it was: the old progress.
        if (filesBack && !MarkerMayBeThere(files, backup.marker)) {
            Platform::Debug::LogErrorf("Reset undone, but its marker's removal may not last: {}",
                                       error.what());
            return true;
        }
        Platform::Debug::LogErrorf("Progress not put back: {}", error.what());
        return false;
    }
}

// The seven keys of a record, as a save writes them.
void WriteRecord(Platform::SaveStore& store, const PlayerData& record) {
    store.Write(Key::MapLevel, record.MapLevel());
    store.Write(Key::LevelDistance, record.LevelDistance());
    store.Write(Key::TrailLevel, record.TrailLevel());
    store.Write(Key::SelectedTrail, record.SeletedTrailId());
    store.Write(Key::CharacterLevel, record.CharacterLevel());
    store.Write(Key::SelectedCharacter, record.SeletedCharacter());
    store.Write(Key::Money, record.Money());
}

// The seven keys of a record, each read as its type.
PlayerData ReadRecord(const Platform::SaveStore& store) {
    PlayerData record;
    record.SetMapLevel(store.Read<std::int32_t>(Key::MapLevel));
    record.SetLevelDistance(store.Read<float>(Key::LevelDistance));
    record.SetTrailLevel(store.Read<std::int32_t>(Key::TrailLevel));
    record.SetSeletedTrailId(store.Read<std::int32_t>(Key::SelectedTrail));
    record.SetCharacterLevel(store.Read<std::int32_t>(Key::CharacterLevel));
    record.SetSeletedCharacter(store.Read<std::int32_t>(Key::SelectedCharacter));
    record.SetMoney(store.Read<std::int64_t>(Key::Money));
    return record;
}

} // namespace

// --- the record

void DataManager::Init() {
    // Room for the outcomes of the writes that finish between two frames, so that hearing them allocates
    // nothing.
    m_Outcomes.reserve(8);
    m_Record.reset();
    m_ResetNotStored.clear();
    // What a crash between making a temporary file and renaming it left behind.
    Platform::FileSystem& files = Platform::FileSystem::Current();
    for (const std::filesystem::path& file :
         {Platform::SaveStore::PathOf(FileName), Platform::Settings::FilePath(), CompetitionFilePath(),
          ResetMarkerPath(), Platform::SaveStore::PathOf(ClockFileName)})
        files.RemoveStaleTemporaries(file);
    FinishInterruptedReset();
    Platform::SaveStore writer = Platform::SaveStore::OpenWriter(FileName);
    m_ProgressFile = writer.File();
    // A present value that cannot be read as its type stops start-up here, before anything is written,
    // so a damaged file stays exactly as it was.
    bool missing = !Platform::FileSystem::Current().Exists(writer.File());
    for (const std::string_view key : Key::All) {
        if (writer.HasKey(key)) {
            if (key == Key::LevelDistance)
                static_cast<void>(writer.Read<float>(key));
            else if (key == Key::Money)
                static_cast<void>(writer.Read<std::int64_t>(key));
            else
                static_cast<void>(writer.Read<std::int32_t>(key));
            continue;
        }
        missing = true;
        writer.Write(key, key == Key::LevelDistance || key == Key::Money ? std::int32_t{0} : std::int32_t{1});
    }
    try {
        writer.Commit();
        m_ProgressNotSaved.clear();
    } catch (const Platform::Error& error) {
        // Without the file or a key the record cannot load; a complete file loads as it is.
        if (missing)
            throw;
        Platform::Debug::LogErrorf("Progress not saved: {}", error.what());
        m_ProgressNotSaved = error.what();
        ++m_FailedSaves;
    }
    // The first entry into the main mode comes later and takes this record: what becomes of the file
    // meanwhile cannot stop the game.
    m_Record = ReadRecord(writer);
    m_CompetitionCountdownTime = Platform::Time::time() + CompetitionCountdown;
    ReadClock(missing);
}

void DataManager::ReadClock(bool newGame) {
    const std::int64_t now = GetGameObject().GetEngine().Wall().Now();
    m_SecondsAway = 0;
    m_SavedAt.reset();
    if (m_AwayAtStart) {
        m_SecondsAway = AwayIncome::CountedSeconds(0, std::max<std::int64_t>(*m_AwayAtStart, 0));
        return;
    }
    std::filesystem::path file;
    try {
        file = Platform::SaveStore::PathOf(ClockFileName);
        if (!Platform::FileSystem::Current().Exists(file)) {
            // A new game has been nowhere; a game saved before the clock was kept is told why it earns
            // nothing.
            if (!newGame)
                Platform::Debug::Logf("No time of a last save in '{}': nothing earned while away",
                                      file.string());
            return;
        }
        const Platform::SaveStore clock = Platform::SaveStore::OpenReader(ClockFileName);
        if (!clock.HasKey(ClockKey))
            throw Platform::Error(fmt::format("'{}' has no key '{}'", file.string(), ClockKey));
        m_SavedAt = clock.Read<std::int64_t>(ClockKey);
    } catch (const Platform::Error& error) {
        Platform::Debug::LogWarningf(
            "The time of the last save cannot be read ({}): nothing earned while away", error.what());
        return;
    }
    m_SecondsAway = AwayIncome::CountedSeconds(*m_SavedAt, now);
}

void DataManager::WriteClock() {
    const std::int64_t now = GetGameObject().GetEngine().Wall().Now();
    // Memory is the truth while the game runs: a return from the background counts from this save.
    m_SavedAt = now;
    try {
        Platform::SaveStore clock(Platform::SaveStore::PathOf(ClockFileName),
                                  Platform::SaveStore::Access::Write, "{}");
        clock.Write(ClockKey, now);
        m_ClockFile = clock.File();
        clock.Commit(Writes());
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Time of the save not stored: {}", error.what());
        m_ClockNotSaved = error.what();
    }
}

std::int64_t DataManager::TakeSecondsAway() {
    return std::exchange(m_SecondsAway, 0);
}

void DataManager::NoteReturn() {
    if (!m_SavedAt)
        return;
    m_SecondsAway = std::max(
        m_SecondsAway, AwayIncome::CountedSeconds(*m_SavedAt, GetGameObject().GetEngine().Wall().Now()));
}

void DataManager::NoteAwayCollected(std::int64_t money) {
    ++m_AwayCollections;
    m_AwayMoney = PlayerData::SaturatingAdd(m_AwayMoney, money);
}

std::unique_ptr<PlayerData> DataManager::LoadPlayerData() const {
    auto data = std::make_unique<PlayerData>();
    // One reader for every key. Before Init or a save of the run nothing is on its way to the file.
    *data = m_Record ? *m_Record : ReadRecord(Platform::SaveStore::OpenReader(FileName));
    if (DBManager::HasInstance())
        MakeUsable(*data, DBManager::Instance().TrailsCount(), DBManager::Instance().CharctersCount());
    return data;
}

bool DataManager::Save(const PlayerData& playerData) {
    m_Record = playerData;
    if (!m_ResetNotStored.empty())
        return StoreReset();
    // One writer and one commit: the text equals seven key-by-key writes, but no crash can leave half of
    // them behind.
    Platform::BackgroundWriter& writes = Writes();
    try {
        // The store starts from the file, or from the text of a save still on its way to it.
        std::string onItsWay;
        const bool pending = writes.PendingText(m_ProgressFile, onItsWay);
        Platform::SaveStore writer = Writer(pending ? &onItsWay : nullptr);
        WriteRecord(writer, playerData);
        writer.Commit(writes);
        m_ProgressFile = writer.File();
        WriteClock();
        CollectSaveOutcomes();
        return m_ProgressNotSaved.empty();
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Progress not saved: {}", error.what());
        m_ProgressNotSaved = error.what();
        ++m_FailedSaves;
        return false;
    }
}

// The first call that finds no stored flag writes it and returns true. If the write fails it still
// returns true, but m_ClickGuideStored stays false, so the next call looks at the settings and
// tries again.
bool DataManager::ShowClickGuide() {
    if (m_ClickGuideStored)
        return false;
    if (Platform::Settings::GetInt("ShowClickGuide", 0) == 1) {
        m_ClickGuideStored = true;
        return false;
    }
    try {
        Platform::Settings::SetInt("ShowClickGuide", 1);
        m_ClickGuideStored = true;
        m_ClickGuideNotSaved.clear();
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Click guide flag not stored: {}", error.what());
        m_ClickGuideNotSaved = error.what();
    }
    return true;
}

bool DataManager::SetSwitch(Platform::Audio& audio, std::string_view key, bool on) {
    if (!GameSettings::IsSwitch(key))
        throw Platform::Error(fmt::format("No switch named '{}'", key));
    try {
        GameSettings::Set(audio, key, on);
        m_SettingsNotSaved.clear();
        return true;
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Settings not saved: {}", error.what());
        m_SettingsNotSaved = error.what();
        ++m_FailedSaves;
        return false;
    }
}

// --- reset

bool DataManager::ResetProgress() {
    // The answer waits for the disk: the player is told whether the fresh start took. Saves still on
    // their way land first, so none of them can come after the reset.
    FinishSaves();
    Platform::FileSystem& files = Platform::FileSystem::Current();
    ResetBackup backup;
    // A marker there before this reset (a reset of this run that is not stored yet) has decided it.
    bool decided = !m_ResetNotStored.empty();
    ResetStep step = ResetStep::Mark;
    try {
        backup.progressFile = Platform::SaveStore::PathOf(FileName);
        backup.winsFile = CompetitionFilePath();
        backup.marker = ResetMarkerPath();
        decided = decided || files.Exists(backup.marker);
        backup.progress = files.ReadText(backup.progressFile);
        backup.hadWins = files.Exists(backup.winsFile);
        if (backup.hadWins)
            backup.wins = files.ReadText(backup.winsFile);
        Platform::SaveStore fresh(backup.progressFile, Platform::SaveStore::Access::Write, backup.progress);
        WriteRecord(fresh, FreshRecord());
        // From the moment the marker is on the disk, a start finishes the reset.
        files.WriteAtomic(backup.marker, ResetMarkerText);
        step = ResetStep::Progress;
        fresh.Commit();
        step = ResetStep::Wins;
        files.WriteAtomic(backup.winsFile, CompetitionStoredData().CompetitionText());
        step = ResetStep::Unmark;
        files.Remove(backup.marker);
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Progress not saved: {}", error.what());
        ++m_FailedSaves;
        if (!decided && (backup.marker.empty() || Undo(files, backup, step))) {
            m_ProgressNotSaved = error.what();
            return false;
        }
        // The next start finishes the reset from its marker, so it holds from now on in the game too, and
        // every save point tries to store it until one gets through.
        StartFresh();
        m_ResetNotStored = ResetNotStoredReason(error.what());
        return true;
    }
    StartFresh();
    m_ProgressFile = backup.progressFile;
    m_WinsFile = backup.winsFile;
    return true;
}

void DataManager::StartFresh() {
    m_Record = FreshRecord();
    m_CompetitionStoredData = std::make_unique<CompetitionStoredData>();
    m_ProgressNotSaved.clear();
    m_WinsNotSaved.clear();
    m_ResetNotStored.clear();
}

bool DataManager::StoreReset() {
    Platform::FileSystem& files = Platform::FileSystem::Current();
    try {
        // The marker first, where it went, so that no crash on the way leaves the fresh wins beside the
        // old record; removing it is what makes the progress since the reset the one a start finds.
        const std::filesystem::path marker = ResetMarkerPath();
        if (!files.Exists(marker))
            files.WriteAtomic(marker, ResetMarkerText);
        m_WinsFile = CompetitionFilePath();
        files.WriteAtomic(m_WinsFile, m_CompetitionStoredData ? m_CompetitionStoredData->CompetitionText()
                                                              : CompetitionStoredData().CompetitionText());
        Platform::SaveStore store = Platform::SaveStore::OpenWriter(FileName);
        WriteRecord(store, m_Record.value());
        store.Commit();
        m_ProgressFile = store.File();
        files.Remove(marker);
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Progress reset not stored: {}", error.what());
        m_ResetNotStored = ResetNotStoredReason(error.what());
        ++m_FailedSaves;
        return false;
    }
    m_ResetNotStored.clear();
    m_ProgressNotSaved.clear();
    m_WinsNotSaved.clear();
    return true;
}

std::string DataManager::ResetNotStoredReason(std::string_view error) {
    return fmt::format("{}; until a save gets through, a new start begins as a new player's, without what "
                       "was played since the reset",
                       error);
}

void DataManager::FinishInterruptedReset() {
    Platform::FileSystem& files = Platform::FileSystem::Current();
    const std::filesystem::path marker = ResetMarkerPath();
    if (!files.Exists(marker))
        return;
    // The marker was written whole before either file was touched: the reset was decided, and writing
    // the fresh files again changes nothing where the crash came after they were in place.
    try {
        if (files.ReadText(marker) != ResetMarkerText)
            throw Platform::Error(
                "it does not hold what the game writes there; remove it to keep the progress "
                "as it is");
        Platform::SaveStore fresh = Platform::SaveStore::OpenWriter(FileName);
        WriteRecord(fresh, FreshRecord());
        fresh.Commit();
        files.WriteAtomic(CompetitionFilePath(), CompetitionStoredData().CompetitionText());
        files.Remove(marker);
    } catch (const Platform::Error& error) {
        throw Platform::Error(fmt::format("Cannot finish the progress reset that '{}' stands for: {}",
                                          marker.string(), error.what()));
    }
    m_CompetitionStoredData.reset();
    Platform::Debug::Logf("Finished the progress reset that a crash cut short ('{}')", marker.string());
}

PlayerData DataManager::FreshRecord() {
    PlayerData record;
    record.SetMapLevel(1);
    record.SetLevelDistance(0.0f);
    record.SetTrailLevel(1);
    record.SetSeletedTrailId(1);
    record.SetCharacterLevel(1);
    record.SetSeletedCharacter(1);
    record.SetMoney(0);
    return record;
}

// --- race wins

CompetitionStoredData& DataManager::GetCompetitionStoredData() {
    if (m_CompetitionStoredData)
        return *m_CompetitionStoredData;
    auto data = std::make_unique<CompetitionStoredData>();
    const std::filesystem::path file = CompetitionFilePath();
    Platform::FileSystem& files = Platform::FileSystem::Current();
    if (files.Exists(file))
        *data = CompetitionStoredData::ParseCompetitionText(files.ReadText(file), file.string());
    m_CompetitionStoredData = std::move(data);
    return *m_CompetitionStoredData;
}

// Takes over the record and destroys the one held before, so references from
// GetCompetitionStoredData must not be kept across this call.
void DataManager::SaveCompetitionStoredData(std::unique_ptr<CompetitionStoredData> data) {
    m_CompetitionStoredData = std::move(data);
    SaveCompetitionStoredData();
}

void DataManager::SaveCompetitionStoredData() {
    if (!m_CompetitionStoredData)
        return;
    if (!m_ResetNotStored.empty()) {
        StoreReset();
        return;
    }
    try {
        if (!m_WinsFileReady)
            m_WinsFile = CompetitionFilePath();
        m_WinsFileReady = false;
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Competition wins not saved: {}", error.what());
        m_WinsNotSaved = error.what();
        ++m_FailedSaves;
        return;
    }
    m_CompetitionStoredData->CompetitionText(m_WinsText);
    Writes().WriteReusing(Platform::FileSystem::Current(), m_WinsFile, m_WinsText);
    CollectSaveOutcomes();
}

void DataManager::PrepareWinsSave() {
    CompetitionStoredData& wins = GetCompetitionStoredData();
    wins.PrepareWin();
    m_WinsText.reserve(wins.TextLength() + CompetitionStoredData::WinTextRoom);
    try {
        m_WinsFile = CompetitionFilePath();
    } catch (const Platform::Error&) {
        m_WinsFileReady = false;
        return;
    }
    m_WinsFileReady = true;
    Writes().KeepSlot(m_WinsFile);
}

// --- saves on their way

void DataManager::CollectSaveOutcomes() {
    Platform::BackgroundWriter& writes = Writes();
    if (!writes.HasOutcomes())
        return;
    m_Outcomes.clear();
    writes.TakeOutcomes(m_Outcomes);
    for (const Platform::BackgroundWriter::Outcome& outcome : m_Outcomes) {
        if (outcome.file == m_ClockFile) {
            // Written after the progress: where that failed too, the player has heard of the failure.
            m_ClockNotSaved = outcome.error;
            if (!outcome.error.empty() && m_ProgressNotSaved.empty())
                Platform::Debug::LogErrorf("Time of the save not stored: {}", outcome.error);
            continue;
        }
        const bool wins = outcome.file == m_WinsFile;
        std::string& notSaved = wins ? m_WinsNotSaved : m_ProgressNotSaved;
        notSaved = outcome.error;
        if (outcome.error.empty())
            continue;
        Platform::Debug::LogErrorf("{} not saved: {}", wins ? "Competition wins" : "Progress", outcome.error);
        ++m_FailedSaves;
    }
}

void DataManager::FinishSaves() {
    // Collecting without this wait would miss the writes that are still running.
    Writes().WaitForAll();
    CollectSaveOutcomes();
}

Platform::SaveStore DataManager::Writer(const std::string* onItsWay) const {
    if (onItsWay)
        return Platform::SaveStore(m_ProgressFile, Platform::SaveStore::Access::Write, *onItsWay);
    return Platform::SaveStore::OpenWriter(FileName);
}

Platform::BackgroundWriter& DataManager::Writes() const {
    return GetGameObject().GetEngine().Writes();
}

// --- the race button's countdown

void DataManager::FireCompetitionCountdownTime() {
    m_CompetitionCountdownTime = Platform::Time::time();
}

void DataManager::ResetCompetitionCountdownTime() {
    m_CompetitionCountdownTime = Platform::Time::time() + CompetitionCountdown;
}

// The member holds a deadline, not a duration. Reset at time 10 it becomes 55, so at time 30 the
// result is 25 and at time 60 it is -5; callers must expect values below zero.
float DataManager::CompetitionRemainTime() const {
    return m_CompetitionCountdownTime - Platform::Time::time();
}

// --- files and repair

std::string DataManager::NotSaved() const {
    std::string parts;
    const auto add = [&](std::string_view part, const std::string& error) {
        if (error.empty())
            return;
        if (!parts.empty())
            parts += "; ";
        parts += fmt::format("{} ({})", part, error);
    };
    add("the progress reset", m_ResetNotStored);
    add("the progress", m_ProgressNotSaved);
    add("the race wins", m_WinsNotSaved);
    add("the click guide flag", m_ClickGuideNotSaved);
    add("the settings", m_SettingsNotSaved);
    add("the time of the save", m_ClockNotSaved);
    return parts;
}

std::filesystem::path DataManager::CompetitionFilePath() {
    return Platform::DataFolder::Path() / "CompetitionData.json";
}

std::filesystem::path DataManager::ResetMarkerPath() {
    return Platform::SaveStore::PathOf(FileName).replace_extension(".reset");
}

// The order matters: each level is brought into range before the selection that is measured
// against it. With 5 trails, a trail level of 9 and a selected trail of 7 become 5 and 5.
void DataManager::MakeUsable(PlayerData& data, int trailsCount, int charactersCount) {
    const auto warn = [](std::string_view key, auto value, auto used) {
        Platform::Debug::LogWarningf("Save key '{}' holds {}, which the game cannot use; playing with {}",
                                     key, value, used);
    };
    if (data.MapLevel() < 1) {
        warn(Key::MapLevel, data.MapLevel(), 1);
        data.SetMapLevel(1);
    }
    // NaN compares false with everything, so the test for a negative value would let it through
    // without isfinite.
    if (!std::isfinite(data.LevelDistance()) || data.LevelDistance() < 0.0f) {
        warn(Key::LevelDistance, data.LevelDistance(), 0);
        data.SetLevelDistance(0.0f);
    }
    if (data.Money() < 0) {
        warn(Key::Money, data.Money(), 0);
        data.SetMoney(0);
    }
    // An empty catalogue counts as one trail, which keeps the upper bound of std::clamp from
    // falling below its lower bound of 1.
    const int trails = std::max(trailsCount, 1);
    if (data.TrailLevel() < 1 || data.TrailLevel() > trails) {
        const int used = std::clamp(data.TrailLevel(), 1, trails);
        warn(Key::TrailLevel, data.TrailLevel(), used);
        data.SetTrailLevel(used);
    }
    // Only a trail that was bought can be worn, and only an unlocked character.
    if (data.SeletedTrailId() < 1 || data.SeletedTrailId() > data.TrailLevel()) {
        // The fallback is the highest trail bought, not trail 1.
        warn(Key::SelectedTrail, data.SeletedTrailId(), data.TrailLevel());
        data.SetSeletedTrailId(data.TrailLevel());
    }
    const int characters = std::max(charactersCount, 1);
    if (data.CharacterLevel() < 1 || data.CharacterLevel() > characters) {
        const int used = std::clamp(data.CharacterLevel(), 1, characters);
        warn(Key::CharacterLevel, data.CharacterLevel(), used);
        data.SetCharacterLevel(used);
    }
    // The same rule as for trails: the selection falls back to the highest unlocked character, so
    // CharacterLevel must be in range by now.
    if (data.SeletedCharacter() < 1 || data.SeletedCharacter() > data.CharacterLevel()) {
        warn(Key::SelectedCharacter, data.SeletedCharacter(), data.CharacterLevel());
        data.SetSeletedCharacter(data.CharacterLevel());
    }
}

} // namespace MyGame

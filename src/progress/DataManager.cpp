#include "progress/DataManager.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/io/BackgroundWriter.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/io/SaveStore.h"
#include "platform/io/Settings.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Time.h"
#include "progress/Constant.h"
#include "progress/DBManager.h"

namespace MyGame {

using Key = Constant::SaveKey;

void DataManager::Init() {
    // Room for the outcomes of the writes that finish between two frames, so that hearing them allocates
    // nothing.
    m_Outcomes.reserve(8);
    // What a crash between making a temporary file and renaming it left behind.
    Platform::FileSystem& files = Platform::FileSystem::Current();
    for (const std::filesystem::path& file :
         {Platform::SaveStore::PathOf(FileName), Platform::Settings::FilePath(), CompetitionFilePath()})
        files.RemoveStaleTemporaries(file);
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
    m_CompetitionCountdownTime = Platform::Time::time() + CompetitionCountdown;
}

std::unique_ptr<PlayerData> DataManager::LoadPlayerData() const {
    auto data = std::make_unique<PlayerData>();
    // One reader for every key. While a save is on its way to the file, its text stands for the file: the
    // game never waits on the disk.
    std::string onItsWay;
    const bool pending = Writes().PendingText(m_ProgressFile, onItsWay);
    const Platform::SaveStore reader =
        Store(Platform::SaveStore::Access::Read, pending ? &onItsWay : nullptr);
    data->SetMapLevel(reader.Read<std::int32_t>(Key::MapLevel));
    data->SetLevelDistance(reader.Read<float>(Key::LevelDistance));
    data->SetTrailLevel(reader.Read<std::int32_t>(Key::TrailLevel));
    data->SetSeletedTrailId(reader.Read<std::int32_t>(Key::SelectedTrail));
    data->SetCharacterLevel(reader.Read<std::int32_t>(Key::CharacterLevel));
    data->SetSeletedCharacter(reader.Read<std::int32_t>(Key::SelectedCharacter));
    data->SetMoney(reader.Read<std::int64_t>(Key::Money));
    if (DBManager::HasInstance())
        MakeUsable(*data, DBManager::Instance().TrailsCount(), DBManager::Instance().CharctersCount());
    return data;
}

bool DataManager::Save(const PlayerData& playerData) {
    // One writer and one commit: the text equals seven key-by-key writes, but no crash can leave half of
    // them behind.
    Platform::BackgroundWriter& writes = Writes();
    try {
        // The store starts from the file, or from the text of a save still on its way to it.
        std::string onItsWay;
        const bool pending = writes.PendingText(m_ProgressFile, onItsWay);
        Platform::SaveStore writer = Store(Platform::SaveStore::Access::Write, pending ? &onItsWay : nullptr);
        writer.Write(Key::MapLevel, playerData.MapLevel());
        writer.Write(Key::LevelDistance, playerData.LevelDistance());
        writer.Write(Key::TrailLevel, playerData.TrailLevel());
        writer.Write(Key::SelectedTrail, playerData.SeletedTrailId());
        writer.Write(Key::CharacterLevel, playerData.CharacterLevel());
        writer.Write(Key::SelectedCharacter, playerData.SeletedCharacter());
        writer.Write(Key::Money, playerData.Money());
        writer.Commit(writes);
        m_ProgressFile = writer.File();
        CollectSaveOutcomes();
        return m_ProgressNotSaved.empty();
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Progress not saved: {}", error.what());
        m_ProgressNotSaved = error.what();
        ++m_FailedSaves;
        return false;
    }
}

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

bool DataManager::ResetProgress() {
    // The answer waits for the disk: the player is told whether the fresh start took.
    if (!Save(FreshRecord()))
        return false;
    Writes().WaitFor(m_ProgressFile);
    CollectSaveOutcomes();
    if (!m_ProgressNotSaved.empty())
        return false;
    SaveCompetitionStoredData(std::make_unique<CompetitionStoredData>());
    return true;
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

void DataManager::SaveCompetitionStoredData(std::unique_ptr<CompetitionStoredData> data) {
    m_CompetitionStoredData = std::move(data);
    SaveCompetitionStoredData();
}

void DataManager::SaveCompetitionStoredData() {
    if (!m_CompetitionStoredData)
        return;
    try {
        m_WinsFile = CompetitionFilePath();
    } catch (const Platform::Error& error) {
        Platform::Debug::LogErrorf("Competition wins not saved: {}", error.what());
        m_WinsNotSaved = error.what();
        ++m_FailedSaves;
        return;
    }
    Writes().Write(Platform::FileSystem::Current(), m_WinsFile, m_CompetitionStoredData->CompetitionText());
    CollectSaveOutcomes();
}

void DataManager::CollectSaveOutcomes() {
    Platform::BackgroundWriter& writes = Writes();
    if (!writes.HasOutcomes())
        return;
    m_Outcomes.clear();
    writes.TakeOutcomes(m_Outcomes);
    for (const Platform::BackgroundWriter::Outcome& outcome : m_Outcomes) {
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
    Writes().WaitForAll();
    CollectSaveOutcomes();
}

Platform::SaveStore DataManager::Store(Platform::SaveStore::Access access,
                                       const std::string* onItsWay) const {
    if (onItsWay)
        return Platform::SaveStore(m_ProgressFile, access, *onItsWay);
    return access == Platform::SaveStore::Access::Read ? Platform::SaveStore::OpenReader(FileName)
                                                       : Platform::SaveStore::OpenWriter(FileName);
}

Platform::BackgroundWriter& DataManager::Writes() const {
    return GetGameObject().GetEngine().Writes();
}

void DataManager::FireCompetitionCountdownTime() {
    m_CompetitionCountdownTime = Platform::Time::time();
}

void DataManager::ResetCompetitionCountdownTime() {
    m_CompetitionCountdownTime = Platform::Time::time() + CompetitionCountdown;
}

float DataManager::CompetitionRemainTime() const {
    return m_CompetitionCountdownTime - Platform::Time::time();
}

std::string DataManager::NotSaved() const {
    std::string parts;
    const auto add = [&](std::string_view part, const std::string& error) {
        if (error.empty())
            return;
        if (!parts.empty())
            parts += "; ";
        parts += fmt::format("{} ({})", part, error);
    };
    add("the progress", m_ProgressNotSaved);
    add("the race wins", m_WinsNotSaved);
    add("the click guide flag", m_ClickGuideNotSaved);
    return parts;
}

std::filesystem::path DataManager::CompetitionFilePath() {
    return Platform::DataFolder::Path() / "CompetitionData.json";
}

void DataManager::MakeUsable(PlayerData& data, int trailsCount, int charactersCount) {
    const auto warn = [](std::string_view key, auto value, auto used) {
        Platform::Debug::LogWarningf("Save key '{}' holds {}, which the game cannot use; playing with {}",
                                     key, value, used);
    };
    if (data.MapLevel() < 1) {
        warn(Key::MapLevel, data.MapLevel(), 1);
        data.SetMapLevel(1);
    }
    if (!std::isfinite(data.LevelDistance()) || data.LevelDistance() < 0.0f) {
        warn(Key::LevelDistance, data.LevelDistance(), 0);
        data.SetLevelDistance(0.0f);
    }
    if (data.Money() < 0) {
        warn(Key::Money, data.Money(), 0);
        data.SetMoney(0);
    }
    const int trails = std::max(trailsCount, 1);
    if (data.TrailLevel() < 1 || data.TrailLevel() > trails) {
        const int used = std::clamp(data.TrailLevel(), 1, trails);
        warn(Key::TrailLevel, data.TrailLevel(), used);
        data.SetTrailLevel(used);
    }
    // Only a trail that was bought can be worn, and only an unlocked character.
    if (data.SeletedTrailId() < 1 || data.SeletedTrailId() > data.TrailLevel()) {
        warn(Key::SelectedTrail, data.SeletedTrailId(), data.TrailLevel());
        data.SetSeletedTrailId(data.TrailLevel());
    }
    const int characters = std::max(charactersCount, 1);
    if (data.CharacterLevel() < 1 || data.CharacterLevel() > characters) {
        const int used = std::clamp(data.CharacterLevel(), 1, characters);
        warn(Key::CharacterLevel, data.CharacterLevel(), used);
        data.SetCharacterLevel(used);
    }
    if (data.SeletedCharacter() < 1 || data.SeletedCharacter() > data.CharacterLevel()) {
        warn(Key::SelectedCharacter, data.SeletedCharacter(), data.CharacterLevel());
        data.SetSeletedCharacter(data.CharacterLevel());
    }
}

} // namespace MyGame

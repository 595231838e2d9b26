#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/BackgroundWriter.h"
#include "platform/io/SaveStore.h"
#include "progress/CompetitionStoredData.h"
#include "progress/PlayerData.h"
#include "services/Singleton.h"

namespace Platform {
class Audio;
}

namespace MyGame {

// The one gateway between the progress record and storage: the save store "Player", the competition
// wins file, the competition countdown, the click guide's one-time flag, the stored sound switches and
// the wall clock of the last save (the save store "Clock", beside the record, which the time away is
// measured from).
//
// Loading never repairs the file: a file that cannot be read stops the game with an error naming it,
// and nothing is saved over it. A save is written whole in one atomic replace; a save that fails is
// reported once and leaves the previous file as it was, and the next save point writes everything again.
// What the last attempt at each stored part left unsaved is kept, so the end of the program and the
// screen can tell the player.
//
// The progress and the wins go through the engine's writer: where it has a thread of its own (the
// program) a save point only hands over the text, and how the write went is known once the writer is
// done with it (CollectSaveOutcomes, FinishSaves).
class DataManager : public Singleton<DataManager> {
public:
    static constexpr std::string_view ClassName = "DataManager";
    static constexpr std::string_view FileName = "Player";
    static constexpr float CompetitionCountdown = 45.0f;
    static constexpr std::string_view ClockFileName = "Clock";
    static constexpr std::string_view ClockKey = "SavedAt";

    // Checks that every present key reads as its type, adds the missing ones and commits the file (also
    // a complete one, which is then in the game's compact form), and keeps the record for LoadPlayerData;
    // starts the competition countdown. A commit that fails where the file was complete counts as a
    // failed save and start-up goes on.
    // First of all it finishes a reset that a crash cut short (its marker is there): a marker that cannot
    // be read or acted on stops start-up with an error naming it, and neither file is read before.
    void Init();
    // A new record on each call: a copy of the record Init read or of the last one handed to Save (or a
    // reset), whether or not it reached the file; read from the file only before Init. While the game
    // runs the record in memory is the truth, so a disk that fails or a file that goes away undoes no
    // progress.
    std::unique_ptr<PlayerData> LoadPlayerData() const;
    // Keeps the record for LoadPlayerData, then writes it. False when the record is known not to have
    // reached storage; with the writer on its own thread a failure may be told only later. While a reset
    // holds in the game only, this and a save of the wins store it first, waiting for the disk.
    bool Save(const PlayerData& playerData);
    // True the first time ever, when it stores the flag that keeps the guide from showing again (a
    // flag that could not be stored lets it show again next time). Reads the settings only until the
    // flag is known to be stored.
    bool ShowClickGuide();
    // Sets a sound switch at once and stores the switches (GameSettings). A store that fails is logged
    // and counted as a failed save, and the switch holds for this session; the next stored switch takes
    // the failure back. True when it reached the file.
    bool SetSwitch(Platform::Audio& audio, std::string_view key, bool on);
    // A fresh start: the record of a new player replaces the save and an empty win record the
    // competition's, as one step: the reset marker goes to the disk first, then both files are replaced,
    // then the marker goes. A crash on the way leaves the old files or, once the next start has finished
    // the reset from its marker, the fresh ones; never one of each. Waits for the disk and returns true
    // when the game goes on as a new player's. A failing step is logged and both files are put back as
    // they were and the marker removed: it returns false, the old progress kept. Should putting back
    // fail too, the marker stays and the next start would finish the reset, so it holds in the game as
    // well and returns true, and NotSaved names the reset until a save point stores it with the progress
    // made since (the marker goes last, so a crash meanwhile still leaves one whole progress). The click
    // guide flag and the sound switches are settings, not progress, and stay.
    bool ResetProgress();
    // The record a new player starts with: level 1, trail 1, character 1, no money, at the road's start.
    static PlayerData FreshRecord();
    CompetitionStoredData& GetCompetitionStoredData();
    void SaveCompetitionStoredData(std::unique_ptr<CompetitionStoredData> data);
    void SaveCompetitionStoredData();
    // Makes ready what the next save of the wins takes, so that saving a race's win allocates nothing:
    // the entry of a first win on a level, the file's path, room for the text and the writer's slot.
    // The path holds for that one save; a path that cannot be made is left to the save to report.
    void PrepareWinsSave();
    void FireCompetitionCountdownTime();
    void ResetCompetitionCountdownTime();
    float CompetitionRemainTime() const;

    // The time away: Init measures it from the clock file (a missing or unreadable one counts nothing and
    // says so once), a return from the background from the last save (the one made on leaving). Taking
    // it hands it over once: it is 0 until the next return.
    std::int64_t TakeSecondsAway();
    void NoteReturn();
    // Before Init: the start counts this time away instead of the clock file's (a simulated absence).
    void SetAwayAtStart(std::int64_t seconds) { m_AwayAtStart = seconds; }
    // What the welcome-back panel paid out in this run, for the report.
    void NoteAwayCollected(std::int64_t money);
    int AwayCollections() const { return m_AwayCollections; }
    std::int64_t AwayMoney() const { return m_AwayMoney; }

    // Takes in how the writer's finished writes went: a failure is logged and counted. Never waits.
    void CollectSaveOutcomes();
    // Waits for every save handed to the writer, then takes in how they went.
    void FinishSaves();

    // What the last attempts left unsaved, as "the progress (reason)" and so on joined by "; ", or empty.
    std::string NotSaved() const;
    // True while the last save of the progress, of the race wins or of the switches failed, or a reset
    // is not stored.
    bool SaveFailing() const {
        return !m_ProgressNotSaved.empty() || !m_WinsNotSaved.empty() || !m_SettingsNotSaved.empty() ||
               !m_ResetNotStored.empty();
    }
    // Failed saves of the progress, the race wins and the switches in this run, for whatever watches for
    // new ones.
    int FailedSaves() const { return m_FailedSaves; }

    static std::filesystem::path CompetitionFilePath();
    // <data folder>/Saves/Player.reset: there only while a reset is under way.
    static std::filesystem::path ResetMarkerPath();
    // Brings values that read fine but cannot be used back into range, with a warning for each.
    static void MakeUsable(PlayerData& data, int trailsCount, int charactersCount);

private:
    Platform::BackgroundWriter& Writes() const;
    // The progress store to write, read from its file, or from the text of a save on its way there when
    // given.
    Platform::SaveStore Writer(const std::string* onItsWay) const;
    // Replaces both files with the fresh ones and removes the marker, when a marker is there.
    void FinishInterruptedReset();
    // The game goes on as a new player's: the fresh record, no wins, nothing left unsaved.
    void StartFresh();
    // Stores a reset that holds in the game only: the marker where it went, the wins and the record held
    // now, then the marker's removal. False, with the reason kept, when a step fails.
    bool StoreReset();
    static std::string ResetNotStoredReason(std::string_view error);
    // The clock at the last save and the time away it gives; the stamp to store with each save.
    // newGame: the progress record was made just now, so a missing clock is no news.
    void ReadClock(bool newGame);
    void WriteClock();

    // The last record handed to Save in this run.
    std::optional<PlayerData> m_Record;
    std::unique_ptr<CompetitionStoredData> m_CompetitionStoredData;
    float m_CompetitionCountdownTime = 0.0f;
    // The error of the last failed attempt at each part, empty once a later attempt succeeded.
    std::string m_ProgressNotSaved;
    // Why the reset of this run holds in the game but not yet on the disk, whose marker makes the next
    // start finish it; empty when there is no such reset.
    std::string m_ResetNotStored;
    std::string m_WinsNotSaved;
    std::string m_ClickGuideNotSaved;
    std::string m_SettingsNotSaved;
    std::string m_ClockNotSaved;
    // The wall clock at the last save, as read at the start or stamped since; none before either.
    std::optional<std::int64_t> m_SavedAt;
    std::optional<std::int64_t> m_AwayAtStart;
    std::int64_t m_SecondsAway = 0;
    int m_AwayCollections = 0;
    std::int64_t m_AwayMoney = 0;
    std::filesystem::path m_ClockFile;
    // The flag is known to be in the settings file: every later visit of the main mode skips the guide
    // without reading the file again.
    bool m_ClickGuideStored = false;
    int m_FailedSaves = 0;
    std::vector<Platform::BackgroundWriter::Outcome> m_Outcomes;
    // Where the last progress and wins saves went, to tell their outcomes apart.
    std::filesystem::path m_ProgressFile;
    std::filesystem::path m_WinsFile;
    // m_WinsFile was made by PrepareWinsSave for the next save of the wins.
    bool m_WinsFileReady = false;
    // Where the wins' text is put together; it swaps buffers with the writer's slots.
    std::string m_WinsText;
};

} // namespace MyGame

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs the real program headless with its data in `dataDir`, after the given arguments; a run that does
// not end within the build's limit (a minute when optimised) is stopped with status 124, or killed ten
// seconds later when it does not stop. `shellSetup` runs first in the same shell (limits, traps).
Outcome RunProgram(const std::filesystem::path& dataDir, const std::string& arguments,
                   const std::string& shellSetup = "") {
    const std::string command = shellSetup + " exec timeout -k 10 " +
                                std::to_string(STREAKLINE_PROGRAM_LIMIT_SECONDS) + " '" + STREAKLINE_BINARY +
                                "' --headless --data-dir '" + dataDir.string() + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[512];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, read);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(ProgramTest, AHeadlessRunEndsWithTheSummaryAndASaveThatTheNextRunContinues) {
    const Testing::TempDir dir;
    const std::string report = (dir.Path() / "report.json").string();
    const Outcome first =
        RunProgram(dir.Path(), "--seconds 300 --taps-per-second 4 --seed 1 --report '" + report + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The summary is the last line.
    EXPECT_TRUE(
        std::regex_search(first.output, std::regex(R"((^|\n)Map level \d+, distance \d+\.\d of \d+\.\d, )"
                                                   R"(trail level \d+, money [0-9.]+[KMBT]?\n$)")))
        << first.output;

    const std::string save = dir.Read("Saves/Player.json");
    EXPECT_EQ(KeysOf(save),
              (std::vector<std::string>{"MapLevel", "LevelDistance", "TrailLevel", "SelectedTrail",
                                        "CharacterLevel", "SelectedCharacter", "Money"}));
    const auto saved = nlohmann::json::parse(save);
    const auto reported = nlohmann::json::parse(dir.Read("report.json"));
    EXPECT_EQ(reported["progress"], saved) << "the quit saved the state the run ended in";
    EXPECT_EQ(reported["frames"], 18000);
    const long long moneyAfterFirst = saved["Money"].get<long long>();
    EXPECT_GT(moneyAfterFirst, 0);

    const Outcome second = RunProgram(dir.Path(), "--seconds 10 --seed 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto continued = nlohmann::json::parse(dir.Read("Saves/Player.json"));
    EXPECT_GT(continued["Money"].get<long long>(), moneyAfterFirst);
    EXPECT_GE(continued["MapLevel"].get<int>(), saved["MapLevel"].get<int>());
}

TEST(ProgramTest, TwoRunsWithTheSameSeedGiveTheSameReport) {
    std::string reports[2];
    for (std::string& report : reports) {
        const Testing::TempDir dir;
        const Outcome run =
            RunProgram(dir.Path(), "--seconds 60 --taps-per-second 3 --auto-buy --seed 42 --report '" +
                                       (dir.Path() / "r.json").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        report = dir.Read("r.json");
    }
    EXPECT_EQ(reports[0], reports[1]);
}

// Ten minutes of a keen player: it buys its way to the race, races (steering, claiming), returns to the
// run and races again as the countdown allows; the same seed plays the same races.
TEST(ProgramTest, AKeenPlayerRacesClaimsAndPlaysOnTheSameWayTwice) {
    std::string reports[2];
    for (std::string& report : reports) {
        const Testing::TempDir dir;
        const Outcome run =
            RunProgram(dir.Path(), "--seconds 600 --taps-per-second 4 --auto-buy --seed 1 --report '" +
                                       (dir.Path() / "r.json").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        report = dir.Read("r.json");
        const auto reported = nlohmann::json::parse(report);
        EXPECT_EQ(reported["state"], "Main");
        const auto& race = reported["lastRace"];
        ASSERT_TRUE(race.is_object()) << report;
        EXPECT_GE(race["races"].get<int>(), 2);
        EXPECT_TRUE(race["claimed"].get<bool>());
        ASSERT_EQ(race["racers"].size(), 8u);
        int rank = 0, players = 0;
        for (const auto& racer : race["racers"]) {
            EXPECT_EQ(racer["rank"].get<int>(), ++rank);
            EXPECT_GE(racer["energy"].get<double>(), 1.0);
            players += racer["player"].get<bool>();
            if (racer["player"].get<bool>()) {
                EXPECT_EQ(racer["name"], "You");
            }
        }
        EXPECT_EQ(players, 1);
        EXPECT_GT(race["reward"].get<long long>(), 0);
        // Every first place the player took is in the wins file.
        const auto wins = nlohmann::json::parse(dir.Read("CompetitionData.json"));
        int total = 0;
        for (const auto& [level, count] : wins.items())
            total += count.get<int>();
        EXPECT_GE(total, race["racers"][0]["player"].get<bool>() ? 1 : 0);
    }
    EXPECT_EQ(reports[0], reports[1]);
}

TEST(ProgramTest, ADamagedSaveFileStopsTheProgramWithOneMessageAndStaysAsItWas) {
    struct Case {
        const char* what;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"bad JSON", R"({"MapLevel":1,"LevelDistance":)", "does not parse"},
        {"a string for a number",
         R"({"MapLevel":1,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":"one","CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":0})",
         "'SelectedTrail'"},
        {"a fraction for a whole number",
         R"({"MapLevel":2.5,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
         R"("SelectedCharacter":1,"Money":0})",
         "'MapLevel'"},
        {"a fraction for a whole number, in a file lacking keys", R"({"Money":10.25})", "'Money'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Testing::TempDir dir;
        dir.Write("Saves/Player.json", c.text);
        const Outcome run = RunProgram(dir.Path(), "--seconds 5 --seed 1");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("Player.json"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        EXPECT_EQ(dir.Read("Saves/Player.json"), c.text);
    }
}

TEST(ProgramTest, ArgumentsThatCannotBeHonouredAreRefusedWithAShortMessage) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    const Case cases[] = {
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds -1", "--seconds"},
        {"--seconds 2e17", "--seconds"},
        {"--seconds 1e400", "--seconds"},
        {"--taps-per-second nan", "--taps-per-second"},
        {"--taps-per-second 61", "--taps-per-second"},
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed 99999999999999999999999", "--seed"},
        {"--seed 12abc", "--seed"},
        {"--seed ''", "--seed"},
        {"--at nan --screenshot x.png", "--at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::TempDir dir;
        const Outcome run = RunProgram(dir.Path(), c.arguments);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.exitCode, 124) << "the run did not end";
        const std::string firstLine = run.output.substr(0, run.output.find('\n'));
        EXPECT_NE(firstLine.find(c.named), std::string::npos) << run.output;
        EXPECT_LT(firstLine.size(), 120u) << firstLine;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{}) << "nothing ran";
    }
    const Testing::TempDir dir;
    const Outcome limits = RunProgram(dir.Path(), "--seed 18446744073709551615 --seconds 0.5");
    EXPECT_EQ(limits.exitCode, 0) << limits.output;
}

TEST(ProgramTest, AReportThatCannotBeWrittenEndsTheProgramWithAnError) {
    const Testing::TempDir dir;
    const Outcome run = RunProgram(dir.Path(), "--seconds 1 --seed 1 --report /dev/full");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cannot write the report to '/dev/full': No space left on device"),
              std::string::npos)
        << run.output;
}

TEST(ProgramTest, ARunWhoseSavesFailedEndsWithAnErrorSayingWhatWasNotSaved) {
    // No file may grow (writes fail with "File too large" rather than killing the program), so every
    // save of a complete, loadable file fails.
    const Testing::TempDir dir;
    const std::string save = R"({"MapLevel":2,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                             R"("CharacterLevel":1,"SelectedCharacter":1,"Money":10})";
    dir.Write("Saves/Player.json", save);
    dir.Write("Settings.json", R"({"ShowClickGuide":1})");
    const Outcome run = RunProgram(dir.Path(), "--seconds 3 --seed 1", "trap '' XFSZ; ulimit -f 0;");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    const std::size_t lastLine = run.output.rfind('\n', run.output.size() - 2) + 1;
    EXPECT_EQ(run.output.substr(lastLine, 43), "streakline: not saved: the progress (Cannot") << run.output;
    EXPECT_NE(run.output.find("File too large", lastLine), std::string::npos) << run.output;
    EXPECT_EQ(dir.Read("Saves/Player.json"), save);

    // The same run with room to write ends well.
    const Outcome fine = RunProgram(dir.Path(), "--seconds 3 --seed 1");
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

TEST(ProgramTest, UnusableSavedValuesArePlayedWithAWarning) {
    const Testing::TempDir dir;
    dir.Write("Saves/Player.json",
              R"({"MapLevel":-4,"LevelDistance":-12.5,"TrailLevel":99,"SelectedTrail":0,"CharacterLevel":0,)"
              R"("SelectedCharacter":77,"Money":9223372036854775800})");
    const Outcome run = RunProgram(dir.Path(), "--seconds 2 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("'MapLevel' holds -4"), std::string::npos) << run.output;
    const auto saved = nlohmann::json::parse(dir.Read("Saves/Player.json"));
    EXPECT_EQ(saved["MapLevel"], 1);
    EXPECT_EQ(saved["TrailLevel"], 16);
    EXPECT_EQ(saved["SelectedTrail"], 16);
    EXPECT_EQ(saved["CharacterLevel"], 1);
    EXPECT_EQ(saved["SelectedCharacter"], 1);
    EXPECT_GT(saved["LevelDistance"].get<double>(), 0.0);
    // Income stops at the 64-bit limit instead of wrapping round.
    EXPECT_EQ(saved["Money"], 9223372036854775807LL);
}

TEST(ProgramTest, AnInputScriptThatIsNotAModestRegularFileIsRefusedAtOnce) {
    const Testing::TempDir dir;
    const Testing::TempDir scripts;
    const std::filesystem::path pipe = scripts.Path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::filesystem::path large =
        scripts.Write("large.txt", std::string((std::size_t{1} << 20) + 1, '\n'));
    struct Case {
        std::string file;
        const char* problem;
    };
    const Case cases[] = {
        {pipe.string(), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {large.string(), "it is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run = RunProgram(dir.Path(), "--seconds 1 --input-script '" + c.file + "'");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{}) << "nothing ran";
    }
}

TEST(ProgramTest, SwitchesThatCouldNotBeStoredEndTheRunSayingSo) {
    // A folder where the settings file belongs: it reads as no settings, and nothing can replace it.
    const Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings.json");
    const std::filesystem::path script =
        dir.Write("switches.txt", "2.0 click SettingsButton\n2.5 click SoundSwitch\n3.0 click MusicSwitch\n"
                                  "3.5 click VibrationSwitch\n4.0 click SettingsCloseButton\n");
    const Outcome run =
        RunProgram(dir.Path(), "--seconds 5 --seed 1 --input-script '" + script.string() + "'");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    const std::size_t lastLine = run.output.rfind('\n', run.output.size() - 2) + 1;
    EXPECT_EQ(run.output.substr(lastLine, 37), "streakline: not saved: the settings (") << run.output;
    EXPECT_NE(run.output.find("Settings.json", lastLine), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Settings.json"));
}

TEST(ProgramTest, SettingsThatCannotBeReadArePlayedAtTheirDefaultsAndKept) {
    for (const char* text : {"", R"({"ShowClickGuide":1,"Music":2})"}) {
        SCOPED_TRACE(text);
        const Testing::TempDir dir;
        dir.Write("Settings.json", text);
        const Outcome run = RunProgram(dir.Path(), "--seconds 2 --seed 1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find((dir.Path() / "Settings.json").string()), std::string::npos) << run.output;
        EXPECT_EQ(dir.Read("Settings.json"), text);
    }
}

} // namespace

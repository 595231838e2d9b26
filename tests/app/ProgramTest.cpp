// The program's tests, in sections (each opens with a "// ---" line):
//   fixture               running the program in a shell, a report's keys
//   runs                  the summary and save, repeats, the keen player
//   refusals              damaged saves, bad arguments, empty folders, unwritable reports
//   failed saves          failed saves, a full disk, the soak, unusable values, killed resets
//   scripts and settings  input scripts, switches and settings files

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// --- fixture

namespace {

struct Outcome {
    // Stays -1 if the pipe cannot be opened or the process was ended by a signal, so neither can
    // pass for success.
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs the real program headless with its data in `dataDir`, after the given arguments; a run that does
// not end within the build's limit (a minute when optimised) is stopped with status 124, or killed ten
// seconds later when it does not stop. `shellSetup` runs first in the same shell (limits, traps); `wrapper`
// is a command the program runs under.
Outcome RunShell(const std::string& command);

Outcome RunProgram(const std::filesystem::path& dataDir, const std::string& arguments,
                   const std::string& shellSetup = "", const std::string& wrapper = "") {
    return RunShell(shellSetup + " exec timeout -k 10 " + std::to_string(STREAKLINE_PROGRAM_LIMIT_SECONDS) +
                    " " + wrapper + " '" + STREAKLINE_BINARY + "' --headless --data-dir '" +
                    dataDir.string() + "' " + arguments + " 2>&1");
}

Outcome RunShell(const std::string& command) {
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

// Returns the keys in file order. The ordered variant of the JSON type is needed for that, since
// the plain one sorts its keys.
std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// --- runs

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
    // Compares order as well as names, so adding or moving a key in the save format has to be
    // matched here.
    EXPECT_EQ(KeysOf(save),
              (std::vector<std::string>{"MapLevel", "LevelDistance", "TrailLevel", "SelectedTrail",
                                        "CharacterLevel", "SelectedCharacter", "Money"}));
    const auto saved = nlohmann::json::parse(save);
    const auto reported = nlohmann::json::parse(dir.Read("report.json"));
    EXPECT_EQ(reported["progress"], saved) << "the quit saved the state the run ended in";
    // 300 s at 60 frames a second makes 18000 frames.
    EXPECT_EQ(reported["frames"], 18000);
    const long long moneyAfterFirst = saved["Money"].get<long long>();
    EXPECT_GT(moneyAfterFirst, 0);

    // Uses the same directory, so this run starts from the first one's save; it must end with more
    // money than that save held and no lower map level.
    const Outcome second = RunProgram(dir.Path(), "--seconds 10 --seed 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto continued = nlohmann::json::parse(dir.Read("Saves/Player.json"));
    EXPECT_GT(continued["Money"].get<long long>(), moneyAfterFirst);
    EXPECT_GE(continued["MapLevel"].get<int>(), saved["MapLevel"].get<int>());
}

// --away starts the run as if the player had been away that long: the autoplay takes the welcome-back
// panel's money (two hours at most, trail 1's 5 a tick at 75 ticks a minute) and the report shows it; a
// run without it has no such key, and the clock file the run stamped earns the next quick start nothing.
TEST(ProgramTest, AwayStartsAsAReturnWhoseMoneyTheAutoplayTakes) {
    const Testing::TempDir dir;
    const std::string report = "--report '" + (dir.Path() / "r.json").string() + "'";
    const Outcome away = RunProgram(dir.Path(), "--seconds 5 --seed 1 --away 100000 " + report);
    ASSERT_EQ(away.exitCode, 0) << away.output;
    const auto reported = nlohmann::json::parse(dir.Read("r.json"));
    EXPECT_EQ(reported["welcomeBack"], nlohmann::json({{"collected", 1}, {"money", 45000}}));
    EXPECT_GE(reported["progress"]["Money"].get<long long>(), 45000);
    EXPECT_TRUE(nlohmann::json::parse(dir.Read("Saves/Clock.json"))["SavedAt"].is_number_integer());

    const Outcome again = RunProgram(dir.Path(), "--seconds 5 --seed 1 " + report);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(nlohmann::json::parse(dir.Read("r.json")).contains("welcomeBack"));
    EXPECT_NE(RunProgram(dir.Path(), "--seconds 1 --away -5").exitCode, 0);
}

TEST(ProgramTest, TwoRunsWithTheSameSeedGiveTheSameReport) {
    std::string reports[2];
    for (std::string& report : reports) {
        // A fresh directory for each pass, as a save left by the first would give the second
        // another starting point. The report is read into the string while the directory is still
        // in scope.
        const Testing::TempDir dir;
        const Outcome run =
            RunProgram(dir.Path(), "--seconds 60 --taps-per-second 3 --auto-buy --seed 42 --report '" +
                                       (dir.Path() / "r.json").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        report = dir.Read("r.json");
    }
    // The texts are compared whole, so a report must hold nothing that varies between runs, such
    // as a wall-clock time or the directory's path.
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
        // The program has to be back in the main mode at the end, not stopped in the middle of a
        // race.
        EXPECT_EQ(reported["state"], "Main");
        const auto& race = reported["lastRace"];
        ASSERT_TRUE(race.is_object()) << report;
        EXPECT_GE(race["races"].get<int>(), 2);
        EXPECT_TRUE(race["claimed"].get<bool>());
        ASSERT_EQ(race["racers"].size(), 8u);
        int rank = 0, players = 0;
        for (const auto& racer : race["racers"]) {
            // The list must be in finishing order without ties or gaps: rank is raised before the
            // comparison, so the eight racers are held to 1 to 8 in turn.
            EXPECT_EQ(racer["rank"].get<int>(), ++rank);
            EXPECT_GE(racer["energy"].get<double>(), 1.0);
            // A bool adds 0 or 1, which makes this a count of the racers marked as the player;
            // exactly one is expected.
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
        // The wins are summed over all levels. If the player heads the last race the sum must be
        // at least 1; otherwise 0 will do, since there may have been no win.
        EXPECT_GE(total, race["racers"][0]["player"].get<bool>() ? 1 : 0);
    }
    EXPECT_EQ(reports[0], reports[1]);
}

// --- refusals

TEST(ProgramTest, ADamagedSaveFileStopsTheProgramWithOneMessageAndStaysAsItWas) {
    struct Case {
        const char* what;
        const char* text;
        const char* named;
    };
    // The named text must appear in the error: for bad JSON the kind of problem, for a wrong type
    // the key at fault. The last row shows that a type is checked even when the other keys are
    // absent.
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
        // The first newline must also be the last character, which means one line and nothing
        // after it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        // The damaged file must be left exactly as it was, so that a player can still repair it by
        // hand.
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
        {"--profile lazy", "--profile"},
        {"--profile keen --taps-per-second 2", "--profile"},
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

// An empty folder name names no folder: the run must not fall back to the per-user one.
TEST(ProgramTest, AnEmptyDataFolderIsRefused) {
    const Testing::TempDir home;
    const Outcome run =
        RunShell("HOME='" + home.Path().string() + "' XDG_DATA_HOME='" + (home.Path() / "xdg").string() +
                 "' exec timeout " + std::to_string(STREAKLINE_PROGRAM_LIMIT_SECONDS) + " '" +
                 STREAKLINE_BINARY + "' --headless --seconds 0.5 --data-dir '' 2>&1");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("empty"), std::string::npos) << run.output;
    EXPECT_EQ(home.Names(), std::vector<std::string>{}) << "nothing ran";
}

TEST(ProgramTest, AReportThatCannotBeWrittenEndsTheProgramWithAnError) {
    const Testing::TempDir dir;
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. The error
    // therefore comes from the write or the flush, and checking the open alone would miss it.
    const Outcome run = RunProgram(dir.Path(), "--seconds 1 --seed 1 --report /dev/full");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Cannot write the report to '/dev/full': No space left on device"),
              std::string::npos)
        << run.output;
}

// A balance run's log: every trail, level, road and look once and in order, each race with the player's
// rank and reward, and the money every ten seconds; the idle player buys but never races.
TEST(ProgramTest, ABalanceRunLogsEachMilestoneOnceAndTheMoneyEveryTenSeconds) {
    struct Case {
        const char* profile;
        bool races;
    };
    for (const Case c : {Case{"keen", true}, Case{"idle", false}}) {
        SCOPED_TRACE(c.profile);
        const Testing::TempDir dir;
        const std::string log = (dir.Path() / "milestones.json").string();
        const Outcome run = RunProgram(dir.Path(), std::string("--seconds 240 --seed 3 --profile ") +
                                                       c.profile + " --milestones '" + log + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto json = nlohmann::json::parse(dir.Read("milestones.json"));
        std::map<std::string, std::vector<nlohmann::json>> byKind;
        double last = 0.0;
        for (const auto& milestone : json["milestones"]) {
            EXPECT_GE(milestone["time"].get<double>(), last) << milestone;
            last = milestone["time"].get<double>();
            byKind[milestone["kind"].get<std::string>()].push_back(milestone);
        }
        const auto& trails = byKind["trail"];
        ASSERT_GE(trails.size(), 3u) << "the race opens with the third trail";
        for (std::size_t i = 0; i < trails.size(); ++i)
            EXPECT_EQ(trails[i]["value"], i + 1);
        ASSERT_FALSE(byKind["road"].empty());
        EXPECT_EQ(byKind["road"].front()["value"], "Level1");
        EXPECT_EQ(byKind["look"].size(), 1u) << "the first levels share their look";
        EXPECT_EQ(byKind["character"].size(), byKind["level"].size());
        EXPECT_EQ(byKind.contains("race"), c.races);
        for (const auto& race : byKind["race"]) {
            EXPECT_GE(race["rank"].get<int>(), 1);
            EXPECT_LE(race["rank"].get<int>(), 8);
            EXPECT_GT(race["reward"].get<long long>(), 0);
        }
        const auto& money = json["money"];
        // From the first frame with a record (the start-up takes about a second) to the last, 240 s in.
        ASSERT_EQ(money.size(), 25u);
        EXPECT_LT(money[0][0].get<double>(), 2.0);
        for (std::size_t i = 1; i < money.size(); ++i)
            EXPECT_NEAR(money[i][0].get<double>(), 10.0 * static_cast<double>(i), 0.02) << money[i];
        EXPECT_GT(money.back()[1].get<long long>(), 0);
    }
    const Testing::TempDir dir;
    const Outcome full = RunProgram(dir.Path(), "--seconds 1 --profile idle --milestones /dev/full");
    EXPECT_EQ(full.exitCode, 2) << full.output;
    EXPECT_NE(full.output.find("Cannot write the milestones to '/dev/full'"), std::string::npos)
        << full.output;
}

// --- failed saves

TEST(ProgramTest, ARunWhoseSavesFailedEndsWithAnErrorSayingWhatWasNotSaved) {
    // No file may grow (writes fail with "File too large" rather than killing the program), so every
    // save of a complete, loadable file fails.
    const Testing::TempDir dir;
    const std::string save = R"({"MapLevel":2,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                             R"("CharacterLevel":1,"SelectedCharacter":1,"Money":10})";
    dir.Write("Saves/Player.json", save);
    dir.Write("Settings.json", R"({"ShowClickGuide":1})");
    // An ignored signal stays ignored across exec, so the trap reaches the program and the write
    // returns an error. The limit concerns files, not pipes, so the messages still come through.
    const Outcome run = RunProgram(dir.Path(), "--seconds 3 --seed 1", "trap '' XFSZ; ulimit -f 0;");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    // Starts the search before the final newline to find the one that ends the previous line. If
    // there is none, npos + 1 wraps to 0 and the last line is the whole output.
    const std::size_t lastLine = run.output.rfind('\n', run.output.size() - 2) + 1;
    // 43 is the length of the expected text, so the line must begin with it; the reason that
    // follows is checked separately.
    EXPECT_EQ(run.output.substr(lastLine, 43), "streakline: not saved: the progress (Cannot") << run.output;
    EXPECT_NE(run.output.find("File too large", lastLine), std::string::npos) << run.output;
    // A failed save must leave the earlier file whole, neither emptied nor cut short.
    EXPECT_EQ(dir.Read("Saves/Player.json"), save);

    // The same run with room to write ends well.
    const Outcome fine = RunProgram(dir.Path(), "--seconds 3 --seed 1");
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

// The text after the last line break but one: the program's last line.
std::string LastLine(const std::string& output) {
    return output.substr(output.rfind('\n', output.size() - 2) + 1);
}

// A full disk through a whole keen run: the progress made in the run is what it plays on with and ends
// with, the same as with room to write, though none of it reached the disk.
TEST(ProgramTest, AKeenRunOnAFullDiskKeepsItsProgressAndEndsSayingItWasNotSaved) {
    const std::string save = R"({"MapLevel":2,"LevelDistance":10.0,"TrailLevel":3,"SelectedTrail":3,)"
                             R"("CharacterLevel":2,"SelectedCharacter":2,"Money":500})";
    const std::string arguments = "--seconds 600 --taps-per-second 4 --auto-buy --seed 1";
    std::string summaries[2];
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "room to write");
        const Testing::TempDir dir;
        dir.Write("Saves/Player.json", save);
        dir.Write("Settings.json", R"({"ShowClickGuide":1})");
        const Outcome run = RunProgram(dir.Path(), arguments, full ? "trap '' XFSZ; ulimit -f 0;" : "");
        const std::size_t summary = run.output.find("Map level ");
        ASSERT_NE(summary, std::string::npos) << run.output;
        summaries[full] = run.output.substr(summary, run.output.find('\n', summary) - summary);
        if (full) {
            EXPECT_EQ(run.exitCode, 3) << run.output;
            EXPECT_EQ(LastLine(run.output).rfind("streakline: not saved: the progress (", 0), 0u)
                << run.output;
            EXPECT_EQ(dir.Read("Saves/Player.json"), save);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
    }
    EXPECT_EQ(summaries[1], summaries[0]);
    EXPECT_EQ(summaries[0].rfind("Map level 2,", 0), std::string::npos) << "the run gained levels";
}

TEST(ProgramTest, ASoakWritesTheReportAndEndsWithAnErrorWhenItsSavesFailed) {
    {
        const Testing::TempDir dir;
        const std::string report = (dir.Path() / "report.json").string();
        const Outcome run = RunProgram(dir.Path(), "--soak --seconds 60 --seed 3 --report '" + report + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto reported = nlohmann::json::parse(dir.Read("report.json"));
        EXPECT_EQ(reported["progress"], nlohmann::json::parse(dir.Read("Saves/Player.json")));
        std::smatch played;
        ASSERT_TRUE(std::regex_search(run.output, played, std::regex(R"(soak: (\d+) frames)"))) << run.output;
        EXPECT_EQ(reported["frames"].get<long long>(), std::stoll(played[1]))
            << "the state the soak ended in";
        for (const char* key : {"state", "lastRace", "moneyShown", "gameTime"})
            EXPECT_TRUE(reported.contains(key)) << key;
    }
    {
        const Testing::TempDir dir;
        const std::string save = R"({"MapLevel":2,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                                 R"("CharacterLevel":1,"SelectedCharacter":1,"Money":10})";
        dir.Write("Saves/Player.json", save);
        dir.Write("Settings.json", R"({"ShowClickGuide":1})");
        const Outcome run =
            RunProgram(dir.Path(), "--soak --seconds 60 --seed 3", "trap '' XFSZ; ulimit -f 0;");
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_EQ(LastLine(run.output).rfind("streakline: not saved: the progress (", 0), 0u) << run.output;
        EXPECT_NE(LastLine(run.output).find("File too large"), std::string::npos) << run.output;
        EXPECT_EQ(dir.Read("Saves/Player.json"), save);
    }
}

TEST(ProgramTest, UnusableSavedValuesArePlayedWithAWarning) {
    const Testing::TempDir dir;
    dir.Write("Saves/Player.json",
              R"({"MapLevel":-4,"LevelDistance":-12.5,"TrailLevel":999,"SelectedTrail":0,"CharacterLevel":0,)"
              R"("SelectedCharacter":77,"Money":9223372036854775800})");
    const Outcome run = RunProgram(dir.Path(), "--seconds 2 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("'MapLevel' holds -4"), std::string::npos) << run.output;
    const auto saved = nlohmann::json::parse(dir.Read("Saves/Player.json"));
    EXPECT_EQ(saved["MapLevel"], 1);
    EXPECT_EQ(saved["TrailLevel"], 58) << "the shipped table's last";
    EXPECT_EQ(saved["SelectedTrail"], 58);
    EXPECT_EQ(saved["CharacterLevel"], 1);
    EXPECT_EQ(saved["SelectedCharacter"], 1);
    EXPECT_GT(saved["LevelDistance"].get<double>(), 0.0);
    // Income stops at the 64-bit limit instead of wrapping round.
    EXPECT_EQ(saved["Money"], 9223372036854775807LL);
}

// A real SIGKILL (sent by strace as the program enters the chosen rename or removal) at each file step of a
// reset made from the settings panel: the next run finds the old record and wins or the fresh ones.
TEST(ProgramTest, AKillAtAnyFileStepOfAResetLeavesTheOldOrTheFreshProgress) {
    if (std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const Testing::TempDir scripts;
    const std::filesystem::path script = scripts.Write(
        "reset.txt", "2.0 key O\n2.5 click ResetProgressButton\n3.0 click ResetConfirmButton\n");
    const std::string old = R"({"MapLevel":6,"LevelDistance":100.0,"TrailLevel":4,"SelectedTrail":3,)"
                            R"("CharacterLevel":6,"SelectedCharacter":5,"Money":5000})";
    // Each thread counts its own calls: the game thread renames at the start, then for the reset's
    // marker, record and wins, and removes the marker; the writer's thread renames the later saves.
    const std::string renames = "rename,renameat,renameat2";
    const struct {
        std::string calls;
        int call;
    } kills[] = {{renames, 1}, {renames, 2}, {renames, 3},
                 {renames, 4}, {renames, 5}, {"unlink,unlinkat", 1}};
    int killed = 0;
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.calls + " " + std::to_string(kill.call));
        const Testing::TempDir dir;
        dir.Write("Saves/Player.json", old);
        dir.Write("CompetitionData.json", "{\n  \"3\": 2\n}");
        dir.Write("Settings.json", R"({"ShowClickGuide":1})");
        const Outcome run =
            RunProgram(dir.Path(), "--seconds 4 --seed 1 --input-script '" + script.string() + "'", "",
                       "strace -f -qq -o /dev/null -e inject=" + kill.calls +
                           ":signal=KILL:when=" + std::to_string(kill.call));
        killed += run.exitCode == -1 ? 1 : 0; // ended by the signal
        const Outcome next = RunProgram(dir.Path(), "--seconds 1 --seed 1");
        ASSERT_EQ(next.exitCode, 0) << next.output;
        const auto record = nlohmann::json::parse(dir.Read("Saves/Player.json"));
        const auto wins = nlohmann::json::parse(dir.Read("CompetitionData.json"));
        const bool wasOld =
            record["MapLevel"] == 6 && record["Money"] == 5000 && wins == nlohmann::json{{"3", 2}};
        const bool isFresh = record["MapLevel"] == 1 && record["Money"] == 0 && wins.empty();
        EXPECT_TRUE(wasOld || isFresh) << record << " " << wins << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Saves/Player.reset"));
    }
    EXPECT_GE(killed, 5) << "most of the calls were reached";
}

// --- scripts and settings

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

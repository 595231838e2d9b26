/*
 * Runs the built program as a child process and judges it by what it leaves behind: its exit
 * status, its log and the Settings.json in its data folder. PlayInWindow prepares that folder and
 * starts the program; StoredSettings reads the file back, so it has to be called before the next
 * run empties the folder. Both tests skip where the build has no window or no OpenGL context can
 * be had.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

// Plays a second in a window on the offscreen driver with the data folder holding `stored` as its
// Settings.json (none when null); the program's output lands in log. Empty when it ran, else why not.
std::string PlayInWindow(const Testing::TempDir& dir, const nlohmann::json& stored,
                         const std::string& arguments, std::string& log) {
    const std::filesystem::path data = dir.Path() / "data";
    // Settings stored by an earlier case would otherwise carry over into this one.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    if (!stored.is_null())
        std::ofstream(data / "Settings.json") << stored.dump();
    const std::filesystem::path logFile = dir.Path() / "log.txt";
    // The shell expansion keeps options already set: "a=1" becomes "a=1:detect_leaks=0". The
    // arguments stay unquoted so that the shell splits them into words.
    const std::string command =
        std::string(
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
            "SDL_AUDIODRIVER=dummy '") +
        STREAKLINE_BINARY + "' --seconds 1 --seed 1 --data-dir '" + data.string() + "' " + arguments +
        " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(logFile);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (status == 0)
        return {};
    // The callers match the "no OpenGL" prefix to skip instead of failing.
    return log.find("cannot be created") != std::string::npos ||
                   log.find("video cannot start") != std::string::npos
               ? "no OpenGL context on this machine"
               : "the program failed: " + log;
}

// A missing file gives null and malformed text a discarded value instead of an exception; neither
// counts as an object.
nlohmann::json StoredSettings(const Testing::TempDir& dir) {
    std::ifstream in(dir.Path() / "data" / "Settings.json");
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

TEST(WindowPlacement, TheWindowOpensAsThePlayerLeftItAndKeepsItsPlace) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    const nlohmann::json left = {{"WindowX", 30},       {"WindowY", 40},         {"WindowWidth", 480},
                                 {"WindowHeight", 270}, {"WindowFullScreen", 0}, {"Sound", 0}};
    nlohmann::json leftFullScreen = left;
    leftFullScreen["WindowFullScreen"] = 1;
    struct Case {
        const char* name;
        nlohmann::json stored;
        std::string arguments;
        std::string opened; // the window's log line begins so
        bool fullScreen;
        int storedWidth;
    };
    // A size on the command line wins over the stored one: 480 stored and 400 asked for opens at
    // 400 and stores 400. Full screen still logs and stores the windowed 480.
    const std::vector<Case> cases = {
        {"a first start", nullptr, "--width 400 --height 300", "Window 400x300 (", false, 400},
        {"left windowed", left, "", "Window 480x270 (", false, 480},
        {"left full screen", leftFullScreen, "", "Window 480x270 (", true, 480},
        {"a size asked for", left, "--width 400 --height 300", "Window 400x300 (", false, 400},
    };
    Testing::TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string log;
        if (const std::string failure = PlayInWindow(dir, test.stored, test.arguments, log);
            !failure.empty()) {
            // Skipping returns from the whole test, so the remaining cases don't run either.
            if (failure.starts_with("no OpenGL"))
                GTEST_SKIP() << failure;
            FAIL() << failure;
        }
        EXPECT_NE(log.find(test.opened), std::string::npos) << log;
        EXPECT_EQ(log.find(", full screen,") != std::string::npos, test.fullScreen) << log;
        const nlohmann::json stored = StoredSettings(dir);
        // value() throws on anything but an object, so this has to stop the test first.
        ASSERT_TRUE(stored.is_object()) << stored;
        // The fallbacks 0 and -1 match no expected value, so a missing key fails.
        EXPECT_EQ(stored.value("WindowWidth", 0), test.storedWidth) << stored;
        EXPECT_EQ(stored.value("WindowFullScreen", -1), test.fullScreen ? 1 : 0) << stored;
        EXPECT_TRUE(stored.contains("WindowX") && stored.contains("WindowY")) << stored;
        if (test.stored.is_object()) {
            EXPECT_EQ(stored.value("Sound", -1), 0) << "the game's own settings stay";
        }
    }
}

TEST(WindowPlacement, PicturesLeaveThePlacementAlone) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    Testing::TempDir dir;
    std::string log;
    const std::string shot = (dir.Path() / "shot.png").string();
    if (const std::string failure =
            PlayInWindow(dir, nullptr, "--width 400 --height 300 --screenshot '" + shot + "' --at 0.5", log);
        !failure.empty()) {
        if (failure.starts_with("no OpenGL"))
            GTEST_SKIP() << failure;
        FAIL() << failure;
    }
    // This holds as well when no settings file was written, since null contains no key.
    EXPECT_FALSE(StoredSettings(dir).contains("WindowWidth")) << StoredSettings(dir);
}

} // namespace

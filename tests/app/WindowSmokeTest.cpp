#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "support/TempDir.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // RGBA
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data)
        return picture;
    picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

// The share of pixels unlike the first one: a blank picture has none.
double ShareUnlikeCorner(const Picture& image) {
    const auto& pixels = image.pixels;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        differing +=
            (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(pixels.size() / 4);
}

// How far apart two pictures of one size are, per channel on average.
double MeanDifference(const Picture& a, const Picture& b) {
    double total = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        total += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return total / static_cast<double>(a.pixels.size());
}

using Shots = std::vector<std::pair<std::string, double>>;

// Runs the program's command with a screenshot at each shot's game time, its output in log.txt, and
// checks every picture: 480x270, not blank, unlike each of the others. Skips where this build or this
// machine has no window.
void PlayAndCheckPictures(const Testing::TempDir& dir, std::string command, const Shots& shots) {
    for (const auto& [file, at] : shots)
        command += " --screenshot '" + (dir.Path() / file).string() + "' --at " + std::to_string(at);
    command += " > '" + (dir.Path() / "log.txt").string() + "' 2>&1";

    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    const int status = std::system(command.c_str());
    if (status != 0) {
        const std::string log = (dir.Path() / "log.txt").string();
        if (std::system(
                ("grep -q 'context cannot be created\\|cannot be created\\|video cannot start' '" + log + "'")
                    .c_str()) == 0)
            GTEST_SKIP() << "no OpenGL context on this machine";
        FAIL() << "the program failed, see " << log;
    }

    std::vector<Picture> images;
    for (const auto& [file, at] : shots) {
        images.push_back(ReadPng((dir.Path() / file).string()));
        ASSERT_EQ(images.back().width, 480) << file;
        ASSERT_EQ(images.back().height, 270) << file;
        EXPECT_GT(ShareUnlikeCorner(images.back()), 0.3) << file << " is nearly blank";
    }
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_GT(MeanDifference(images[a], images[b]), 2.0)
                << shots[a].first << " looks like " << shots[b].first;
}

// The real program in a window on the offscreen driver: 22 s of play with taps from a save near the end of
// the first road, the bag opened on its way, pictures of every main screen. The level-complete screen
// waits for its player: its Next button is still there to press seconds after the autoplay would have.
TEST(WindowSmokeTest, PlaysTwentySecondsThroughTheBagAndTheLevelComplete) {
    Testing::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    dir.Write("data/Saves/Player.json",
              R"({"MapLevel":1,"LevelDistance":490.0,"TrailLevel":1,"SelectedTrail":1,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":0})");
    const std::string script = dir.Write("input.txt", "2.5 click BagButton\n"
                                                      "3.2 click BagTabCharacters\n"
                                                      "4.0 click BagCloseButton\n"
                                                      "19.0 click NextButton\n")
                                   .string();
    // The run, the bag on its second tab, the new character on the level-complete screen, the next road.
    const Shots shots{{"run.png", 2.0}, {"bag.png", 3.6}, {"complete.png", 13.0}, {"late.png", 21.5}};
    // The GL driver leaves a few allocations behind at exit that a sanitizer build would report as
    // the program's; the leak check stays on for the game's own code in the in-process tests.
    std::string command =
        std::string(
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen '") +
        STREAKLINE_BINARY +
        "' --seconds 22 --taps-per-second 4 --seed 1 --width 480 --height 270 --data-dir '" + data +
        "' --input-script '" + script + "' --report '" + (dir.Path() / "report.json").string() + "'";
    PlayAndCheckPictures(dir, command, shots);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;

    // The level was completed and the next one begun with the character it brought.
    std::ifstream reportFile(dir.Path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(reportFile);
    EXPECT_EQ(report["progress"]["MapLevel"], 2);
    EXPECT_EQ(report["progress"]["SelectedCharacter"], 2);
}

// A whole race from a save one purchase short of the third trail: the keen player buys it, the race opens,
// the player steers through the countdown, the collection and the flight, lands, waits for the claim button
// and claims, and the main mode comes back.
TEST(WindowSmokeTest, PlaysAWholeRaceFromTheThirdTrailBackToTheMainMode) {
    Testing::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    dir.Write("data/Saves/Player.json",
              R"({"MapLevel":1,"LevelDistance":10.0,"TrailLevel":2,"SelectedTrail":2,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":2300})");
    const Shots shots{{"countdown.png", 6.0},
                      {"collection.png", 12.0},
                      {"flight.png", 33.0},
                      {"results.png", 38.0},
                      {"back.png", 44.0}};
    std::string command =
        std::string(
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen '") +
        STREAKLINE_BINARY + "' --seconds 46 --auto-buy --seed 1 --width 480 --height 270 --data-dir '" +
        data + "' --report '" + (dir.Path() / "report.json").string() + "'";
    PlayAndCheckPictures(dir, command, shots);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;

    std::ifstream reportFile(dir.Path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(reportFile);
    EXPECT_EQ(report["state"], "Main");
    EXPECT_GE(report["progress"]["TrailLevel"].get<int>(), 3);
    ASSERT_TRUE(report["lastRace"].is_object());
    EXPECT_TRUE(report["lastRace"]["claimed"].get<bool>());
    EXPECT_EQ(report["lastRace"]["racers"].size(), 8u);
}

// The program in a window on the offscreen driver with the input script's software gamepad, which takes
// the way a real pad's input does (the offscreen window never has the focus, so background pad input is
// let in).
std::string GamepadCommand(const Testing::TempDir& dir, const std::string& script, double seconds) {
    return std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                       "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 SDL_VIDEODRIVER=offscreen '") +
           STREAKLINE_BINARY + "' --seconds " + std::to_string(seconds) +
           " --seed 1 --width 480 --height 270 --data-dir '" + (dir.Path() / "data").string() +
           "' --input-script '" + (dir.Path() / script).string() + "' --report '" +
           (dir.Path() / "report.json").string() + "'";
}

constexpr std::string_view ThirdTrailShort =
    R"({"MapLevel":1,"LevelDistance":10.0,"TrailLevel":2,"SelectedTrail":2,"CharacterLevel":1,)"
    R"("SelectedCharacter":1,"Money":2300})";

// A pressed in the main mode taps: three presses earn more than the runner alone does in the same time.
TEST(WindowSmokeTest, TheGamepadsATapsInTheMainMode) {
    long long money[2] = {0, 0};
    for (const bool press : {false, true}) {
        Testing::TempDir dir;
        dir.Write("data/Saves/Player.json", std::string(ThirdTrailShort));
        dir.Write("input.txt", press ? "0.5 gamepad attach\n1 gamepad press A\n1.3 gamepad press A\n"
                                       "1.6 gamepad press A\n"
                                     : "0.5 gamepad attach\n");
        // One picture makes the run lockstep, so both runs see the same frames.
        PlayAndCheckPictures(dir, GamepadCommand(dir, "input.txt", 2.5), {{"main.png", 2.0}});
        if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
            return;
        std::ifstream reportFile(dir.Path() / "report.json");
        money[press] = nlohmann::json::parse(reportFile)["progress"]["Money"].get<long long>();
    }
    EXPECT_GT(money[1], money[0]) << "A earned nothing";
}

// Back opens the bag, the shoulders pick its tabs (the script's click finds the bag shown) and B closes it:
// three screens, each unlike the others.
TEST(WindowSmokeTest, TheGamepadOpensTheBagPicksItsTabsAndClosesIt) {
    Testing::TempDir dir;
    dir.Write("data/Saves/Player.json", std::string(ThirdTrailShort));
    dir.Write("input.txt", "0.5 gamepad attach\n"
                           "2.5 gamepad press Back\n"
                           "3 gamepad press RightShoulder\n"
                           "3.9 click BagCloseButton\n"
                           "4.1 gamepad press Back\n"
                           "4.5 gamepad press LeftShoulder\n"
                           "5.1 gamepad press B\n");
    PlayAndCheckPictures(dir, GamepadCommand(dir, "input.txt", 6.0),
                         {{"characters.png", 3.7}, {"trails.png", 4.9}, {"closed.png", 5.9}});
}

// A whole race played with a gamepad from a save one purchase short of the third trail: X buys it, Y
// enters the race, the stick steers through the collection (so the hint for a player who does not steer
// never shows) and follows the arrow, the pad is pulled out and plugged in again halfway and still steers,
// A claims and the main mode comes back.
TEST(WindowSmokeTest, PlaysAWholeRaceWithAGamepadThatIsPulledOutAndPluggedInAgain) {
    Testing::TempDir dir;
    dir.Write("data/Saves/Player.json", std::string(ThirdTrailShort));
    dir.Write("input.txt", "0.5 gamepad attach\n"
                           "3 gamepad press X\n"
                           "4 gamepad press Y\n"
                           "9 gamepad stick 0.7 0.7\n"
                           "12 gamepad stick -0.7 0.7\n"
                           "15 gamepad stick 0 1\n"
                           "18 gamepad detach\n"
                           "19 gamepad attach\n"
                           "19.5 gamepad stick 0.7 -0.7\n"
                           "22 gamepad stick -0.7 -0.7\n"
                           "25 gamepad stick 0 1\n"
                           "36 gamepad stick 0 0\n"
                           "40 gamepad press A\n"
                           "41 gamepad press A\n"
                           "42 gamepad press A\n");
    PlayAndCheckPictures(dir, GamepadCommand(dir, "input.txt", 46.0),
                         {{"collection.png", 14.0}, {"flight.png", 32.0}, {"back.png", 45.0}});
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;

    std::ifstream reportFile(dir.Path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(reportFile);
    EXPECT_EQ(report["state"], "Main");
    EXPECT_EQ(report["progress"]["TrailLevel"], 3);
    ASSERT_TRUE(report["lastRace"].is_object()) << report;
    EXPECT_TRUE(report["lastRace"]["claimed"].get<bool>());
    for (const nlohmann::json& racer : report["lastRace"]["racers"]) {
        if (racer["player"].get<bool>()) {
            EXPECT_GT(racer["distance"].get<double>(), 100.0) << racer;
        }
    }
    const std::string log = dir.Read("log.txt");
    EXPECT_NE(log.find("Gamepad 1 connected"), std::string::npos) << "the pad came back as a new one\n"
                                                                  << log;
    EXPECT_EQ(log.find("Race hint: Drag to collect stars"), std::string::npos) << "the stick did not steer";
}

// A new player's first race: the thumb stays off the stick for the first seconds of the collection and
// again when the wall drops, and the hints come in order, the drag hint first, then the arrow's; the
// player then follows the arrow, which is stored so that the hints end.
TEST(WindowSmokeTest, AFirstRaceWithoutSteeringShowsTheHintsInOrder) {
    Testing::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    dir.Write("data/Saves/Player.json",
              R"({"MapLevel":1,"LevelDistance":10.0,"TrailLevel":2,"SelectedTrail":2,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":2300})");
    // The keen player buys the third trail and enters the race; the script holds the stick from the
    // countdown on, so the keen thumb never steers.
    const std::string script = dir.Write("input.txt", "5 joystick 0 0\n"
                                                      "11.5 joystick 0.7 0.7\n"
                                                      "13 joystick -0.7 0.7\n"
                                                      "15 joystick 0 0\n"
                                                      "26 joystick 0 1\n")
                                   .string();
    const Shots shots{{"drag.png", 10.2}, {"follow.png", 24.5}};
    std::string command =
        std::string(
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen '") +
        STREAKLINE_BINARY + "' --seconds 28 --auto-buy --seed 1 --width 480 --height 270 --data-dir '" +
        data + "' --input-script '" + script + "'";
    PlayAndCheckPictures(dir, command, shots);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;

    std::ifstream logFile(dir.Path() / "log.txt");
    const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
    const std::size_t drag = log.find("Race hint: Drag to collect stars");
    const std::size_t follow = log.find("Race hint: Follow the arrow!");
    ASSERT_NE(drag, std::string::npos) << log;
    ASSERT_NE(follow, std::string::npos) << log;
    EXPECT_LT(drag, follow);
    EXPECT_LT(drag, log.find("drag.png")) << "the drag hint is on the first picture";
    EXPECT_LT(follow, log.find("follow.png")) << "the arrow's hint is on the second picture";
    std::ifstream settings(dir.Path() / "data" / "Settings.json");
    const nlohmann::json stored = nlohmann::json::parse(settings);
    EXPECT_EQ(stored["RaceGuideLearned"], 1);
}

// The largest difference of one channel between two pictures inside a box.
int LargestDifferenceIn(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int largest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4 + c;
                largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
            }
    return largest;
}

// Screenshot runs draw the 3D scene at the full size unless asked; at half the size the world is
// stretched over the window while the HUD (the bag button and its label) is drawn at the window's own.
TEST(WindowSmokeTest, AHalfRenderScaleStretchesTheWorldAndKeepsTheHudSharp) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    Testing::TempDir dir;
    std::vector<Picture> pictures;
    for (const char* scale : {"", "--render-scale 1", "--render-scale 0.5"}) {
        SCOPED_TRACE(scale);
        const std::string shot = (dir.Path() / "shot.png").string(), log = (dir.Path() / "log.txt").string();
        const std::string command =
            std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                        "SDL_VIDEODRIVER=offscreen '") +
            STREAKLINE_BINARY + "' " + scale + " --seconds 2 --seed 1 --width 480 --height 270 --data-dir '" +
            (dir.Path() / "data").string() + "' --screenshot '" + shot + "' --at 2 > '" + log + "' 2>&1";
        if (std::system(command.c_str()) != 0) {
            if (std::system(("grep -q 'cannot be created\\|video cannot start' '" + log + "'").c_str()) == 0)
                GTEST_SKIP() << "no OpenGL context on this machine";
            FAIL() << "the program failed, see " << log;
        }
        pictures.push_back(ReadPng(shot));
        ASSERT_EQ(pictures.back().width, 480);
        ASSERT_EQ(pictures.back().height, 270);
        std::filesystem::remove_all(dir.Path() / "data");
    }
    EXPECT_EQ(pictures[0].pixels, pictures[1].pixels) << "a screenshot run draws at the full scale";
    // The bag button's face and label, lower left.
    EXPECT_LE(LargestDifferenceIn(pictures[1], pictures[2], 18, 212, 58, 250), 2);
    // The world to the right of the road.
    EXPECT_GT(MeanDifference(pictures[1], pictures[2]), 0.5);
    EXPECT_GT(LargestDifferenceIn(pictures[1], pictures[2], 300, 90, 480, 200), 40);

    const std::string refused =
        std::string("'") + STREAKLINE_BINARY + "' --render-scale 0.4 > /dev/null 2>&1";
    EXPECT_NE(std::system(refused.c_str()), 0) << "a scale under a half is refused";
}

// The audio device opens beside the game after the first frame; without one the window plays on and
// says why once, whether the device's answer comes during the run or only as a short run ends.
TEST(WindowSmokeTest, WithoutAnAudioDeviceTheWindowPlaysOnAndSaysSoOnce) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    for (const char* length : {"--benchmark-frames 1", "--seconds 2"}) {
        SCOPED_TRACE(length);
        Testing::TempDir dir;
        const std::string log = (dir.Path() / "log.txt").string();
        const std::string command =
            std::string(
                "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
                "SDL_AUDIODRIVER=no-such-driver '") +
            STREAKLINE_BINARY + "' " + length + " --seed 1 --width 480 --height 270 --data-dir '" +
            (dir.Path() / "data").string() + "' > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream output(log);
        const std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
        if (status != 0 && text.find("cannot be created") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context on this machine";
        EXPECT_EQ(status, 0) << text;
        const std::string notice = "Playing without sound: ";
        const std::size_t at = text.find(notice);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(notice, at + 1), std::string::npos) << "said twice:\n" << text;
    }
}

// A software driver queues every frame the program does not wait for; 600 unpaced frames with two render
// threads, the slowest set-up, once held over 2 GB. The program waits on the frame before last.
TEST(WindowSmokeTest, SixHundredUnpacedFramesKeepThePeakResidentMemoryBounded) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    Testing::TempDir dir;
    const std::string log = (dir.Path() / "log.txt").string();
    const std::string command =
        std::string(
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
            "LP_NUM_THREADS=2 '") +
        STREAKLINE_BINARY + "' --benchmark-frames 600 --taps-per-second 4 --seed 1 --data-dir '" +
        (dir.Path() / "data").string() + "' > '" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        if (std::system(("grep -q 'cannot be created\\|video cannot start' '" + log + "'").c_str()) == 0)
            GTEST_SKIP() << "no OpenGL context on this machine";
        FAIL() << "the program failed, see " << log;
    }
    std::ifstream output(log);
    const std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    const std::string marker = "peak resident memory ";
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    const long long peakKb = std::stoll(text.substr(at + marker.size()));
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's shadow memory and quarantine come on top (about 650 MB here); without the wait
    // the run holds several gigabytes either way.
    constexpr long long LimitKb = 1000 * 1024;
#else
    constexpr long long LimitKb = 200 * 1024;
#endif
    EXPECT_LT(peakKb, LimitKb) << text;
}

} // namespace

// The X server going away under the game ends it (Xlib's doing), but first the progress is stored and
// the last line says so: the file holds the income earned since the start, which no save point stored.
TEST(WindowSmokeTest, ADisplayThatGoesAwayEndsTheGameWithItsProgressSaved) {
    if (std::system((std::string("'") + STREAKLINE_BINARY + "' --has-window").c_str()) != 0)
        GTEST_SKIP() << "this build has no window";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Xvfb here (scripts/install-deps.sh installs it)";
    Testing::TempDir dir;
    dir.Write("data/Saves/Player.json",
              R"({"MapLevel":1,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
              R"("CharacterLevel":1,"SelectedCharacter":1,"Money":834})");
    const std::string folder = dir.Path().string();
    // Xvfb picks a free display and writes its number once it takes clients; the game is left to play
    // four seconds past its first line (longer in the slower sanitizer build), then the server goes. No
    // session bus: libdbus would try to start one through the display, and may hang there.
    const std::string script =
        "cd '" + folder +
        "'\n"
        "Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>display >xvfb.txt 2>&1 &\n"
        "xvfb=$!\n"
        "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done\n"
        "DISPLAY=:$(cat display) DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" timeout -k 10 " +
        std::to_string(STREAKLINE_PROGRAM_LIMIT_SECONDS) + " '" + STREAKLINE_BINARY +
        "' --seed 1 --width 480 --height 270 --data-dir data >log.txt 2>&1 &\n"
        "game=$!\n"
        "for i in $(seq 600); do grep -q '^Window' log.txt && break; sleep 0.1; done\n"
        "sleep " +
        std::to_string(STREAKLINE_PROGRAM_LIMIT_SECONDS / 15) +
        "\n"
        "kill $xvfb\n"
        "wait $game\n"
        "echo $? >status\n";
    const std::filesystem::path file = dir.Write("lose-the-display.sh", script);
    ASSERT_EQ(std::system(("bash '" + file.string() + "'").c_str()), 0);
    const std::string log = dir.Read("log.txt");
    if (log.find("cannot be created") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context on this display";
    EXPECT_EQ(dir.Read("status"), "1\n") << log;
    EXPECT_NE(log.find("streakline: the display went away; the progress is saved"), std::string::npos) << log;
    const nlohmann::json saved = nlohmann::json::parse(dir.Read("data/Saves/Player.json"));
    EXPECT_EQ(saved["MapLevel"], 1) << saved;
    EXPECT_GT(saved["Money"].get<long long>(), 834) << saved;
}

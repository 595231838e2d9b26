#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/BakedFont.h"
#include "app/MilestoneLog.h"
#include "app/PlayerProfile.h"
#include "app/Session.h"
#include "app/Soak.h"
#include "content/StreaklineGame.h"
#include "platform/base/Debug.h"
#include "platform/graphics/Font.h"
#include "platform/io/ResourceFolder.h"
#include "services/BuildInfo.h"
#ifdef STREAKLINE_HAS_WINDOW
#include "app/WindowPlacement.h"
#include "app/WindowRunner.h"
#include "platform/render/Window.h"
#endif

namespace {

std::atomic<bool> g_Stop{false};

// The longest run asked of the game: about 31 years of game time, far more than any soak, and few enough
// frames for any counter.
constexpr double MaxSeconds = 1e9;

// A number from `lowest` to `highest`, refusing what the plain range checks let through (NaN, infinity),
// with a message that states the bounds as they were given.
CLI::Validator FiniteRange(double lowest, double highest, std::string_view bounds) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && std::isfinite(value) && value >= lowest &&
                value <= highest)
                return {};
            return fmt::format("'{}' is not a number from {}", text, bounds);
        },
        fmt::format("number from {}", bounds));
}

// A seed is a whole number from 0 to 2^64 - 1 in plain decimal digits; anything else would play as some
// other seed.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The folder named with --resources, else the first of the usual places that holds the game's data (an
// error naming every folder tried when none does).
std::filesystem::path FindResources(const std::string& chosen) {
    Platform::ResourceFolder::Places places;
    places.application = "streakline";
    places.marker = "GameData";
    if (!chosen.empty())
        places.chosen = chosen;
#ifdef STREAKLINE_HAS_WINDOW
    places.executableFolder = Platform::Window::ExecutableFolder();
#else
    places.executableFolder = Platform::ResourceFolder::ExecutableFolder();
#endif
    if (const char* dataDirs = std::getenv("XDG_DATA_DIRS"))
        places.dataDirs = dataDirs;
    places.installedDataFolder = STREAKLINE_INSTALLED_DATA_DIR;
    return Platform::ResourceFolder::Find(places);
}

void RequestStop(int) {
    g_Stop.store(true);
}

// The game's face, used to draw and to lay text out, so headless runs measure as the window draws.
// Without it the layout keeps its estimate and the window shows no text.
std::unique_ptr<Platform::Font> LoadFont(const std::filesystem::path& resourceRoot) {
    try {
        return std::make_unique<Platform::Font>(Platform::Font::FindDefaultPath({}, resourceRoot),
                                                BakedFont());
    } catch (const Platform::Error& error) {
        Platform::Debug::Logf("No font, text is measured by estimate: {}", error.what());
        return nullptr;
    }
}

// The session booted, with the face that measures its text (and that the window draws it with); the
// session goes first.
struct BootedGame {
    std::unique_ptr<Platform::Font> font;
    std::unique_ptr<Session> session;
};

// With playFirstFrame the session also plays its first frame, which the window then shows first.
BootedGame BootGame(Session::Options options, std::unique_ptr<Platform::Game> game, bool playFirstFrame) {
    BootedGame booted;
    booted.font = LoadFont(*options.resourceDir);
    if (const Platform::Font* face = booted.font.get())
        options.textMeasure = [face](std::string_view text, float size) { return face->Measure(text, size); };
    booted.session = std::make_unique<Session>(std::move(options), std::move(game));
    booted.session->Boot();
    if (playFirstFrame)
        booted.session->Step();
    return booted;
}

// Checked after the last byte left the stream's buffer and the file was closed: a full disk shows only
// then. Says why on failure.
bool WriteJson(const char* what, const std::string& path, const nlohmann::ordered_json& json, int indent) {
    std::ofstream file(path);
    file << json.dump(indent) << '\n';
    file.flush();
    file.close();
    if (!file.fail())
        return true;
    std::fflush(stdout);
    std::fprintf(stderr, "streakline: Cannot write %s to '%s': %s\n", what, path.c_str(),
                 std::strerror(errno));
    return false;
}

// The end of every run that played: the report when asked for, then, as the last line, what the player
// would lose, as the end of the run could not keep it. Returns the exit status, from `status` on.
int Finish(Session& session, const std::string& reportPath, int status) {
    if (!reportPath.empty() && !WriteJson("the report", reportPath, session.Report(), 2))
        status = 2;
    if (const std::string notSaved = session.NotSaved(); !notSaved.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "streakline: not saved: %s\n", notSaved.c_str());
        status = 3;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Only the window reads it, to time its first frame; it is taken before anything else happens.
    [[maybe_unused]] const auto startedAt = std::chrono::steady_clock::now();
    CLI::App app{"Streakline: an idle runner with a trail shop and a race mode.", "streakline"};
    Session::Options options;
    bool headless = false;
    double seconds = -1.0;
    std::string reportPath;
    std::string dataDir;
    std::string resourceDir;
    std::string seed;
    app.set_version_flag("--version", fmt::format("streakline {}\n{}\n{}", MyGame::BuildInfo::Version(),
                                                  MyGame::BuildInfo::Source(), MyGame::BuildInfo::Build()));
    app.add_flag("--headless", headless, "Run the game loop without a window (60 fixed steps per second)");
    app.add_option("--seconds", seconds, "Stop after this many seconds of game time, then quit (saving)")
        ->check(FiniteRange(0.0, MaxSeconds, "0 to 1e9"));
    auto* tapsOption =
        app.add_option("--taps-per-second", options.tapsPerSecond, "Tap the background at this rate")
            ->check(FiniteRange(0.0, 60.0, "0 to 60"));
    auto* autoBuyOption = app.add_flag("--auto-buy", options.autoBuy,
                                       "Press the buy button of the next trail whenever it shows");
    // An empty name would quietly play into the per-user folder.
    app.add_option("--data-dir", dataDir, "Keep the save files in this folder instead of the per-user one")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "an empty folder name names no folder" : std::string();
            },
            "folder"));
    app.add_option("--resources", resourceDir,
                   "Read the game's resources from this folder (else the first that holds them of: "
                   "resources/ beside the program, ../share/streakline/ from it, streakline/ in each "
                   "$XDG_DATA_DIRS folder, the install prefix's share/streakline/)")
        ->check(CLI::ExistingDirectory);
    auto* seedOption =
        app.add_option("--seed", seed, "Seed every random draw of the game, so a run repeats exactly")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    return ParseSeed(text) ? std::string()
                                           : fmt::format("'{}' is not a whole number from 0 to {}", text,
                                                         std::numeric_limits<std::uint64_t>::max());
                },
                "whole number from 0 to 2^64-1"));
    long long awaySeconds = -1;
    app.add_option("--away", awaySeconds, "Start as if the player had been away this many seconds")
        ->check(CLI::Range(0LL, 1000000000LL));
    std::string inputScriptPath;
    app.add_option("--input-script", inputScriptPath,
                   "Feed the timed inputs of this file (see docs/input-script.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--report", reportPath, "Write the final state as JSON to this file");
    std::string profile;
    std::string milestonesPath;
    app.add_option("--profile", profile, "Headless: play as this kind of player (sets taps and buying)")
        ->check(CLI::IsMember(PlayerProfile::Names()))
        ->excludes(tapsOption)
        ->excludes(autoBuyOption);
    app.add_option("--milestones", milestonesPath,
                   "Headless: write when each milestone came and the money over time as JSON to this file");
    bool soak = false;
    app.add_flag("--soak", soak,
                 "Headless: play as a restless player for --seconds, checking the game at every level end");
    bool hasWindow = false;
    app.add_flag("--has-window", hasWindow, "Exit 0 when this build can open a window");
    std::vector<std::string> screenshotFiles;
    std::vector<double> screenshotTimes;
    int benchmarkFrames = 0;
    double benchmarkFrom = 0.0;
    int windowWidth = 1280;
    int windowHeight = 720;
    app.add_option("--screenshot", screenshotFiles, "Write what the window shows to this PNG (with --at)");
    app.add_option("--at", screenshotTimes, "Game time in seconds of each --screenshot, in the same order")
        ->check(FiniteRange(0.0, MaxSeconds, "0 to 1e9"));
    app.add_option("--benchmark-frames", benchmarkFrames, "Draw this many frames and print their times")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--benchmark-from", benchmarkFrom, "Time only the frames from this game time on")
        ->check(FiniteRange(0.0, MaxSeconds, "0 to 1e9"));
    std::string renderScale;
    app.add_option("--render-scale", renderScale,
                   "Draw the 3D scene at this share of the window's width and height (0.5 to 1), or 'auto' "
                   "to follow the frame time (the default; 1 with --screenshot)")
        ->check(CLI::IsMember({"auto"}) | FiniteRange(0.5, 1.0, "0.5 to 1"));
    app.add_option("--width", windowWidth, "Window width in points")->check(CLI::Range(64, 8192));
    app.add_option("--height", windowHeight, "Window height in points")->check(CLI::Range(64, 8192));
    CLI11_PARSE(app, argc, argv);
    if (screenshotFiles.size() != screenshotTimes.size()) {
        std::fprintf(stderr, "streakline: every --screenshot needs its --at\n");
        return 1;
    }

    if (hasWindow) {
#ifdef STREAKLINE_HAS_WINDOW
        return 0;
#else
        return 1;
#endif
    }
    if (!dataDir.empty())
        options.dataDir = dataDir;
    if (*seedOption)
        options.seed = ParseSeed(seed);
    if (!profile.empty())
        PlayerProfile::Find(profile).Apply(options);
#ifndef STREAKLINE_HAS_WINDOW
    if (!headless) {
        std::fprintf(stderr, "streakline: this build has no window; running headless\n");
        headless = true;
    }
#endif

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    try {
        options.resourceDir = FindResources(resourceDir);
        if (!inputScriptPath.empty())
            options.inputScript = InputScript::Load(inputScriptPath);
        // A screen in a window waits for its player: only the headless autoplay presses Next for it, and
        // the soak player presses its own buttons.
        if (soak || !headless)
            options.autoNext = false;
        options.presenting = !headless;
        options.backgroundWrites = true;
        auto game = std::make_unique<MyGame::StreaklineGame>();
        if (awaySeconds >= 0)
            game->SetAwayAtStart(awaySeconds);
#ifdef STREAKLINE_HAS_WINDOW
        std::unique_ptr<WindowRunner> window;
        BootedGame booted;
        if (!headless) {
            WindowRunner::Options windowOptions;
            windowOptions.width = windowWidth;
            windowOptions.height = windowHeight;
            windowOptions.title = game->Name();
            windowOptions.seconds = seconds;
            windowOptions.benchmarkFrames = benchmarkFrames;
            windowOptions.benchmarkFrom = benchmarkFrom;
            windowOptions.stop = &g_Stop;
            // Pictures are taken at the full scale unless asked, so they do not hang on the machine's pace.
            if (renderScale.empty() && !screenshotFiles.empty())
                windowOptions.sceneScale = 1.0f;
            else if (!renderScale.empty() && renderScale != "auto")
                windowOptions.sceneScale = std::stof(renderScale);
            windowOptions.startedAt = startedAt;
            // Mappings for pads SDL does not know, in SDL's database format; optional.
            windowOptions.gamepadMappings = *options.resourceDir / "gamecontrollerdb.txt";
            // A played run opens the window where the player left it; pictures and timings keep theirs.
            windowOptions.remember = screenshotFiles.empty() && benchmarkFrames == 0;
            if (const auto stored = windowOptions.remember
                                        ? WindowPlacement::Load(game->Name(), options.dataDir)
                                        : std::nullopt) {
                if (!app.count("--width") && !app.count("--height")) {
                    windowOptions.width = windowWidth = stored->size.x;
                    windowOptions.height = windowHeight = stored->size.y;
                }
                windowOptions.position = stored->position;
                windowOptions.fullScreen = stored->fullScreen;
            }
            for (std::size_t i = 0; i < screenshotFiles.size(); ++i)
                windowOptions.screenshots.push_back({screenshotFiles[i], screenshotTimes[i]});
            // The game boots and plays its first frame beside the window: making the window is mostly the
            // GL driver loading and setting itself up, time in which the game's whole start-up fits. It
            // boots for the window's size in points; the run then gives it the drawable's.
            options.screenWidth = windowWidth;
            options.screenHeight = windowHeight;
            std::future<BootedGame> booting =
                std::async(std::launch::async, BootGame, options, std::move(game), true);
            window = std::make_unique<WindowRunner>(std::move(windowOptions));
            booted = booting.get();
        } else {
            booted = BootGame(options, std::move(game), false);
        }
#else
        BootedGame booted = BootGame(options, std::move(game), false);
#endif
        Session& session = *booted.session;
#ifdef STREAKLINE_HAS_WINDOW
        if (window) {
            window->Run(session, booted.font.get());
            if (const WindowRunner::BenchmarkResult& bench = window->Benchmark(); bench.frames > 0) {
                const std::string scale =
                    bench.sceneScaleFollowsFrameTime
                        ? fmt::format("3D scale {:.0f} % (min {:.0f} %, max {:.0f} %)",
                                      bench.meanSceneScale * 100.0, bench.minSceneScale * 100.0f,
                                      bench.maxSceneScale * 100.0f)
                        : fmt::format("3D scale {:.0f} % (fixed)", bench.meanSceneScale * 100.0);
                std::printf(
                    "benchmark: %d frames at %dx%d, mean %.2f ms (%.1f fps), p99 %.2f ms, %s, %.1f draw "
                    "calls per frame, first frame after %.0f ms, peak resident memory %zu KiB\n",
                    bench.frames, bench.drawableSize.x, bench.drawableSize.y, bench.meanMilliseconds,
                    1000.0 / bench.meanMilliseconds, bench.p99Milliseconds, scale.c_str(),
                    bench.drawCallsPerFrame, bench.firstFrameMilliseconds, bench.peakResidentKb);
            }
        }
#endif
        int status = 0;
        if (soak) {
            if (!headless || seconds < 0.0)
                throw Platform::Error("--soak runs headless for a set --seconds");
            Soak player(session, options.seed.value_or(1));
            const Soak::Result& result = player.Run(seconds);
            std::printf(
                "soak: %lld frames, %d levels, %d purchases, %d bag visits, %d races, resident memory "
                "%zu KiB after the first levels and %zu KiB at the end\n",
                result.frames, result.levelsCompleted, result.purchases, result.bagVisits, result.races,
                result.residentStartKb, result.residentEndKb);
            std::fflush(stdout);
            for (const std::string& violation : result.violations)
                std::fprintf(stderr, "soak: %s\n", violation.c_str());
            session.Quit();
            if (!result.violations.empty())
                status = 1;
        } else {
            const long long frames = seconds >= 0.0 ? std::llround(seconds / Session::FrameSeconds) : -1;
            std::optional<MilestoneLog> milestones;
            if (!milestonesPath.empty())
                milestones.emplace();
            while (headless && !g_Stop.load() && !session.Engine().QuitRequested() &&
                   (frames < 0 || session.Engine().FrameCount() < frames)) {
                session.Step();
                if (milestones)
                    milestones->Observe(session.Engine().TimeExact());
            }
            session.Quit();
            std::printf("%s\n", session.Summary().c_str());
            if (milestones && !WriteJson("the milestones", milestonesPath, milestones->Json(), -1))
                status = 2;
        }
        return Finish(session, reportPath, status);
    } catch (const std::exception& error) {
        // Nothing is saved after a failure: a file that failed to load stays as it was.
        std::fprintf(stderr, "streakline: %s\n", error.what());
        return 2;
    }
}

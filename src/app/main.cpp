#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/Session.h"
#include "content/StreaklineGame.h"

namespace {

std::atomic<bool> g_Stop{false};

void RequestStop(int) {
    g_Stop.store(true);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Streakline: an idle runner with a trail shop and a race mode.", "streakline"};
    Session::Options options;
    bool headless = false;
    double seconds = -1.0;
    std::string reportPath;
    std::string dataDir;
    std::string resourceDir;
    std::uint64_t seed = 0;
    app.set_version_flag("--version", std::string("streakline ") + STREAKLINE_VERSION);
    app.add_flag("--headless", headless, "Run the game loop without a window (60 fixed steps per second)");
    app.add_option("--seconds", seconds, "Stop after this many seconds of game time, then quit (saving)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--taps-per-second", options.tapsPerSecond, "Tap the background at this rate")
        ->check(CLI::Range(0.0, 60.0));
    app.add_flag("--auto-buy", options.autoBuy, "Press the buy button of the next trail whenever it shows");
    app.add_option("--data-dir", dataDir, "Keep the save files in this folder instead of the per-user one");
    app.add_option("--resources", resourceDir, "Read the game's resources from this folder")
        ->check(CLI::ExistingDirectory);
    auto* seedOption =
        app.add_option("--seed", seed, "Seed every random draw of the game, so a run repeats exactly");
    std::string inputScriptPath;
    app.add_option("--input-script", inputScriptPath,
                   "Feed the timed inputs of this file (see docs/input-script.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--report", reportPath, "Write the final state as JSON to this file");
    bool hasWindow = false;
    app.add_flag("--has-window", hasWindow, "Exit 0 when this build can open a window");
    CLI11_PARSE(app, argc, argv);

    if (hasWindow) {
#ifdef STREAKLINE_HAS_WINDOW
        return 0;
#else
        return 1;
#endif
    }
    if (!dataDir.empty())
        options.dataDir = dataDir;
    if (!resourceDir.empty())
        options.resourceDir = resourceDir;
    if (*seedOption)
        options.seed = seed;
    if (!headless)
        std::fprintf(stderr, "streakline: this build has no window yet; running headless\n");

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    try {
        if (!inputScriptPath.empty())
            options.inputScript = InputScript::Load(inputScriptPath);
        Session session(options, std::make_unique<MyGame::StreaklineGame>());
        session.Boot();
        const long long frames = seconds >= 0.0 ? std::llround(seconds / Session::FrameSeconds) : -1;
        while (!g_Stop.load() && !session.Engine().QuitRequested() &&
               (frames < 0 || session.Engine().FrameCount() < frames))
            session.Step();
        session.Quit();
        std::printf("%s\n", session.Summary().c_str());
        if (!reportPath.empty()) {
            std::ofstream report(reportPath);
            report << session.Report().dump(2) << '\n';
            if (!report)
                throw Platform::Error("Cannot write the report to '" + reportPath + "'");
        }
    } catch (const std::exception& error) {
        // Nothing is saved after a failure: a file that failed to load stays as it was.
        std::fprintf(stderr, "streakline: %s\n", error.what());
        return 2;
    }
    return 0;
}

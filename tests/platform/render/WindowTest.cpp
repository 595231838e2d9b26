// The real window with the game's runner on it: window events pushed through SDL, real time from a clock
// the test keeps, and resizes and full screen seen through a virtual X display.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "app/InputScript.h"
#include "app/Session.h"
#include "app/WindowRunner.h"
#include "content/StreaklineGame.h"
#include "platform/base/Error.h"
#include "platform/base/Rect.h"
#include "platform/graphics/Font.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Rect;

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushKey(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The GL driver leaves a few allocations behind when its window goes, made and lost inside the driver
// (it is unloaded then, so no suppression can name it): while a test's window lives, what is allocated
// on this thread is left out of the leak check. The game's own leaks are checked by the tests without
// a window.
class DriverAllocationsUnchecked {
public:
    DriverAllocationsUnchecked() {
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable();
#endif
    }
    ~DriverAllocationsUnchecked() {
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }
    DriverAllocationsUnchecked(const DriverAllocationsUnchecked&) = delete;
    DriverAllocationsUnchecked& operator=(const DriverAllocationsUnchecked&) = delete;
};

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

// A player one purchase short of the race steers it with a held arrow key, then the window loses the
// focus for a long minute: the game stands still (no frame, no income), the sound pauses and the stick
// lets go although the key's release never comes. With the focus back the game goes on at one frame per
// frame, with no burst of frames made up for the time away, and the stick stays centred.
TEST(WindowTest, LosingTheFocusPausesTheGameAndItGoesOnWithoutATimeJump) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No audio device: the engine's audio service, which the pause reaches, records instead.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Testing::TempDir dir;
    dir.Write("Saves/Player.json",
              R"({"MapLevel":1,"LevelDistance":10.0,"TrailLevel":2,"SelectedTrail":2,"CharacterLevel":1,)"
              R"("SelectedCharacter":1,"Money":2300})");
    Session::Options options;
    options.dataDir = dir.Path();
    options.seed = 1;
    options.autoBuy = true;
    // The script takes the stick as the race opens, so only the keys steer it.
    options.inputScript = InputScript::Parse("5 joystick 0 0\n", "test script");
    Session session(options, std::make_unique<MyGame::StreaklineGame>());

    enum class Phase { Racing, Steering, Away, Back, Done };
    Phase phase = Phase::Racing;
    Clock::time_point now{};
    int looks = 0;
    double steerFrom = 0.0, pausedAt = 0.0;
    std::uint64_t pausedFrames = 0;
    std::string pausedProgress;
    int awayLooks = 0, framesBack = 0;
    const auto progress = [&session] { return session.Report()["progress"].dump(); };

    WindowRunner::Options windowOptions;
    windowOptions.width = 320;
    windowOptions.height = 180;
    windowOptions.clock = [&]() -> Clock::time_point {
        Platform::Engine& engine = session.Engine();
        const double time = engine.TimeExact();
        Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick");
        if (++looks > 60 * 120 && phase != Phase::Done) {
            ADD_FAILURE() << "the run never got through its phases; stuck in phase "
                          << static_cast<int>(phase);
            phase = Phase::Done;
            PushQuit();
        }
        switch (phase) {
        case Phase::Racing:
            if (stick && stick->IsInteractable()) {
                PushKey(SDL_KEYDOWN, SDLK_RIGHT);
                steerFrom = time;
                phase = Phase::Steering;
            }
            break;
        case Phase::Steering:
            if (time > steerFrom + 0.5) {
                EXPECT_GT(stick->Axes().x, 0.5f) << "the held key steers";
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                pausedAt = time;
                pausedFrames = engine.FrameCount();
                pausedProgress = progress();
                phase = Phase::Away;
            }
            break;
        case Phase::Away:
            // A second of real time per look: a minute away in all.
            now += std::chrono::seconds(1);
            EXPECT_EQ(engine.TimeExact(), pausedAt);
            EXPECT_EQ(engine.FrameCount(), pausedFrames);
            EXPECT_TRUE(engine.Audio().Paused());
            EXPECT_EQ(stick->Axes(), glm::vec2(0.0f)) << "the stick let go with the focus";
            if (++awayLooks == 60) {
                EXPECT_EQ(progress(), pausedProgress) << "nothing was earned or run while away";
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                phase = Phase::Back;
            }
            return now;
        case Phase::Back:
            EXPECT_FALSE(engine.Audio().Paused());
            EXPECT_EQ(stick->Axes(), glm::vec2(0.0f)) << "no key is stuck";
            // At one frame of real time per look, the game has gone on by at most a frame a look since
            // it was paused: the time away was not played.
            EXPECT_LE(time - pausedAt, (framesBack + 1) * static_cast<double>(Session::FrameSeconds) + 1e-9);
            if (++framesBack == 30) {
                EXPECT_GT(time, pausedAt) << "the game went on";
                phase = Phase::Done;
                PushQuit();
            }
            break;
        case Phase::Done:
            break;
        }
        now += std::chrono::microseconds(16'667);
        return now;
    };
    const DriverAllocationsUnchecked unchecked;
    std::unique_ptr<WindowRunner> runner;
    try {
        runner = std::make_unique<WindowRunner>(std::move(windowOptions));
    } catch (const Platform::Error& error) {
        Platform::DataFolder::SetOverride({});
        GTEST_SKIP() << "no window here: " << error.what();
    }
    session.Boot();
    session.Step();
    runner->Run(session, nullptr);
    session.Quit();
    runner.reset();
    Platform::DataFolder::SetOverride({});
    EXPECT_EQ(phase, Phase::Done);
}

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // RGBA
};

Picture ReadPng(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data)
        return picture;
    picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

// The mean colour (0 to 255 a channel) of a box of the picture, given as a share of a rectangle.
glm::vec3 MeanColor(const Picture& picture, const Rect& rect, glm::vec2 from, glm::vec2 to) {
    const int x0 = std::max(0, static_cast<int>(rect.x + rect.width * from.x));
    const int y0 = std::max(0, static_cast<int>(rect.y + rect.height * from.y));
    const int x1 = std::min(picture.width, static_cast<int>(rect.x + rect.width * to.x));
    const int y1 = std::min(picture.height, static_cast<int>(rect.y + rect.height * to.y));
    glm::vec3 total(0.0f);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            total += glm::vec3(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]);
            ++count;
        }
    return count > 0 ? total / static_cast<float>(count) : glm::vec3(-1.0f);
}

float Brightness(glm::vec3 color) {
    return (color.r + color.g + color.b) / 3.0f;
}

// A virtual X display of 1920x1080 points with a window manager, for the test's life: the offscreen
// driver keeps a window's surface at the size it was made, and without a manager nothing takes a window
// full screen. Display() is empty when either did not start.
class XServer {
public:
    explicit XServer(const Testing::TempDir& dir) : m_Folder(dir.Path()) {
        const std::string script =
            "cd '" + m_Folder.string() +
            "' && { Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>display >xvfb.txt 2>&1 & "
            "echo $! >xvfb-pid; } && "
            "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done && [ -s display ] && "
            "{ DISPLAY=:$(cat display) openbox --sm-disable --startup \"touch '$PWD/wm-ready'\" >wm.txt 2>&1 "
            "& "
            "echo $! >wm-pid; } && "
            "for i in $(seq 100); do [ -e wm-ready ] && break; sleep 0.1; done && [ -e wm-ready ]";
        if (std::system(script.c_str()) != 0)
            return;
        std::ifstream display(m_Folder / "display");
        std::string number;
        if (display >> number)
            m_Display = ":" + number;
    }
    ~XServer() {
        const std::string folder = m_Folder.string();
        std::system(("cd '" + folder + "' && for p in wm-pid xvfb-pid; do [ -s $p ] && kill $(cat $p); done")
                        .c_str());
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return m_Display; }

private:
    std::filesystem::path m_Folder;
    std::string m_Display;
};

} // namespace

// The running game's window turned on its side, made square and put back, then full screen with F11
// and back: each picture is of the window's new size, with the HUD laid out for it, the money pill
// at the top centre and the bag and settings buttons in their corners, where the layout puts them.
TEST(WindowTest, TheHudFollowsTheWindowThroughResizesAndFullScreen) {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Xvfb or openbox here (scripts/install-deps.sh installs them)";
    Testing::TempDir dir;
    const XServer server(dir);
    if (server.Display().empty())
        GTEST_SKIP() << "the X display did not start: " << dir.Read("xvfb.txt");
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // No session bus: libdbus would try to start one through the display, and may hang there.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    const std::filesystem::path shots = dir.Path();
    Session::Options options;
    options.dataDir = dir.Path() / "data";
    options.seed = 1;
    options.tapsPerSecond = 2.0;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());

    enum class Change { Size, FullScreenKey };
    struct Step {
        const char* name;
        Change change;
        glm::ivec2 size; // the window's size afterwards, in points (the display's when full screen)
    };
    const std::vector<Step> steps{
        {"wide", Change::Size, {1280, 720}},           {"tall", Change::Size, {720, 1280}},
        {"square", Change::Size, {1000, 1000}},        {"back", Change::Size, {1280, 720}},
        {"full", Change::FullScreenKey, {1920, 1080}}, {"windowed", Change::FullScreenKey, {1280, 720}}};
    constexpr double StepSeconds = 1.0;
    struct Seen {
        glm::ivec2 drawable{0};
        Rect money, bag, settings;
    };
    std::vector<Seen> seen(steps.size());
    std::size_t next = 0;
    Clock::time_point now{};

    WindowRunner::Options windowOptions;
    windowOptions.width = 1280;
    windowOptions.height = 720;
    for (std::size_t i = 0; i < steps.size(); ++i)
        windowOptions.screenshots.push_back(
            {shots / (std::string(steps[i].name) + ".png"), (static_cast<double>(i) + 1.5) * StepSeconds});
    windowOptions.clock = [&]() -> Clock::time_point {
        const double time = session.Engine().TimeExact();
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (next < steps.size() && time >= (static_cast<double>(next) + 1.0) * StepSeconds) {
            const Step& step = steps[next++];
            if (step.change == Change::Size)
                SDL_SetWindowSize(window, step.size.x, step.size.y);
            else
                PushKey(SDL_KEYDOWN, SDLK_F11);
        }
        if (next > 0) {
            Seen& now = seen[next - 1];
            SDL_GL_GetDrawableSize(window, &now.drawable.x, &now.drawable.y);
            const auto rectOf = [&session](std::string_view name) {
                const Platform::RectTransform* element = session.Input().FindByName(name);
                return element ? element->ScreenRect() : Rect{};
            };
            now.money = rectOf("MoneyPanel");
            now.bag = rectOf("BagButton");
            now.settings = rectOf("SettingsButton");
        }
        now += std::chrono::microseconds(16'667);
        return now;
    };
    const DriverAllocationsUnchecked unchecked;
    std::unique_ptr<WindowRunner> runner;
    try {
        runner = std::make_unique<WindowRunner>(std::move(windowOptions));
    } catch (const Platform::Error& error) {
        Platform::DataFolder::SetOverride({});
        GTEST_SKIP() << "no window here: " << error.what();
    }
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") {
        runner.reset();
        Platform::DataFolder::SetOverride({});
        GTEST_SKIP() << "SDL's video already runs on " << SDL_GetCurrentVideoDriver() << " in this process";
    }
    session.Boot();
    session.Step();
    const Platform::Font font(Platform::Font::FindDefaultPath());
    runner->Run(session, &font);
    session.Quit();
    runner.reset();
    Platform::DataFolder::SetOverride({});

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const Seen& at = seen[i];
        const Picture picture = ReadPng(shots / (std::string(steps[i].name) + ".png"));
        ASSERT_EQ(glm::ivec2(picture.width, picture.height), steps[i].size);
        ASSERT_EQ(at.drawable, steps[i].size);
        const glm::vec2 screen(steps[i].size);
        // Laid out for the size: the money pill at the top centre, the bag lower left, the gear upper right.
        EXPECT_NEAR(at.money.Center().x, screen.x / 2.0f, 1.0f);
        EXPECT_LT(at.money.Max().y, screen.y * 0.2f);
        EXPECT_LT(at.bag.Max().x, screen.x * 0.3f);
        EXPECT_GT(at.bag.y, screen.y * 0.6f);
        EXPECT_GT(at.settings.x, screen.x * 0.7f);
        EXPECT_LT(at.settings.Max().y, screen.y * 0.2f);
        // And drawn there: the pill's dark backing over the bright sky beside it, the bag's blue face, the
        // gear's dark face darker than the sky to its left.
        const float pill = Brightness(MeanColor(picture, at.money, {0.88f, 0.3f}, {0.95f, 0.7f}));
        const float besidePill = Brightness(MeanColor(picture, at.money, {1.04f, 0.3f}, {1.1f, 0.7f}));
        EXPECT_LT(pill + 60.0f, besidePill) << pill << " against " << besidePill;
        const glm::vec3 bag = MeanColor(picture, at.bag, {0.12f, 0.12f}, {0.3f, 0.3f});
        EXPECT_GT(bag.b, bag.r + 100.0f) << bag.r << " " << bag.g << " " << bag.b;
        const float gear = Brightness(MeanColor(picture, at.settings, {0.1f, 0.1f}, {0.22f, 0.22f}));
        const float besideGear = Brightness(MeanColor(picture, at.settings, {-0.3f, 0.1f}, {-0.1f, 0.22f}));
        EXPECT_LT(gear + 60.0f, besideGear) << gear << " against " << besideGear;
    }
}

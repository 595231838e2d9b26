#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "app/InputScript.h"
#include "platform/frame/SceneRenderer.h"
#include "platform/frame/SceneScaleController.h"
#include "platform/input/InputEvent.h"
#include "platform/render/DisplayWatch.h"

class Session;

namespace Platform {
class AudioBackend;
class Font;
class Haptics;
class GlRenderer;
class VirtualGamepad;
class Window;
} // namespace Platform

// The game in a window: steps the session at its fixed 1/60 s from an accumulator of real time (a long
// stall counts as at most a quarter second, so the game never spirals), draws each frame, and turns the
// window's mouse, touches and keys into the game's input. While minimised, in the background or out of
// the focus the game is paused: its clock stands still, the sound is paused, held keys, buttons and
// fingers are let go and the progress is saved; back, it goes on from where it stood, with no frames
// made up for the time away. The progress is saved too when the X display goes away under the game.
//
// Run loops on its own; a loop driven from outside (the browser's animation frames) calls Begin, Frame and
// Finish instead, and there the audio device is opened and the sound bank rendered on the game's thread.
//
// Screenshots and benchmarks run in lockstep instead: exactly one step per drawn frame, unpaced, so a
// picture shows the game at its exact time on any machine, with or without a display. Losing the focus
// there only saves, so a picture never waits on where the desktop's focus lies.
//
// The 3D scene is drawn at a share of the window's size that follows the frames' working time (without
// the wait for the display), from 50 % to 100 % in each axis, unless a fixed share is asked for; the
// overlay is always drawn at the full size.
//
// Sound goes to the audio device when one opens, else the game plays on silent after one log line; it
// pauses while the game is in the background. What the first frame does not need waits until it is
// shown: then the characters' portraits are painted, and the audio device is opened and the sound bank
// rendered beside the game (the device is handed to the game the frame it is open). Keys:
// Space taps, B opens or closes the bag, O the settings, Enter takes the next level, Escape closes the
// uppermost panel or else leaves, F11 or Alt+Enter switches full screen on and off.
//
// Gamepads come and go while the game runs. The left stick and the d-pad steer in the race as the arrow
// keys do; A presses the screen's primary button (next, claim, the reset's confirmation) or else taps, B
// closes the uppermost panel, X buys the next trail, Y enters the race, Start opens or closes the
// settings, Back the bag, and the shoulder buttons pick the bag's tabs. The input script's gamepad lines
// play through a software pad attached to the window, so they take the same way as a real pad's.
class WindowRunner {
public:
    struct Screenshot {
        std::filesystem::path file;
        double at = 0.0; // game seconds
    };
    struct Options {
        int width = 1280; // window points
        int height = 720;
        std::string title;
        // Stop once this much game time has passed; negative runs until the window closes.
        double seconds = -1.0;
        // Taken in time order; the run ends after the last one unless seconds asks for more.
        std::vector<Screenshot> screenshots;
        // Draw this many frames, then report their times; 0 is no benchmark.
        int benchmarkFrames = 0;
        // Frames drawn before this game time are neither timed nor counted (to time one stage of a race).
        double benchmarkFrom = 0.0;
        // The share of each axis of the window the 3D scene is drawn at (0.5 to 1); unset follows the
        // frame time.
        std::optional<float> sceneScale;
        // Set from a signal handler (Ctrl-C, SIGTERM): the run ends and the game quits as on closing.
        const std::atomic<bool>* stop = nullptr;
        // Where the window opens (unset centres it) and whether full screen.
        std::optional<glm::ivec2> position;
        bool fullScreen = false;
        // A gamepad mapping database read besides SDL's built-in mappings when the file is there.
        std::filesystem::path gamepadMappings;
        // Whether the window's place and full screen are stored as the player leaves them
        // (WindowPlacement): on each full-screen change and at the end of the run.
        bool remember = false;
        // When the program started, for the benchmark's time to the first frame.
        std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
        // The real time, read once per pass of the loop before the window's events (in lockstep too);
        // unset, the steady clock. Set (a test's own clock), the paused game does not sleep between its
        // looks at the window either.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };
    struct BenchmarkResult {
        int frames = 0;
        double meanMilliseconds = 0.0;
        double p99Milliseconds = 0.0;
        double drawCallsPerFrame = 0.0;
        glm::ivec2 drawableSize{0};
        double firstFrameMilliseconds = 0.0; // from the program's start until the first frame was shown
        std::size_t peakResidentKb = 0;      // the most memory the process held at once, at the end
        // The 3D scene's share of each axis over the timed frames.
        bool sceneScaleFollowsFrameTime = false;
        double meanSceneScale = 0.0;
        float minSceneScale = 0.0f;
        float maxSceneScale = 0.0f;
    };

    // Opens the window; throws Platform::Error when it or its context cannot be made.
    explicit WindowRunner(Options options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    glm::ivec2 DrawableSize() const;
    // Runs until the window closes, Escape quits, the game asks to end, the time is up, the last
    // screenshot is written or the benchmark is done, drawing text with the font (none without one).
    // The session has played its first frame, which is drawn first. The caller quits the session
    // afterwards.
    void Run(Session& session, const Platform::Font* font);
    // Run in steps, for a loop driven from outside (the browser's frames): Begin once, then Frame each
    // time until it returns false; Finish then sums up the benchmark. Run is exactly these.
    void Begin(Session& session, const Platform::Font* font);
    bool Frame(Session& session);
    void Finish(Session& session);
    bool Suspended() const { return m_Suspended; }
    const BenchmarkResult& Benchmark() const { return m_Benchmark; }

private:
    using Clock = std::chrono::steady_clock;

    bool Lockstep() const { return !m_Options.screenshots.empty() || m_Options.benchmarkFrames > 0; }
    bool Finished(Session& session) const;
    void HandleEvent(Session& session, const Platform::InputEvent& event);
    void HandleKey(Session& session, Platform::Key key, bool down, bool repeat);
    void HandlePadButton(Session& session, Platform::PadButton button, bool down);
    void PlayGamepadScript(const InputScript::Entry& entry);
    void ToggleBag(Session& session);
    void ToggleSettings(Session& session);
    Clock::time_point Now() const { return m_Options.clock ? m_Options.clock() : Clock::now(); }
    // Pauses or resumes the game as the window's state says: paused while any reason holds.
    void UpdatePause(Session& session);
    void StorePlacement() const;
    // The interface's pointer id for a mouse button or finger; -1 for a finger it does not follow.
    int PointerIdFor(const Platform::InputEvent& event, bool release);
    void DriveJoystick();
    void DrawFrame(Session& session);
    void StartAfterFirstFrame();
    void TakeOpenedAudio(Session& session);
    void TakeDueScreenshots(Session& session);
    void Summarise(const std::vector<double>& frameTimes, const std::vector<float>& sceneScales,
                   long long drawCalls);

    Options m_Options;
    std::unique_ptr<Platform::Window> m_Window;
    std::unique_ptr<Platform::GlRenderer> m_Renderer;
    // Handed to the session's engine when the run starts.
    std::unique_ptr<Platform::Haptics> m_Haptics;
    Platform::SceneRenderer m_Scene;
    Platform::SceneScaleController m_SceneScale;
    std::vector<Platform::InputEvent> m_Events;
    std::size_t m_NextScreenshot = 0;
    int m_FramesDrawn = 0;
    int m_FramesTimed = 0;
    bool m_Running = true;
    bool m_Suspended = false;
    // Why the game may be paused: the window is minimised or in the background, or has not the focus.
    bool m_Minimized = false;
    bool m_Unfocused = false;
    // Fingers by slot; a touch's pointer id is a fixed offset plus its slot, apart from the mouse's.
    std::array<std::int64_t, 10> m_Fingers{};
    std::array<bool, 10> m_FingerUsed{};
    // Held steering keys: left, right, up, down.
    std::array<bool, 4> m_Steer{};
    // Held d-pad directions, in the keys' order, and the left stick past its dead zone.
    std::array<bool, 4> m_PadDPad{};
    glm::vec2 m_PadStick{0.0f};
    bool m_SteerWasHeld = false;
    // The input script's pad, and its buttons pressed this frame, let go once the window has seen them.
    std::unique_ptr<Platform::VirtualGamepad> m_ScriptPad;
    std::vector<Platform::PadButton> m_ScriptPadReleases;
    BenchmarkResult m_Benchmark;
    // The audio device, opened beside the game once the first frame is up (a driver can take a tenth
    // of a second to open or to fail): the backend, or why there is none.
    struct OpenedAudio {
        std::unique_ptr<Platform::AudioBackend> backend;
        std::string failure;
    };
    std::future<OpenedAudio> m_AudioOpening;
    // Renders the sound bank beside the game once the first frame is up, so the first sound rarely
    // waits for it; joined when the runner goes.
    std::thread m_SoundBankRender;
    // The frame loop's state between frames.
    double m_Accumulator = 0.0;
    Clock::time_point m_Last;
    // Keeps the progress when the display goes away, from Begin to Finish.
    std::optional<Platform::DisplayWatch> m_DisplayWatch;
    std::vector<double> m_FrameTimes;
    std::vector<float> m_SceneScales;
    long long m_DrawCalls = 0;
};

// The window runner, in sections (each opens with a "// ---" line):
//   helpers        the frame stall's cap, the pad's dead zone and button map, window settings, memory
//   the runner     making and ending it, the window's size
//   the loop       Run, Begin, a frame, Finish, when a run is over, the window's place kept
//   input          events, pad buttons and script presses, keys, the bag and settings keys, pausing,
//                  pointers, the race stick
//   drawing        a frame drawn, what starts after the first, the sound device, screenshots, the summary

#include "app/WindowRunner.h"

#include "app/WindowPlacement.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/AvatarPortraits.h"
#include "app/Session.h"
#include "app/WindowPlacement.h"
#include "content/audio/SoundBank.h"
#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SdlAudioBackend.h"
#include "platform/render/SdlHaptics.h"
#include "platform/render/VirtualGamepad.h"
#include "platform/render/Window.h"
#ifdef __EMSCRIPTEN__
#include "platform/render/web/BrowserHaptics.h"
#endif
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "platform/world/GameObject.h"

// --- helpers

namespace {

// A stall longer than this (a debugger, a dragged window) is played as this much time.
constexpr double MaxFrameSeconds = 0.25;
constexpr int FingerPointerBase = 100;
// The left stick's deflection below which it counts as let go: a resting stick is seldom quite centred.
constexpr float StickDeadZone = 0.2f;

// What a gamepad button presses: the first of these elements that is shown.
struct PadPress {
    Platform::PadButton button;
    std::array<std::string_view, 4> elements;
};
constexpr std::array<PadPress, 8> PadPresses{{
    {Platform::PadButton::A, {"NextButton", "ClaimButton", "ResetConfirmButton", "Background"}},
    {Platform::PadButton::B, {"ResetCancelButton", "SettingsCloseButton", "BagCloseButton"}},
    {Platform::PadButton::X, {"NextTrailBuyButton"}},
    {Platform::PadButton::Y, {"CompetitionButton"}},
    {Platform::PadButton::Start, {"SettingsCloseButton", "SettingsButton"}},
    {Platform::PadButton::Back, {"BagCloseButton", "BagButton"}},
    {Platform::PadButton::LeftShoulder, {"BagTabTrails"}},
    {Platform::PadButton::RightShoulder, {"BagTabCharacters"}},
}};

// The d-pad's directions by the steering keys' order: left, right, up, down.
constexpr std::array<Platform::PadButton, 4> PadSteer{
    Platform::PadButton::DPadLeft, Platform::PadButton::DPadRight, Platform::PadButton::DPadUp,
    Platform::PadButton::DPadDown};

Platform::WindowSettings SettingsFor(const WindowRunner::Options& options, bool lockstep) {
    Platform::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.title = options.title;
    settings.position = options.position;
    settings.fullScreen = options.fullScreen;
    settings.gamepadMappings = options.gamepadMappings;
    // In lockstep nothing waits for the screen: frames come as fast as they are drawn.
    settings.vsync = !lockstep;
    settings.frameCap = lockstep ? 0 : 60;
    return settings;
}

// The process's high-water mark of resident memory (VmHWM), 0 where the system does not say.
std::size_t PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // A matching line reads like "VmHWM:   51234 kB": substr(6) drops the label, and stoull skips
    // the blanks and stops at the unit. Where the file cannot be opened, getline fails at once and
    // the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(6)));
    return 0;
}

} // namespace

// --- the runner

WindowRunner::WindowRunner(Options options) : m_Options(std::move(options)) {
    std::stable_sort(m_Options.screenshots.begin(), m_Options.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
    m_Window = std::make_unique<Platform::Window>(SettingsFor(m_Options, Lockstep()));
    m_Renderer = std::make_unique<Platform::GlRenderer>();
    if (m_Options.sceneScale)
        m_Renderer->SetSceneScale(*m_Options.sceneScale);
#ifdef __EMSCRIPTEN__
    m_Haptics = std::make_unique<Platform::BrowserHaptics>();
#else
    m_Haptics = std::make_unique<Platform::SdlHaptics>();
#endif
    m_Events.reserve(64);
    m_ScriptPadReleases.reserve(16);
}

WindowRunner::~WindowRunner() {
    // A run shorter than the device's opening still says why it had no sound.
    if (m_AudioOpening.valid())
        if (const OpenedAudio late = m_AudioOpening.get(); !late.backend)
            Platform::Debug::Logf("Playing without sound: {}", late.failure);
    if (m_SoundBankRender.joinable())
        m_SoundBankRender.join();
    m_ScriptPad.reset();
    m_Haptics.reset();
    m_Renderer.reset();
    m_Window.reset();
}

glm::ivec2 WindowRunner::DrawableSize() const {
    return m_Window->DrawableSize();
}

// --- the loop

void WindowRunner::Run(Session& session, const Platform::Font* font) {
    Begin(session, font);
    while (Frame(session)) {
        if (!m_Suspended)
            continue;
        // The clock stands still; look for the window coming back a few times a second.
        if (!m_Options.clock)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Finish(session);
}

void WindowRunner::Begin(Session& session, const Platform::Font* font) {
    m_Scene.SetFont(font);
    const glm::ivec2 size = DrawableSize();
    session.SetScreenSize(size.x, size.y);
    if (m_Haptics)
        session.Engine().Audio().SetHaptics(std::move(m_Haptics));
    session.SetGamepadScript([this](const InputScript::Entry& entry) { PlayGamepadScript(entry); });
    // A display that goes away ends the program from inside a window call: the progress goes to the disk
    // first, and the last line says whether it got there.
    m_DisplayWatch.emplace([&session] {
        session.SaveNow();
        const std::string notSaved = session.NotSaved();
        if (notSaved.empty())
            std::fprintf(stderr, "streakline: the display went away; the progress is saved\n");
        else
            std::fprintf(stderr, "streakline: the display went away; not saved: %s\n", notSaved.c_str());
    });
    m_FrameTimes.reserve(static_cast<std::size_t>(std::max(m_Options.benchmarkFrames, 0)));
    m_SceneScales.reserve(m_FrameTimes.capacity());
    m_Last = Now();
}

void WindowRunner::Finish(Session& session) {
    session.SetGamepadScript({});
    if (!m_FrameTimes.empty())
        Summarise(m_FrameTimes, m_SceneScales, m_DrawCalls);
    StorePlacement();
    m_DisplayWatch.reset();
}

void WindowRunner::StorePlacement() const {
    if (m_Options.remember)
        WindowPlacement{m_Window->WindowedPosition(), m_Window->WindowedSize(), m_Window->FullScreen()}
            .Store();
}

bool WindowRunner::Frame(Session& session) {
    if (!m_Running || Finished(session))
        return false;
    const Clock::time_point frameStart = Clock::now();
    const Clock::time_point now = Now();
    const bool wasSuspended = m_Suspended;
    TakeOpenedAudio(session);
    m_Events.clear();
    m_Window->PollEvents(m_Events);
    for (const Platform::InputEvent& event : m_Events)
        HandleEvent(session, event);
    if (m_ScriptPad)
        for (const Platform::PadButton button : m_ScriptPadReleases)
            m_ScriptPad->SetButton(button, false);
    m_ScriptPadReleases.clear();
    if (!m_Running)
        return false;
    if (m_Suspended)
        return true;
    // The time away is not played: the game goes on from this moment.
    if (wasSuspended)
        m_Last = now;

    int steps = 1;
    if (m_FramesDrawn == 0) {
        steps = 0; // the session played its first frame as it booted
    } else if (!Lockstep()) {
        m_Accumulator += std::min(std::chrono::duration<double>(now - m_Last).count(), MaxFrameSeconds);
        m_Last = now;
        steps = static_cast<int>(m_Accumulator / Session::FrameSeconds);
        m_Accumulator -= steps * static_cast<double>(Session::FrameSeconds);
    }
    for (int i = 0; i < steps && !Finished(session); ++i) {
        DriveJoystick();
        session.Step();
    }
    const float sceneScale = m_Renderer->SceneScale();
    DrawFrame(session);
    TakeDueScreenshots(session);
    m_Window->Present();
    if (m_FramesDrawn == 0) {
        m_Benchmark.firstFrameMilliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - m_Options.startedAt).count();
        StartAfterFirstFrame();
    }
    const double frameMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    // The first frame's time is the start-up's, not the renderer's.
    if (!m_Options.sceneScale && m_FramesDrawn > 0)
        m_Renderer->SetSceneScale(
            m_SceneScale.AddFrame(frameMilliseconds - m_Window->LastPaceMilliseconds()));
    ++m_FramesDrawn;
    if (m_Options.benchmarkFrames > 0 && session.Engine().TimeExact() >= m_Options.benchmarkFrom) {
        ++m_FramesTimed;
        m_FrameTimes.push_back(frameMilliseconds);
        m_SceneScales.push_back(sceneScale);
        m_DrawCalls += m_Renderer->LastFrameStats().drawCalls;
    }
    return true;
}

bool WindowRunner::Finished(Session& session) const {
    const Platform::Engine& engine = session.Engine();
    if (engine.QuitRequested() || (m_Options.stop && m_Options.stop->load()))
        return true;
    // Game time is a sum of fractional steps and may land a hair below the limit; the 1e-9 keeps
    // that from costing one step more.
    if (m_Options.seconds >= 0.0 && engine.TimeExact() + 1e-9 >= m_Options.seconds)
        return true;
    if (m_Options.benchmarkFrames > 0 && m_FramesTimed >= m_Options.benchmarkFrames)
        return true;
    // Screenshots alone end the run with the last of them.
    return m_Options.seconds < 0.0 && m_Options.benchmarkFrames <= 0 && !m_Options.screenshots.empty() &&
           m_NextScreenshot >= m_Options.screenshots.size();
}

// --- input

void WindowRunner::HandleEvent(Session& session, const Platform::InputEvent& event) {
    using Type = Platform::InputEvent::Type;
    switch (event.type) {
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::PointerMove: {
        // Only the primary button steers the interface; a touch is always primary.
        if (event.pointerKind == Platform::PointerKind::Mouse && event.pointerId != 0)
            return;
        const bool release = event.type == Type::PointerUp;
        const int id = PointerIdFor(event, release);
        if (id < 0)
            return;
        if (event.type == Type::PointerDown)
            session.Input().PointerDown(id, event.position);
        else if (release)
            session.Input().PointerUp(id, event.position);
        else
            session.Input().PointerMove(id, event.position);
        return;
    }
    case Type::KeyDown:
    case Type::KeyUp:
        HandleKey(session, event.key, event.type == Type::KeyDown, event.repeat);
        return;
    case Type::Resized:
        if (event.size.x > 0 && event.size.y > 0)
            session.SetScreenSize(event.size.x, event.size.y);
        return;
    case Type::Minimized:
    case Type::WillEnterBackground:
        m_Minimized = true;
        UpdatePause(session);
        return;
    case Type::Restored:
        m_Minimized = false;
        UpdatePause(session);
        return;
    case Type::FocusLost:
        // The player may be gone for a while, or the window with the display: kept either way. A
        // lockstep run plays on, whatever the desktop does.
        if (Lockstep()) {
            session.SaveNow();
            return;
        }
        m_Unfocused = true;
        UpdatePause(session);
        return;
    case Type::FocusGained:
        m_Unfocused = false;
        UpdatePause(session);
        return;
    case Type::CloseRequested:
    case Type::Terminating:
        m_Running = false;
        return;
    case Type::PadAdded:
        return;
    case Type::PadRemoved:
        // A pad pulled out mid-turn lets the race's stick go.
        m_PadDPad.fill(false);
        m_PadStick = glm::vec2(0.0f);
        return;
    case Type::PadButtonDown:
    case Type::PadButtonUp:
        HandlePadButton(session, event.padButton, event.type == Type::PadButtonDown);
        return;
    case Type::PadStick:
        m_PadStick = glm::length(event.stick) < StickDeadZone ? glm::vec2(0.0f) : event.stick;
        return;
    }
}

void WindowRunner::HandlePadButton(Session& session, Platform::PadButton button, bool down) {
    for (std::size_t axis = 0; axis < PadSteer.size(); ++axis)
        if (PadSteer[axis] == button) {
            m_PadDPad[axis] = down;
            return;
        }
    if (!down)
        return;
    for (const PadPress& press : PadPresses)
        if (press.button == button) {
            for (const std::string_view element : press.elements)
                if (!element.empty() && session.ClickIfShown(element))
                    return;
            return;
        }
}

void WindowRunner::PlayGamepadScript(const InputScript::Entry& entry) {
    if (entry.name == "attach") {
        if (m_ScriptPad)
            throw Platform::Error(
                fmt::format("Input script line {}: the gamepad is attached already", entry.line));
        m_ScriptPad = std::make_unique<Platform::VirtualGamepad>();
        return;
    }
    if (!m_ScriptPad)
        throw Platform::Error(fmt::format("Input script line {}: no gamepad is attached", entry.line));
    if (entry.name == "detach") {
        m_ScriptPad.reset();
        m_ScriptPadReleases.clear();
    } else if (entry.name == "press") {
        m_ScriptPad->SetButton(entry.padButton, true);
        m_ScriptPadReleases.push_back(entry.padButton);
    } else {
        m_ScriptPad->SetStick(entry.value);
    }
}

void WindowRunner::HandleKey(Session& session, Platform::Key key, bool down, bool repeat) {
    using Platform::Key;
    const auto steer = [&](std::size_t axis) { m_Steer[axis] = down; };
    switch (key) {
    case Key::Left:
    case Key::A:
        return steer(0);
    case Key::Right:
    case Key::D:
        return steer(1);
    case Key::Up:
    case Key::W:
        return steer(2);
    case Key::Down:
    case Key::S:
        return steer(3);
    default:
        break;
    }
    if (!down || repeat)
        return;
    switch (key) {
    case Key::Space:
        session.ClickIfShown("Background");
        return;
    case Key::B:
        ToggleBag(session);
        return;
    case Key::O:
        ToggleSettings(session);
        return;
    case Key::Enter:
        session.ClickIfShown("NextButton");
        return;
    case Key::FullScreen:
        if (m_Window->SetFullScreen(!m_Window->FullScreen()))
            StorePlacement();
        return;
    case Key::Escape:
    case Key::Back:
        // The uppermost open panel closes first: the reset question, the settings, the bag.
        if (!session.ClickIfShown("ResetCancelButton") && !session.ClickIfShown("SettingsCloseButton") &&
            !session.ClickIfShown("BagCloseButton"))
            m_Running = false;
        return;
    default:
        return;
    }
}

void WindowRunner::ToggleBag(Session& session) {
    // ClickIfShown tells whether it pressed the button, so the close button showing is what marks
    // the bag as open; no flag is kept here.
    if (!session.ClickIfShown("BagCloseButton"))
        session.ClickIfShown("BagButton");
}

void WindowRunner::ToggleSettings(Session& session) {
    if (!session.ClickIfShown("SettingsCloseButton"))
        session.ClickIfShown("SettingsButton");
}

void WindowRunner::UpdatePause(Session& session) {
    const bool pause = m_Minimized || m_Unfocused;
    if (pause == m_Suspended)
        return;
    m_Suspended = pause;
    session.Engine().Audio().SetPaused(pause);
    if (!pause) {
        Platform::Debug::Log("Game resumed");
        session.Resume();
        return;
    }
    // What is held now is let go: its release goes to another window or never comes.
    session.Input().CancelAll();
    m_FingerUsed.fill(false);
    m_Steer.fill(false);
    m_PadDPad.fill(false);
    m_PadStick = glm::vec2(0.0f);
    DriveJoystick();
    session.SaveNow();
    Platform::Debug::Log("Game paused; progress saved");
}

int WindowRunner::PointerIdFor(const Platform::InputEvent& event, bool release) {
    if (event.pointerKind == Platform::PointerKind::Mouse)
        return static_cast<int>(event.pointerId);
    std::size_t slot = m_Fingers.size();
    for (std::size_t i = 0; i < m_Fingers.size(); ++i)
        if (m_FingerUsed[i] && m_Fingers[i] == event.pointerId)
            slot = i;
    if (slot == m_Fingers.size()) {
        if (event.type != Platform::InputEvent::Type::PointerDown)
            return -1;
        for (std::size_t i = 0; i < m_Fingers.size() && slot == m_Fingers.size(); ++i)
            if (!m_FingerUsed[i])
                slot = i;
        if (slot == m_Fingers.size())
            return -1; // more fingers than the interface follows
        m_FingerUsed[slot] = true;
        m_Fingers[slot] = event.pointerId;
    }
    if (release)
        m_FingerUsed[slot] = false;
    return FingerPointerBase + static_cast<int>(slot);
}

void WindowRunner::DriveJoystick() {
    std::array<bool, 4> keys{};
    for (std::size_t axis = 0; axis < keys.size(); ++axis)
        keys[axis] = m_Steer[axis] || m_PadDPad[axis];
    const bool keysHeld = keys[0] || keys[1] || keys[2] || keys[3];
    const bool held = keysHeld || m_PadStick != glm::vec2(0.0f);
    // Keys and the pad only take the stick while held, and centre it once when let go, so a finger can
    // steer too.
    if (!held && !m_SteerWasHeld)
        return;
    m_SteerWasHeld = held;
    Platform::OnScreenJoystick* joystick = Platform::OnScreenControls::FindJoystick("Joystick");
    if (!joystick)
        return;
    joystick->SetAxes(keysHeld ? Platform::OnScreenJoystick::AxesForKeys(keys[0], keys[1], keys[2], keys[3])
                               : m_PadStick);
}

// --- drawing

void WindowRunner::DrawFrame(Session& session) {
    const glm::ivec2 size = DrawableSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    m_Renderer->Render(m_Scene.Build(session.Engine(), size), size);
}

// The first frame is the loading screen, which shows no character and plays no sound. A page without
// threads does the work here, on the game's thread, once that frame is shown.
void WindowRunner::StartAfterFirstFrame() {
    const auto open = [] {
        OpenedAudio opened;
        try {
            opened.backend = std::make_unique<Platform::SdlAudioBackend>();
        } catch (const Platform::Error& error) {
            opened.failure = error.what();
        }
        return opened;
    };
#ifdef __EMSCRIPTEN__
    MyGame::SoundBank::Prepare();
    std::promise<OpenedAudio> opened;
    m_AudioOpening = opened.get_future();
    opened.set_value(open());
#else
    m_AudioOpening = std::async(std::launch::async, open);
    m_SoundBankRender = std::thread([] { MyGame::SoundBank::Prepare(); });
#endif
    AvatarPortraits::Paint(*m_Renderer);
}

// Until the device is open the game's sounds go to the engine's recorder, unheard; music and loops
// playing then carry over to the device.
void WindowRunner::TakeOpenedAudio(Session& session) {
    // Polls without waiting. The get() below leaves the future invalid, so later frames stop at
    // the first test and the outcome is handled once.
    if (!m_AudioOpening.valid() ||
        m_AudioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    OpenedAudio opened = m_AudioOpening.get();
    if (opened.backend)
        session.Engine().Audio().SetBackend(std::move(opened.backend));
    else
        Platform::Debug::Logf("Playing without sound: {}", opened.failure);
}

void WindowRunner::TakeDueScreenshots(Session& session) {
    const double now = session.Engine().TimeExact();
    // A loop, since several shots may fall due on the same frame; each then writes the same
    // picture to its own file.
    while (m_NextScreenshot < m_Options.screenshots.size() &&
           m_Options.screenshots[m_NextScreenshot].at <= now + 1e-9) {
        const Screenshot& shot = m_Options.screenshots[m_NextScreenshot++];
        m_Renderer->Screenshot(shot.file.string());
        Platform::Debug::Logf("Screenshot at {:.2f} s: {}", now, shot.file.string());
    }
}

void WindowRunner::Summarise(const std::vector<double>& frameTimes, const std::vector<float>& sceneScales,
                             long long drawCalls) {
    std::vector<double> sorted = frameTimes;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (const double t : frameTimes)
        total += t;
    const std::size_t count = frameTimes.size();
    // The smallest time that 99 in every 100 frames stay within.
    const std::size_t p99 = std::min(count - 1, (count * 99 + 99) / 100 - 1);
    m_Benchmark.frames = static_cast<int>(count);
    m_Benchmark.meanMilliseconds = total / static_cast<double>(count);
    m_Benchmark.p99Milliseconds = sorted[p99];
    m_Benchmark.drawCallsPerFrame = static_cast<double>(drawCalls) / static_cast<double>(count);
    m_Benchmark.drawableSize = DrawableSize();
    m_Benchmark.peakResidentKb = PeakResidentKb();
    m_Benchmark.sceneScaleFollowsFrameTime = !m_Options.sceneScale;
    double scaleTotal = 0.0;
    for (const float scale : sceneScales)
        scaleTotal += scale;
    m_Benchmark.meanSceneScale = scaleTotal / static_cast<double>(sceneScales.size());
    const auto [least, most] = std::minmax_element(sceneScales.begin(), sceneScales.end());
    m_Benchmark.minSceneScale = *least;
    m_Benchmark.maxSceneScale = *most;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "platform/ui/UIInput.h"
#include "platform/world/Engine.h"
#include "platform/world/Game.h"
#include "platform/world/TextMeasure.h"

namespace Platform {
class OnScreenJoystick;
} // namespace Platform

// One run of the game in an engine, stepped at a fixed 1/60 s, with the input a player would give fed
// in before each frame: timed taps on the background and, when asked, the buttons a keen player presses
// (next level, buy the next trail, race, claim, and steering in the race; headless, collect what was
// earned away too).
class Session {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    struct Options {
        std::optional<std::filesystem::path> dataDir;
        // The folder the resources are read from; without one, the engine's root stays as the program
        // last set it.
        std::optional<std::filesystem::path> resourceDir;
        std::optional<std::uint64_t> seed;
        double tapsPerSecond = 0.0;
        bool autoBuy = false;
        // With autoBuy, whether the player also races whenever the race opens and claims its reward.
        bool autoRace = true;
        // How well the player steers in a race, from 0 (a wild guess each moment) to 1 (straight at the
        // autopilot's target).
        float steering = 1.0f;
        bool autoNext = true;
        int screenWidth = 1280;
        int screenHeight = 720;
        // How text is measured for layout; empty keeps the engine's estimate.
        Platform::TextMeasure::Function textMeasure;
        // Timed inputs fed before the frames they belong to.
        std::optional<InputScript> inputScript;
        // Whether a window draws the frames; without one, drawing-only work is skipped
        // (Engine::SetPresenting).
        bool presenting = true;
        // Whether saves reach the disk on a thread of their own, so no frame waits for it (the
        // program's choice). Off, each save is written before the game goes on, so a test sees a save's
        // outcome at a known frame.
        bool backgroundWrites = false;
    };

    Session(Options options, std::unique_ptr<Platform::Game> game);
    ~Session();

    void Boot();
    // The screen in drawable pixels: what the engine lays out for and where the autoplay's taps and
    // thumb land.
    void SetScreenSize(int width, int height);
    void Step();
    // The application quits: every component is told (the game saves then).
    void Quit();
    // The program goes to the background: the game keeps its progress and play goes on afterwards.
    void SaveNow() { m_Game->Suspend(); }
    // The program is back from the background.
    void Resume() { m_Game->Resume(); }

    Platform::Engine& Engine() { return *m_Engine; }
    Platform::UIInput& Input() { return *m_Input; }
    std::string Summary() const { return m_Game->Summary(); }
    nlohmann::ordered_json Report() const { return m_Game->Report(); }
    std::string NotSaved() const { return m_Game->NotSaved(); }

    // Clicks the element of that name through the pointer routing when it is shown; false otherwise.
    // Clicks the named element if it is shown and can be pressed; with fullyShown, only once whatever
    // fades it in has ended, as a player waits for a button to appear before pressing it.
    bool ClickIfShown(std::string_view name, bool fullyShown = false);
    // What plays the input script's gamepad lines: the window, which has gamepads. Without one such a
    // line is an error.
    void SetGamepadScript(std::function<void(const InputScript::Entry&)> play) {
        m_GamepadScript = std::move(play);
    }

private:
    void FeedAutoplay();
    // Whether ClickIfShown would press the element FindByName gave.
    static bool Pressable(const Platform::RectTransform* element, bool fullyShown);
    // The keen player's presses: the next level, the next trail, the race, the reward.
    void PressWhatIsShown();
    void SteerWithThumb(Platform::OnScreenJoystick& stick, glm::vec2 axes);
    // The autopilot's deflection as a less sure player gives it: off by an angle that changes a few times a
    // second, and now and then not given at all.
    glm::vec2 Unsteady(glm::vec2 axes, double now);
    void FeedScript(double frameEnd);
    void Feed(const InputScript::Entry& entry);

    Options m_Options;
    std::unique_ptr<Platform::Game> m_Game;
    std::unique_ptr<Platform::Engine> m_Engine;
    std::unique_ptr<Platform::UIInput> m_Input;
    double m_NextTapAt = 0.0;
    std::size_t m_NextScriptEntry = 0;
    // The input script has taken the joystick: the autoplay leaves it alone from then on.
    bool m_ScriptSteers = false;
    std::function<void(const InputScript::Entry&)> m_GamepadScript;
    // The keen player's thumb is on the race stick.
    bool m_ThumbDown = false;
    // The unsure player's current error and the moment it changes; its draws are its own, so the game's
    // random draws stay as they were.
    std::mt19937_64 m_SteerRandom;
    double m_NextSteerError = 0.0;
    float m_SteerError = 0.0f;
    bool m_LooksAway = false;
};

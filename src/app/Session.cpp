#include "app/Session.h"

#include "app/RaceAutopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "platform/base/Error.h"
#include "platform/input/OnScreenControlRegistry.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

Session::Session(Options options, std::unique_ptr<Platform::Game> game)
    : m_Options(std::move(options)), m_Game(std::move(game)) {
    // The program names what the engine reads and writes: the data folder after the game, the resources.
    Platform::DataFolder::SetApplication(m_Game->Name(), m_Game->Name());
    if (m_Options.dataDir)
        Platform::DataFolder::SetOverride(*m_Options.dataDir);
    if (m_Options.resourceDir)
        Platform::Resources::SetRoot(*m_Options.resourceDir);
    m_Engine = std::make_unique<Platform::Engine>();
    m_Engine->GetRandom().Seed(m_Options.seed ? *m_Options.seed : std::random_device{}());
    m_Input = std::make_unique<Platform::UIInput>(*m_Engine);
    m_Engine->SetScreenSize(m_Options.screenWidth, m_Options.screenHeight);
    m_Engine->SetPresenting(m_Options.presenting);
    m_Engine->GetTextMeasure().Set(m_Options.textMeasure);
    if (m_Options.backgroundWrites)
        m_Engine->Writes().StartThread();
    if (m_Options.tapsPerSecond > 0.0)
        m_NextTapAt = 1.0 / m_Options.tapsPerSecond;
    m_SteerRandom.seed(m_Options.seed.value_or(1) ^ 0x5EE12u);
}

Session::~Session() {
    m_Input.reset();
    m_Engine.reset();
}

void Session::Boot() {
    m_Game->Boot(*m_Engine);
}

void Session::SetScreenSize(int width, int height) {
    m_Engine->SetScreenSize(width, height);
    m_Options.screenWidth = width;
    m_Options.screenHeight = height;
}

void Session::Step() {
    FeedAutoplay();
    m_Engine->Step(FrameSeconds);
}

void Session::Quit() {
    m_Engine->Quit();
}

bool Session::ClickIfShown(std::string_view name, bool fullyShown) {
    Platform::RectTransform* element = m_Input->FindByName(name);
    return Pressable(element, fullyShown) && m_Input->ClickElement(*element, name);
}

bool Session::Pressable(const Platform::RectTransform* element, bool fullyShown) {
    if (!element || !element->GetGameObject().ActiveInHierarchy())
        return false;
    if (fullyShown && Platform::CanvasGroup::EffectiveAlpha(*element) < 1.0f)
        return false;
    // A button that cannot be pressed now (a price not yet covered) is left alone.
    const Platform::Button* button = element->GetGameObject().GetComponent<Platform::Button>();
    return !button || button->IsInteractable();
}

void Session::PressWhatIsShown() {
    // In this order; each press as ClickIfShown makes it. Finding asks nothing of the screen and pressing
    // nothing changes nothing, so one search serves every name until a click may have changed the screen.
    struct Press {
        std::string_view name;
        bool fullyShown;
    };
    std::array<Press, 5> presses{};
    std::size_t count = 0;
    // A window's player takes what was earned away with their own tap.
    if (m_Options.autoNext && !m_Options.presenting)
        presses[count++] = {"WelcomeBackCollectButton", true};
    if (m_Options.autoNext)
        presses[count++] = {"NextButton", false};
    if (m_Options.autoBuy)
        presses[count++] = {"NextTrailBuyButton", false};
    if (m_Options.autoBuy && m_Options.autoRace) {
        presses[count++] = {"CompetitionButton", false};
        presses[count++] = {"ClaimButton", true};
    }
    std::array<std::string_view, 5> names{};
    std::array<Platform::RectTransform*, 5> found{};
    for (std::size_t i = 0; i < count; ++i)
        names[i] = presses[i].name;
    m_Input->FindByNames({names.data(), count}, {found.data(), count});
    for (std::size_t i = 0; i < count; ++i) {
        if (!Pressable(found[i], presses[i].fullyShown))
            continue;
        m_Input->ClickElement(*found[i], presses[i].name);
        m_Input->FindByNames({names.data() + i + 1, count - i - 1}, {found.data() + i + 1, count - i - 1});
    }
}

void Session::FeedScript(double frameEnd) {
    if (!m_Options.inputScript)
        return;
    const std::vector<InputScript::Entry>& entries = m_Options.inputScript->Entries();
    while (m_NextScriptEntry < entries.size() && entries[m_NextScriptEntry].time <= frameEnd)
        Feed(entries[m_NextScriptEntry++]);
}

void Session::Feed(const InputScript::Entry& entry) {
    const auto fail = [&](std::string_view problem) {
        throw Platform::Error(fmt::format("Input script '{}', line {} (at {} s): {}",
                                          m_Options.inputScript->SourceName(), entry.line, entry.time,
                                          problem));
    };
    const glm::vec2 screen(static_cast<float>(m_Options.screenWidth),
                           static_cast<float>(m_Options.screenHeight));
    switch (entry.kind) {
    case InputScript::Kind::Tap:
        m_Input->PointerDown(0, entry.value);
        m_Input->PointerUp(0, entry.value);
        return;
    case InputScript::Kind::Background: {
        const glm::vec2 point(0.5f * screen.x, 0.55f * screen.y);
        m_Input->PointerDown(0, point);
        m_Input->PointerUp(0, point);
        return;
    }
    case InputScript::Kind::Click:
        if (const Platform::RectTransform* element = m_Input->FindByName(entry.name);
            !element || !element->GetGameObject().ActiveInHierarchy())
            fail(fmt::format("no element named '{}' is shown", entry.name));
        m_Input->ClickElement(entry.name);
        return;
    case InputScript::Kind::Key:
        // Escape and the phone's back button close the settings (first its reset question) or else leave
        // the game; B opens and closes the bag, O the settings; the arrows and WASD push the joystick.
        if (entry.key == Platform::Key::Escape || entry.key == Platform::Key::Back) {
            if (!ClickIfShown("ResetCancelButton") && !ClickIfShown("SettingsCloseButton"))
                m_Engine->RequestQuit();
            return;
        }
        if (entry.key == Platform::Key::B) {
            if (!ClickIfShown("BagCloseButton"))
                ClickIfShown("BagButton");
            return;
        }
        if (entry.key == Platform::Key::O) {
            if (!ClickIfShown("SettingsCloseButton"))
                ClickIfShown("SettingsButton");
            return;
        }
        if (Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick")) {
            const glm::vec2 push =
                entry.key == Platform::Key::Left || entry.key == Platform::Key::A    ? glm::vec2(-1, 0)
                : entry.key == Platform::Key::Right || entry.key == Platform::Key::D ? glm::vec2(1, 0)
                : entry.key == Platform::Key::Up || entry.key == Platform::Key::W    ? glm::vec2(0, 1)
                : entry.key == Platform::Key::Down || entry.key == Platform::Key::S  ? glm::vec2(0, -1)
                                                                                     : glm::vec2(0);
            stick->SetAxes(push);
        }
        return;
    case InputScript::Kind::Joystick:
        m_ScriptSteers = true;
        if (Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick"))
            stick->SetAxes(entry.value);
        else
            fail("no joystick named 'Joystick' is shown");
        return;
    case InputScript::Kind::Gamepad:
        if (!m_GamepadScript)
            fail("gamepad inputs need the game in a window");
        m_GamepadScript(entry);
        return;
    }
}

void Session::FeedAutoplay() {
    const double frameEnd = m_Engine->TimeExact() + FrameSeconds;
    FeedScript(frameEnd);
    if (m_Options.tapsPerSecond > 0.0) {
        // A tap in the open middle of the screen, where the background takes it.
        const glm::vec2 point(0.5f * static_cast<float>(m_Options.screenWidth),
                              0.55f * static_cast<float>(m_Options.screenHeight));
        while (m_NextTapAt <= frameEnd) {
            m_Input->PointerDown(0, point);
            m_Input->PointerUp(0, point);
            m_NextTapAt += 1.0 / m_Options.tapsPerSecond;
        }
    }
    // Twice a second a keen player presses what the screen offers: what was earned away (headless), the
    // next level, the next trail, the race once it opens and the reward once it can be claimed.
    if (m_Engine->FrameCount() % 30 == 0)
        PressWhatIsShown();
    // In a race the keen player steers, unless a script holds the stick.
    if (m_Options.autoBuy && m_Options.autoRace && !m_ScriptSteers) {
        glm::vec2 axes(0.0f);
        const bool racing = RaceAutopilot::Steer(axes);
        if (racing && m_Options.steering < 1.0f)
            axes = Unsteady(axes, frameEnd);
        // Off the race with the thumb up, the stick is not needed.
        if (!racing && !m_ThumbDown)
            return;
        Platform::OnScreenJoystick* stick = m_Engine->Controls().FindJoystick("Joystick");
        if (!stick) {
            m_ThumbDown = false; // the stick went with the race scene
        } else if (racing) {
            SteerWithThumb(*stick, axes);
        }
    }
}

// The thumb lands low in the middle of the screen and drags toward where the player wants to go, as a
// player would, so the floating stick shows; where the stick takes no drag, the axes go in directly.
void Session::SteerWithThumb(Platform::OnScreenJoystick& stick, glm::vec2 axes) {
    constexpr int ThumbPointer = 7;
    const glm::vec2 screen(static_cast<float>(m_Options.screenWidth),
                           static_cast<float>(m_Options.screenHeight));
    const glm::vec2 thumb(0.5f * screen.x, 0.8f * screen.y);
    const bool push = axes != glm::vec2(0.0f) && stick.IsInteractable();
    if (!push) {
        if (m_ThumbDown)
            m_Input->PointerUp(ThumbPointer, thumb);
        m_ThumbDown = false;
        stick.SetAxes(axes);
        return;
    }
    if (!m_ThumbDown) {
        m_Input->PointerDown(ThumbPointer, thumb);
        m_ThumbDown = true;
    }
    // Screen y grows downward, the stick's y up the screen.
    const float reach = 0.12f * std::min(screen.x, screen.y);
    m_Input->PointerMove(ThumbPointer, thumb + reach * glm::vec2(axes.x, -axes.y));
    if (!stick.IsDragging())
        stick.SetAxes(axes);
}

glm::vec2 Session::Unsteady(glm::vec2 axes, double now) {
    constexpr double ChangeEvery = 0.4;
    constexpr float WidestError = 2.0f; // radians, for a player who cannot steer at all
    if (now >= m_NextSteerError) {
        const float doubt = 1.0f - std::clamp(m_Options.steering, 0.0f, 1.0f);
        m_NextSteerError = now + ChangeEvery;
        m_SteerError = std::uniform_real_distribution<float>(-doubt, doubt)(m_SteerRandom) * WidestError;
        m_LooksAway = std::uniform_real_distribution<float>(0.0f, 1.0f)(m_SteerRandom) < 0.5f * doubt;
    }
    if (m_LooksAway)
        return glm::vec2(0.0f);
    const float c = std::cos(m_SteerError), s = std::sin(m_SteerError);
    return {c * axes.x - s * axes.y, s * axes.x + c * axes.y};
}

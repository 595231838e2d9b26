#include "app/Session.h"

#include <random>

#include "platform/Canvas.h"
#include "platform/DataFolder.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"

Session::Session(Options options, std::unique_ptr<Platform::Game> game)
    : m_Options(std::move(options)), m_Game(std::move(game)) {
    if (m_Options.dataDir)
        Platform::DataFolder::SetOverride(*m_Options.dataDir);
    if (m_Options.resourceDir)
        Platform::Resources::SetRoot(*m_Options.resourceDir);
    m_Engine = std::make_unique<Platform::Engine>();
    m_Engine->GetRandom().Seed(m_Options.seed ? *m_Options.seed : std::random_device{}());
    m_Input = std::make_unique<Platform::UIInput>(*m_Engine);
    Platform::Canvas::SetScreenSize(m_Options.screenWidth, m_Options.screenHeight);
    if (m_Options.tapsPerSecond > 0.0)
        m_NextTapAt = 1.0 / m_Options.tapsPerSecond;
}

Session::~Session() {
    m_Input.reset();
    m_Engine.reset();
}

void Session::Boot() { m_Game->Boot(*m_Engine); }

void Session::Step() {
    FeedAutoplay();
    m_Engine->Step(FrameSeconds);
}

void Session::Quit() { m_Engine->Quit(); }

bool Session::ClickIfShown(std::string_view name) {
    const Platform::RectTransform* element = m_Input->FindByName(name);
    return element && element->GetGameObject().ActiveInHierarchy() && m_Input->ClickElement(name);
}

void Session::FeedAutoplay() {
    const double frameEnd = m_Engine->TimeExact() + FrameSeconds;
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
    // Twice a second a keen player presses what the screen offers.
    if (m_Engine->FrameCount() % 30 == 0) {
        if (m_Options.autoNext)
            ClickIfShown("NextButton");
        if (m_Options.autoBuy)
            ClickIfShown("NextTrailBuyButton");
    }
}

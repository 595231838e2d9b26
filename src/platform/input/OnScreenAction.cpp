/*
 * Counts clicks toward the frame that follows them and keeps the action listed in OnScreenControls
 * from Awake until destruction.
 */
#include "platform/input/OnScreenAction.h"

#include "platform/input/OnScreenControls.h"
#include "platform/world/Engine.h"

namespace Platform {

OnScreenAction::~OnScreenAction() {
    if (m_Registered)
        OnScreenControls::Unregister(*this);
}

const std::string& OnScreenAction::ControlName() const {
    return m_ControlName.empty() ? Name() : m_ControlName;
}

int OnScreenAction::ClicksThisFrame() const {
    return m_ClickFrame == Engine::Current().FrameCount() ? m_Clicks : 0;
}

void OnScreenAction::Awake() {
    OnScreenControls::Register(*this);
    m_Registered = true;
}

void OnScreenAction::OnPointerClick(const PointerEvent&) {
    // Stamped one ahead: a click at frame count 41 carries 42, so ClicksThisFrame gives 0 until
    // the count reaches 42.
    const long long frame = Engine::Current().FrameCount() + 1;
    if (m_ClickFrame != frame) {
        m_ClickFrame = frame;
        m_Clicks = 0;
    }
    ++m_Clicks;
    m_OnClick.Invoke();
}

} // namespace Platform

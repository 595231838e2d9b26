#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The look of a money pop-up on top of its own short rise: each time the pop-up is handed out, its label
// (with the icon beside it) pops in with overshoot, floats up and fades out just before the pop-up goes
// back to its pool. A run nobody draws (Engine::Presenting) shows none of it.
class PopupRise : public Platform::Component {
public:
    static constexpr float PopSeconds = 0.25f;
    static constexpr float StartScale = 0.4f;
    static constexpr float FloatUnits = 32.0f;
    static constexpr float FloatSeconds = 1.0f;
    static constexpr float FadeDelay = 0.55f;
    static constexpr float FadeSeconds = 0.4f;

    void SetLabel(Platform::Text* label) { m_Label = Platform::Ref<Platform::Text>(label); }
    Platform::Text* Label() const { return m_Label.Get(); }
    // An image under the label that fades with it.
    void SetIcon(Platform::Image* icon) { m_Icon = Platform::Ref<Platform::Image>(icon); }
    Platform::Image* Icon() const { return m_Icon.Get(); }

protected:
    void OnEnable() override;

private:
    Platform::Ref<Platform::Text> m_Label;
    Platform::Ref<Platform::Image> m_Icon;
};

} // namespace MyGame

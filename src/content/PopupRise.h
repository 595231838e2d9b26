#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The look of a money pop-up on top of its own short rise: each time the pop-up is handed out, its label
// pops in with overshoot, floats up and fades out just before the pop-up goes back to its pool.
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

protected:
    void OnEnable() override;

private:
    Platform::Ref<Platform::Text> m_Label;
};

} // namespace MyGame

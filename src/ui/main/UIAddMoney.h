#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

// The floating "+amount" of one income tick: rises for 0.5 s, then goes back to the pool 0.5 s later.
// A run nobody draws (Engine::Presenting) keeps the timing without moving it.
class UIAddMoney : public Platform::Component {
public:
    static constexpr float RiseSeconds = 0.5f;
    static constexpr float RiseHeight = 10.0f;
    static constexpr float ReleaseDelay = 0.5f;

    void SetNumText(Platform::Text* text) { m_NumText = Platform::Ref<Platform::Text>(text); }
    Platform::Text* NumText() const { return m_NumText.Get(); }

    // Labels the pop-up "+amount", or leaves it blank for no money.
    void SetAmount(std::int64_t money);
    // Labels the pop-up and lets it rise.
    void Show(std::int64_t money);

private:
    Platform::Ref<Platform::Text> m_NumText;
    // The text last made, for the amount it was made from (0 before the first: no text is made for it).
    std::int64_t m_ShownAmount = 0;
    std::string m_Shown;
};

} // namespace MyGame

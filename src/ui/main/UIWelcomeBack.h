#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "services/Singleton.h"

namespace MyGame {

// The welcome-back panel of the main mode: on a return after at least a minute away (a start, or the
// program back from the background) it shows what the worn trail earned at its idle rate in the time
// away (AwayIncome), and its Collect button pays that once into the progress record, the money rolling
// in with a pop-up as income does. The time away is the save gateway's (DataManager::TakeSecondsAway);
// a return while the panel shows adds to what it offers.
class UIWelcomeBack : public Singleton<UIWelcomeBack> {
public:
    static constexpr std::string_view ClassName = "UIWelcomeBack";
    static constexpr float FadeSeconds = 0.3f;

    // The panel is an object of its own, hidden until it shows; this controller stays awake beside it.
    struct Parts {
        Platform::GameObject* panel = nullptr;
        Platform::CanvasGroup* group = nullptr;
        Platform::Text* awayText = nullptr;
        Platform::Text* amountText = nullptr;
    };
    // Before the panel wakes.
    void SetParts(const Parts& parts);

    // Takes the time away that the gateway holds and shows the panel when the worn trail earned
    // anything in it.
    void ShowIfEarned();
    // Bound to the Collect button: pays what the panel offers, once, and hides it.
    void OnCollectTapped();

    bool IsShown() const;
    // What the panel offers now; 0 once collected.
    std::int64_t Offered() const { return m_Offered; }
    std::int64_t SecondsAway() const { return m_Seconds; }

    // "1 h 05 min", "12 min": the time away as the panel tells it.
    static std::string AwayText(std::int64_t seconds);

protected:
    void Start() override;

private:
    Platform::Ref<Platform::GameObject> m_Panel;
    Platform::Ref<Platform::CanvasGroup> m_Group;
    Platform::Ref<Platform::Text> m_AwayText;
    Platform::Ref<Platform::Text> m_AmountText;
    std::int64_t m_Offered = 0;
    std::int64_t m_Seconds = 0;
};

} // namespace MyGame

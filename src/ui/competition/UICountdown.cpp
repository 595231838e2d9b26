/*
 * Spawns the countdown labels at a fixed pace and lets each one remove itself. The coroutine only
 * spaces the steps, while ShowLabel gives every label its own sound and tween sequence. A label
 * lives 0.5 + 1.0 = 1.5 s and the next comes after 1 s, so two overlap for half a second.
 */
#include "ui/competition/UICountdown.h"

#include <array>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"
#include "services/GameAudio.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

void UICountdown::StartCountdown() {
    // Checked before the coroutine starts, because ShowLabel dereferences the template without a
    // test.
    if (!m_CountdownTextPrefab || !m_CountdownTextPrefab->IsValid())
        throw Platform::Error("UICountdown '" + Name() + "' has no countdown label template");
    StartCoroutine(Countdown());
}

Platform::Coroutine UICountdown::Countdown() {
    for (int step = 0; step < Steps; ++step) {
        // No wait before the first step, so the labels appear at 0, 1, 2 and 3 s.
        if (step > 0)
            co_await Platform::WaitForSeconds{StepSeconds};
        ShowLabel(step);
    }
}

void UICountdown::ShowLabel(int step) {
    // Sized by Steps, so a higher count needs its string added here or the extra label would be
    // blank.
    static constexpr std::array<std::string_view, Steps> Labels{"3", "2", "1", "GO!"};
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::GameObject& label = engine.Instantiate(*m_CountdownTextPrefab, &GetTransform());
    Platform::Text* text = label.GetComponent<Platform::Text>();
    if (!text)
        throw Platform::Error("The countdown label template '" + m_CountdownTextPrefab->Name() +
                              "' has no text label");
    text->SetText(Labels[static_cast<std::size_t>(step)]);
    // Steps 0 to 2 beep; step 3, the last, plays the go sound.
    if (step + 1 < Steps)
        GameAudio::CountdownBeep();
    else
        GameAudio::CountdownGo();

    Platform::GameObject* object = &label;
    Platform::Engine::Current()
        .Tweens()
        .Sequence()
        .Then(UITweens::Fade(*text, 0.0f, VanishSeconds))
        .With(TransformTweens::Scale(label.GetTransform(), VanishScale, VanishSeconds))
        .Delayed(HoldSeconds)
        .Targeting(&label)
        .OnCompleted([object] { Platform::Engine::Current().Destroy(*object); });
}

} // namespace MyGame

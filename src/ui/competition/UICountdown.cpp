/*
 * Plays the start countdown from labels that are built beforehand and then only switched on and
 * off. A coroutine sets the pace, one label per step, while each label's hold, fade and growth run
 * as a tween sequence the coroutine doesn't wait for. Neighbouring labels therefore overlap: "3"
 * is still vanishing until 1.5 s, though "2" appears at 1 s.
 */
#include "ui/competition/UICountdown.h"

#include <array>
#include <string>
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

void UICountdown::PrepareLabels() {
    // Lets the race's early call and the one in StartCountdown both happen without making a second
    // set.
    if (m_LabelsMade)
        return;
    if (!m_CountdownTextPrefab || !m_CountdownTextPrefab->IsValid())
        throw Platform::Error("UICountdown '" + Name() + "' has no countdown label template");
    Platform::Engine& engine = Platform::Engine::Current();
    for (Platform::Ref<Platform::GameObject>& slot : m_Labels) {
        Platform::GameObject& label = engine.Instantiate(*m_CountdownTextPrefab, &GetTransform());
        if (!label.GetComponent<Platform::Text>())
            throw Platform::Error("The countdown label template '" + m_CountdownTextPrefab->Name() +
                                  "' has no text label");
        label.SetActive(false);
        slot = Platform::Ref<Platform::GameObject>(&label);
    }
    m_LabelsMade = true;
}

void UICountdown::StartCountdown() {
    PrepareLabels();
    StartCoroutine(Countdown());
}

Platform::Coroutine UICountdown::Countdown() {
    for (int step = 0; step < Steps; ++step) {
        // No wait before the first label, so "3" shows at once and "GO!" after three waits, at 3
        // s.
        if (step > 0)
            co_await Platform::WaitForSeconds{StepSeconds};
        ShowLabel(step);
    }
}

void UICountdown::ShowLabel(int step) {
    static constexpr std::array<std::string_view, Steps> Labels{"3", "2", "1", "GO!"};
    Platform::GameObject* label = m_Labels[static_cast<std::size_t>(step)].Get();
    if (!label)
        throw Platform::Error("UICountdown '" + Name() + "' lost its label " + std::to_string(step + 1));
    // Each label shows once a race, as the template made it.
    label->SetActive(true);
    Platform::Text* text = label->GetComponent<Platform::Text>();
    text->SetText(Labels[static_cast<std::size_t>(step)]);
    if (step + 1 < Steps)
        GameAudio::CountdownBeep();
    else
        GameAudio::CountdownGo();

    // Fade and growth run together once the hold is over. The label ends transparent and enlarged,
    // and nothing here puts that back, so a label can't simply be shown again.
    Platform::Engine::Current()
        .Tweens()
        .Sequence()
        .Then(UITweens::Fade(*text, 0.0f, VanishSeconds))
        .With(TransformTweens::Scale(label->GetTransform(), VanishScale, VanishSeconds))
        .Delayed(HoldSeconds)
        .Targeting(label)
        .OnCompleted([label] { label->SetActive(false); });
}

} // namespace MyGame

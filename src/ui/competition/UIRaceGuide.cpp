/*
 * Decides each frame which hint and which timer text the race should show, from callbacks that
 * report the race's stage, steering and walking. Update keeps the clocks for the current stage,
 * picks one hint and hands it to Show, then animates the hand or the panel from the time stood
 * still. Show and ShowTimer touch the labels only when what they display changes. What the racer
 * has learned is read in Start and written back by Store when the component is destroyed or the
 * program quits.
 */
#include "ui/competition/UIRaceGuide.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/io/Settings.h"

namespace MyGame {

namespace {

// The collection's whole seconds left, as the timer shows them.
constexpr std::array<std::string_view, 16> TimerTexts{"0:00", "0:01", "0:02", "0:03", "0:04", "0:05",
                                                      "0:06", "0:07", "0:08", "0:09", "0:10", "0:11",
                                                      "0:12", "0:13", "0:14", "0:15"};
// Indexing by whole seconds needs 0 to 15, hence 16 texts; raising the limit alone stops the
// build.
static_assert(TimerTexts.size() == static_cast<std::size_t>(UIRaceGuide::MaxCollectSeconds) + 1,
              "a timer text for every second of the collection");

// Whole lines, so that telling the log allocates nothing.
constexpr std::string_view CollectLog = "Race hint: Drag to collect stars";
constexpr std::string_view FollowLog = "Race hint: Follow the arrow!";

} // namespace

void UIRaceGuide::SetParts(const Parts& parts) {
    m_Hint = Platform::Ref<Platform::RectTransform>(parts.hint);
    m_HintText = Platform::Ref<Platform::Text>(parts.hintText);
    m_Hand = Platform::Ref<Platform::RectTransform>(parts.hand);
    m_Timer = Platform::Ref<Platform::RectTransform>(parts.timer);
    m_TimerText = Platform::Ref<Platform::Text>(parts.timerText);
    // Beyond 15 s the timer would stand at "0:15" until the rest had run off, so such a length is
    // refused.
    if (parts.race.collectSeconds < 0 || parts.race.collectSeconds > MaxCollectSeconds)
        throw Platform::Error(
            fmt::format("UIRaceGuide: a collection of {} s is outside the timer's 0 to {} s",
                        parts.race.collectSeconds, MaxCollectSeconds));
    m_Race = parts.race;
}

bool UIRaceGuide::StoredLearned() {
    return Platform::Settings::GetInt(LearnedKey, 0, 0, 1) == 1;
}

void UIRaceGuide::Start() {
    m_Learned = StoredLearned();
    // A flag that was already stored needs no second write.
    m_Stored = m_Learned;
    for (Platform::RectTransform* part : {m_Hint.Get(), m_Hand.Get(), m_Timer.Get()})
        if (part)
            part->GetGameObject().SetActive(false);
}

void UIRaceGuide::Update(float deltaSeconds) {
    const Stage stage = m_Race.stage ? m_Race.stage() : Stage::Other;
    const bool steering = m_Race.steering && m_Race.steering();
    // The first frame counts as a stage change too. A change starts both clocks at zero without
    // adding this frame's time, so a 15 s collection opens at "0:15".
    if (!m_StageKnown || stage != m_Stage) {
        m_StageKnown = true;
        m_Stage = stage;
        m_StageSeconds = 0.0f;
        m_StillSeconds = 0.0f;
        m_SteeredInStage = false;
    } else {
        m_StageSeconds += deltaSeconds;
        m_StillSeconds = steering ? 0.0f : m_StillSeconds + deltaSeconds;
    }
    // Comes after the reset, so a thumb held down across a stage change counts as steering in the
    // new stage.
    m_SteeredInStage = m_SteeredInStage || steering;

    if (stage == Stage::Collect)
        ShowTimer(static_cast<float>(m_Race.collectSeconds) - m_StageSeconds);
    else if (m_TimerShows >= 0) {
        // -1 stands for a hidden timer, so it is switched off once and not every frame.
        m_TimerShows = -1;
        if (Platform::RectTransform* timer = m_Timer.Get())
            timer->GetGameObject().SetActive(false);
    }

    Hint hint = Hint::None;
    // One touch rules this hint out for the rest of the stage, even if the racer then stands still
    // again.
    if (stage == Stage::Collect && !m_Learned && !m_SteeredInStage && m_StillSeconds >= CollectHintDelay) {
        hint = Hint::Collect;
    } else if (stage == Stage::Jump) {
        const bool walking = m_Race.walking && m_Race.walking();
        // Steering counts as learned only after the wall drops and while still walking; from then
        // on, stopping brings no hint back.
        if (walking && steering)
            m_Learned = true;
        if (walking && !steering && !m_Learned)
            hint = Hint::Follow;
    }
    Show(hint);

    // One full sine swing per DragSeconds: at 1.05 s still, three quarters of a cycle, the hand is
    // 90 to the left.
    const float cycle = glm::two_pi<float>() * m_StillSeconds / DragSeconds;
    if (hint == Hint::Collect) {
        if (Platform::RectTransform* hand = m_Hand.Get())
            hand->SetAnchoredPosition({DragReach * std::sin(cycle), hand->AnchoredPosition().y});
    } else if (hint == Hint::Follow) {
        // After 2 s of waiting the base scale is 1.15, and the pulse moves it 4% either way, about
        // 1.10 to 1.20.
        const float grown = 1.0f + (MaxScale - 1.0f) * std::min(m_StillSeconds / GrowSeconds, 1.0f);
        if (Platform::RectTransform* panel = m_Hint.Get())
            panel->SetLocalScale(glm::vec3(grown * (1.0f + 0.04f * std::sin(cycle))));
    }
}

void UIRaceGuide::Show(Hint hint) {
    if (hint == m_Shown)
        return;
    m_Shown = hint;
    if (Platform::RectTransform* hand = m_Hand.Get())
        hand->GetGameObject().SetActive(hint == Hint::Collect);
    Platform::RectTransform* panel = m_Hint.Get();
    if (!panel)
        return;
    panel->GetGameObject().SetActive(hint != Hint::None);
    // The follow hint leaves the panel enlarged, so each change of hint starts again from unit
    // scale.
    panel->SetLocalScale(glm::vec3(1.0f));
    if (hint == Hint::None)
        return;
    const std::string_view text = hint == Hint::Collect ? CollectHint : FollowHint;
    if (Platform::Text* label = m_HintText.Get())
        label->SetText(text);
    // Records and logs a hint only on its first appearance. None has returned above, so the unused
    // None slots can't match.
    if (std::find(m_Order.begin(), m_Order.end(), hint) == m_Order.end() && m_OrderCount < m_Order.size()) {
        m_Order[m_OrderCount++] = hint;
        Platform::Debug::Log(hint == Hint::Collect ? CollectLog : FollowLog);
    }
}

void UIRaceGuide::ShowTimer(float secondsLeft) {
    // Rounds up, so 0.3 s left still reads "0:01" and "0:00" means the time is up. A stage that
    // outlasts its length goes negative and is held at 0.
    const int shows =
        std::clamp(static_cast<int>(std::ceil(secondsLeft)), 0, static_cast<int>(TimerTexts.size()) - 1);
    if (shows == m_TimerShows)
        return;
    if (m_TimerShows < 0)
        if (Platform::RectTransform* timer = m_Timer.Get())
            timer->GetGameObject().SetActive(true);
    m_TimerShows = shows;
    if (Platform::Text* text = m_TimerText.Get())
        text->SetText(TimerTexts[static_cast<std::size_t>(shows)]);
}

void UIRaceGuide::OnDestroy() {
    Store();
}

void UIRaceGuide::OnApplicationQuit() {
    Store();
}

// Stored as the race scene goes or the program quits, never in a frame of the race itself.
void UIRaceGuide::Store() {
    if (!m_Learned || m_Stored)
        return;
    // Set before the write, so if both closing hooks run, a failed write is not tried twice.
    m_Stored = true;
    try {
        Platform::Settings::SetInt(LearnedKey, 1);
    } catch (const Platform::Error& error) {
        // The next session teaches again.
        Platform::Debug::LogErrorf("Race guide flag not stored: {}", error.what());
    }
}

} // namespace MyGame

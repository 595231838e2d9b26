#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

// Teaches a first-time racer in play. While the items are out a timer counts the collection's seconds
// down; a racer who has not steered yet and stands still a second is told "Drag to collect stars" with a
// hand showing the drag, until the thumb goes down. When the wall drops, a racer not moving is told
// "Follow the arrow!" in a hint that grows the longer they wait, until they move or their racer reaches
// the track. A racer who steers after the wall has dropped has shown they know: that is stored as the
// race scene goes or the program quits ("RaceGuideLearned" in Settings.json, 0 or 1, absent or out of range
// as 0) and the hints never show again; the timer always shows.
class UIRaceGuide : public Platform::Component {
public:
    static constexpr std::string_view LearnedKey = "RaceGuideLearned";
    static constexpr std::string_view CollectHint = "Drag to collect stars";
    static constexpr std::string_view FollowHint = "Follow the arrow!";
    // How long a racer stands still in the collection before being told to drag.
    static constexpr float CollectHintDelay = 1.0f;
    // The follow hint grows from 1 to MaxScale over GrowSeconds of waiting, then holds there, pulsing.
    static constexpr float GrowSeconds = 4.0f;
    static constexpr float MaxScale = 1.3f;
    // The hand's drag: this far to each side of its place, once every DragSeconds.
    static constexpr float DragReach = 90.0f;
    static constexpr float DragSeconds = 1.4f;

    enum class Hint { None, Collect, Follow };
    enum class Stage { Other, Collect, Jump };
    // The longest collection the timer can count down.
    static constexpr int MaxCollectSeconds = 15;

    // What the guide reads of the race each frame, filled in by whoever builds it (the race sits above the
    // interface): the race's stage, whether the player steers now, whether the player's racer walks on
    // its own feet (not yet on the track), and the collection's length.
    struct Race {
        std::function<Stage()> stage;
        std::function<bool()> steering;
        std::function<bool()> walking;
        int collectSeconds = MaxCollectSeconds;
    };

    struct Parts {
        Platform::RectTransform* hint = nullptr;
        Platform::Text* hintText = nullptr;
        Platform::RectTransform* hand = nullptr;
        Platform::RectTransform* timer = nullptr;
        Platform::Text* timerText = nullptr;
        Race race;
    };
    void SetParts(const Parts& parts);

    Hint Shown() const { return m_Shown; }
    // The hints this race has shown, in the order they first appeared.
    std::array<Hint, 2> ShownInOrder() const { return m_Order; }
    bool Learned() const { return m_Learned; }
    // Reads the stored flag: false when absent or not 0 or 1 (Settings warns of the latter).
    static bool StoredLearned();

protected:
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Show(Hint hint);
    void ShowTimer(float secondsLeft);
    void Store();

    Platform::Ref<Platform::RectTransform> m_Hint;
    Platform::Ref<Platform::Text> m_HintText;
    Platform::Ref<Platform::RectTransform> m_Hand;
    Platform::Ref<Platform::RectTransform> m_Timer;
    Platform::Ref<Platform::Text> m_TimerText;
    bool m_Learned = false;
    bool m_Stored = false;
    bool m_SteeredInStage = false;
    Stage m_Stage = Stage::Other;
    bool m_StageKnown = false;
    float m_StageSeconds = 0.0f;
    float m_StillSeconds = 0.0f;
    int m_TimerShows = -1;
    Hint m_Shown = Hint::None;
    std::array<Hint, 2> m_Order{Hint::None, Hint::None};
    std::size_t m_OrderCount = 0;
    Race m_Race;
};

} // namespace MyGame

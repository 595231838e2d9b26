#pragma once

#include <cstdint>
#include <optional>

#include "platform/world/Game.h"

namespace MyGame {

// Streakline as the engine sees it: the layers, the content scenes "Main" and "Competition", and the
// start scene with everything that must outlive a mode.
class StreaklineGame : public Platform::Game {
public:
    // Speed items out at once: five batches of twenty at most, with room to spare.
    static constexpr int SpeedItemCapacity = 120;
    // Pickups shown at once: eight racers collecting within one show's 0.8 s.
    static constexpr int PickupPopCapacity = 16;

    std::string Name() const override { return "Streakline"; }
    void Boot(Platform::Engine& engine) override;
    std::string Summary() const override;
    nlohmann::ordered_json Report() const override;
    // Saves the progress record when it is loaded.
    void Suspend() override;
    // Offers what the worn trail earned while the program was in the background.
    void Resume() override;
    // Before Boot: the start counts this many seconds away, whatever the clock file says.
    void SetAwayAtStart(std::int64_t seconds) { m_AwayAtStart = seconds; }
    std::string NotSaved() const override;

    static void BuildStartScene(Platform::Engine& engine);
    static void BuildMainScene(Platform::Engine& engine);
    static void BuildCompetitionScene(Platform::Engine& engine);

private:
    std::optional<std::int64_t> m_AwayAtStart;
};

} // namespace MyGame

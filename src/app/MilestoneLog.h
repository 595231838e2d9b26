#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

// What a player met in a run and when, for balance runs: each trail bought, level reached, character
// unlocked, race (with the player's rank and reward), road template and road look met for the first time,
// and the money at fixed steps of game time. Observe reads the game's state after each frame.
class MilestoneLog {
public:
    explicit MilestoneLog(double moneyStepSeconds = 10.0) : m_MoneyStep(moneyStepSeconds) {}

    void Observe(double gameTime);
    // {"milestones":[{"time","kind","value",...}], "money":[[time, money], ...]}
    nlohmann::ordered_json Json() const;

private:
    void Add(double time, std::string_view kind, nlohmann::ordered_json value);

    double m_MoneyStep;
    double m_NextMoneyAt = 0.0;
    std::int32_t m_Trail = 0;
    std::int32_t m_Level = 0;
    std::int32_t m_Character = 0;
    int m_Races = 0;
    std::set<std::string> m_Roads;
    std::set<std::string> m_Looks;
    nlohmann::ordered_json m_Milestones = nlohmann::ordered_json::array();
    nlohmann::ordered_json m_Money = nlohmann::ordered_json::array();
};

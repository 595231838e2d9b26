/*
 * Builds a run's log by comparing the game's present state with what the previous Observe saw, and
 * adding an entry where they differ. Changes between two calls merge into one entry with the
 * latest value, so the detail depends on calling it after each frame. Money is sampled separately,
 * on its own time step.
 */
#include "app/MilestoneLog.h"

#include <cmath>

#include "competition/RaceHistory.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"

using MyGame::GameMap;
using MyGame::MapManager;
using MyGame::Player;
using MyGame::PlayerData;
using MyGame::RaceHistory;

void MilestoneLog::Add(double time, std::string_view kind, nlohmann::ordered_json value) {
    // Milliseconds are finer than any milestone needs, and keep the file short.
    m_Milestones.push_back({{"time", std::round(time * 1000.0) / 1000.0}, {"kind", kind}, {"value", value}});
}

void MilestoneLog::Observe(double gameTime) {
    if (!Player::HasInstance() || !Player::Instance().HasPlayerData())
        return;
    const PlayerData& record = Player::Instance().GetPlayerData();
    // The remembered levels start at 0, so the first call with player data also logs the starting
    // levels that are not 0.
    if (record.TrailLevel() != m_Trail)
        Add(gameTime, "trail", m_Trail = record.TrailLevel());
    if (record.MapLevel() != m_Level)
        Add(gameTime, "level", m_Level = record.MapLevel());
    if (record.CharacterLevel() != m_Character)
        Add(gameTime, "character", m_Character = record.CharacterLevel());
    if (RaceHistory::HasInstance() && RaceHistory::Instance().RaceCount() != m_Races) {
        const RaceHistory& history = RaceHistory::Instance();
        m_Races = history.RaceCount();
        // Stays 0 when no racer of the last race is marked as the player.
        std::int32_t rank = 0;
        for (const RaceHistory::Racer& racer : history.LastRace().racers)
            if (racer.isPlayer)
                rank = racer.rank;
        Add(gameTime, "race", m_Races);
        // Add has just appended the race, so back() is that entry; nothing may be added in
        // between.
        m_Milestones.back()["rank"] = rank;
        m_Milestones.back()["reward"] = history.LastRace().reward;
    }
    if (MapManager::HasInstance())
        if (const GameMap* map = MapManager::Instance().CurrentMap()) {
            // Looked up before inserting, so a frame on a known road copies no name.
            if (const std::string& road = map->GetGameObject().Name(); !m_Roads.contains(road)) {
                m_Roads.insert(road);
                Add(gameTime, "road", road);
            }
            if (const std::string& look = map->Look().name; !m_Looks.contains(look)) {
                m_Looks.insert(look);
                Add(gameTime, "look", look);
            }
        }
    if (gameTime >= m_NextMoneyAt) {
        m_Money.push_back({std::round(gameTime * 1000.0) / 1000.0, record.Money()});
        // Advances by one step from the planned time, not from gameTime, so lateness does not
        // build up. With a step of 10 and a first call at 25, that call and the next two each take
        // a sample.
        m_NextMoneyAt += m_MoneyStep;
    }
}

nlohmann::ordered_json MilestoneLog::Json() const {
    return {{"milestones", m_Milestones}, {"money", m_Money}};
}

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "flow/Singleton.h"
#include "progress/CharactersConfig.h"
#include "progress/TrailData.h"
#include "progress/TrailsConfig.h"
#include "run/MapConfig.h"

namespace MyGame {

class Character;
class Trail;

// The catalogue: the trail table read once at start-up, copies of trail and character templates, and the
// level templates.
class DBManager : public Singleton<DBManager> {
public:
    static constexpr std::string_view ClassName = "DBManager";
    static constexpr std::string_view TrailTable = "GameData/Trails";

    void SetTrailsConfig(std::shared_ptr<const TrailsConfig> config) { m_TrailsConfig = std::move(config); }
    void SetCharactersConfig(std::shared_ptr<const CharactersConfig> config) {
        m_CharactersConfig = std::move(config);
    }
    // The level templates, kept here for the whole game: each visit of the main mode copies its level
    // from them.
    void SetMapConfig(std::shared_ptr<const MapConfig> config) { m_MapConfig = std::move(config); }
    const std::shared_ptr<const MapConfig>& GetMapConfig() const { return m_MapConfig; }

    // Reads the trail table; stops with an error naming the table, the line and the problem.
    void Init();
    int TrailsCount() const { return static_cast<int>(m_TrailDatas.size()); }
    int CharctersCount() const {
        return m_CharactersConfig ? static_cast<int>(m_CharactersConfig->Prefabs().size()) : 0;
    }

    const TrailData* FindTrailData(std::int32_t trailId) const;
    Trail* FindTrailPrefab(std::int32_t trailId) const;
    Trail* InstantiateTrail(std::int32_t trailId) const;
    const Platform::Prefab* FindCharacterPrefab(std::int32_t characterId) const;
    Character* InstantiateCharacter(std::int32_t characterId) const;
    Character* InstantiateRandomCharacter(std::int32_t playerSelectedId) const;

    // Rows from the table text; the map is filled only when the whole table was read.
    static std::map<std::int32_t, TrailData> ReadTrailTable(std::string_view text,
                                                            std::string_view sourceName);

private:
    std::shared_ptr<const TrailsConfig> m_TrailsConfig;
    std::shared_ptr<const CharactersConfig> m_CharactersConfig;
    std::shared_ptr<const MapConfig> m_MapConfig;
    std::map<std::int32_t, TrailData> m_TrailDatas;
};

} // namespace MyGame

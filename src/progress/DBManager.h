#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "progress/CharactersConfig.h"
#include "progress/TrailData.h"
#include "progress/TrailsConfig.h"
#include "services/Singleton.h"

namespace MyGame {

class Character;
class MapConfig;
class Trail;

// The catalogue: the trail table read once at start-up, copies of trail and character templates, and the
// level templates. The classes at the templates' roots belong to the run, which sits above the
// catalogue: the typed lookups are made where they are called, for the run's Trail and Character by
// default (the caller includes them).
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
    template <typename TrailT = Trail> TrailT* FindTrailPrefab(std::int32_t trailId) const;
    template <typename TrailT = Trail> TrailT* InstantiateTrail(std::int32_t trailId) const;
    const Platform::Prefab* FindCharacterPrefab(std::int32_t characterId) const;
    template <typename CharacterT = Character>
    CharacterT* InstantiateCharacter(std::int32_t characterId) const;
    template <typename CharacterT = Character>
    CharacterT* InstantiateRandomCharacter(std::int32_t playerSelectedId) const;

    // Rows from the table text; the map is filled only when the whole table was read.
    static std::map<std::int32_t, TrailData> ReadTrailTable(std::string_view text,
                                                            std::string_view sourceName);

private:
    const Platform::Prefab* FindTrailPrefabOf(const TrailData* row) const;

    std::shared_ptr<const TrailsConfig> m_TrailsConfig;
    std::shared_ptr<const CharactersConfig> m_CharactersConfig;
    std::shared_ptr<const MapConfig> m_MapConfig;
    std::map<std::int32_t, TrailData> m_TrailDatas;
};

template <typename TrailT> TrailT* DBManager::FindTrailPrefab(std::int32_t trailId) const {
    const Platform::Prefab* prefab = FindTrailPrefabOf(FindTrailData(trailId));
    return prefab ? prefab->Template(Platform::Engine::Current()).GetComponent<TrailT>() : nullptr;
}

template <typename TrailT> TrailT* DBManager::InstantiateTrail(std::int32_t trailId) const {
    const TrailData* row = FindTrailData(trailId);
    const Platform::Prefab* prefab = FindTrailPrefabOf(row);
    if (!prefab)
        return nullptr;
    TrailT* trail = Platform::Engine::Current().Instantiate(*prefab).GetComponent<TrailT>();
    if (trail)
        trail->SetTrailData(row);
    return trail;
}

template <typename CharacterT> CharacterT* DBManager::InstantiateCharacter(std::int32_t characterId) const {
    const Platform::Prefab* prefab = FindCharacterPrefab(characterId);
    return prefab ? Platform::Engine::Current().Instantiate(*prefab).GetComponent<CharacterT>() : nullptr;
}

template <typename CharacterT>
CharacterT* DBManager::InstantiateRandomCharacter(std::int32_t playerSelectedId) const {
    return m_CharactersConfig
               ? InstantiateCharacter<CharacterT>(m_CharactersConfig->GetRandomId(playerSelectedId))
               : nullptr;
}

} // namespace MyGame

/*
 * Loads the trail rows and resolves ids to templates: a trail goes from id to row to the row's
 * name in the trails config, a character straight from its id, and a step that finds nothing gives
 * null.
 */
#include "progress/DBManager.h"

#include "platform/io/Resources.h"

namespace MyGame {

void DBManager::Init() {
    const std::optional<std::string> text = Platform::Resources::LoadText(TrailTable);
    if (!text)
        throw Platform::Error("The trail table '" + std::string(TrailTable) + "' is missing from " +
                              Platform::Resources::Root().string());
    // Assigned only once reading succeeded, so a throw keeps the earlier rows; a second Init
    // invalidates row pointers already handed out.
    m_TrailDatas = ReadTrailTable(*text, TrailTable);
}

const TrailData* DBManager::FindTrailData(std::int32_t trailId) const {
    const auto at = m_TrailDatas.find(trailId);
    return at == m_TrailDatas.end() ? nullptr : &at->second;
}

const Platform::Prefab* DBManager::FindTrailPrefabOf(const TrailData* row) const {
    return row && m_TrailsConfig ? m_TrailsConfig->GetPrefab(row->Name) : nullptr;
}

const Platform::Prefab* DBManager::FindCharacterPrefab(std::int32_t characterId) const {
    return m_CharactersConfig ? m_CharactersConfig->GetPrefab(characterId) : nullptr;
}

std::map<std::int32_t, TrailData> DBManager::ReadTrailTable(std::string_view text,
                                                            std::string_view sourceName) {
    return TrailData::ReadTable(text, sourceName);
}

} // namespace MyGame

/*
 * Answers lookups of trails and characters by id and makes copies of them in the current engine. A
 * trail id leads to its table row, and the row's Name leads to the template in m_TrailsConfig; a
 * character id goes straight to m_CharactersConfig. Trail lookups therefore need both Init and
 * SetTrailsConfig first, and a missing link on either path gives null.
 */
#include "progress/DBManager.h"

#include "platform/io/Resources.h"
#include "run/Character.h"
#include "run/Trail.h"

namespace MyGame {

// The map is assigned only after the whole text was read, so a table that fails to read leaves the
// earlier rows in place. A successful second call replaces the rows and ends the life of pointers
// from FindTrailData.
void DBManager::Init() {
    const std::optional<std::string> text = Platform::Resources::LoadText(TrailTable);
    if (!text)
        throw Platform::Error("The trail table '" + std::string(TrailTable) + "' is missing from " +
                              Platform::Resources::Root().string());
    m_TrailDatas = ReadTrailTable(*text, TrailTable);
}

const TrailData* DBManager::FindTrailData(std::int32_t trailId) const {
    const auto at = m_TrailDatas.find(trailId);
    return at == m_TrailDatas.end() ? nullptr : &at->second;
}

// Gives the Trail component of the prefab's template without instantiating a copy, unlike
// InstantiateTrail.
Trail* DBManager::FindTrailPrefab(std::int32_t trailId) const {
    const TrailData* row = FindTrailData(trailId);
    const Platform::Prefab* prefab = row && m_TrailsConfig ? m_TrailsConfig->GetPrefab(row->Name) : nullptr;
    return prefab ? prefab->Template(Platform::Engine::Current()).GetComponent<Trail>() : nullptr;
}

Trail* DBManager::InstantiateTrail(std::int32_t trailId) const {
    const TrailData* row = FindTrailData(trailId);
    const Platform::Prefab* prefab = row && m_TrailsConfig ? m_TrailsConfig->GetPrefab(row->Name) : nullptr;
    if (!prefab)
        return nullptr;
    // The new trail is handed a pointer to its row inside m_TrailDatas, not a row of its own, so
    // the map must stay unchanged while the trail uses it.
    Trail* trail = Platform::Engine::Current().Instantiate(*prefab).GetComponent<Trail>();
    if (trail)
        trail->SetTrailData(row);
    return trail;
}

const Platform::Prefab* DBManager::FindCharacterPrefab(std::int32_t characterId) const {
    return m_CharactersConfig ? m_CharactersConfig->GetPrefab(characterId) : nullptr;
}

Character* DBManager::InstantiateCharacter(std::int32_t characterId) const {
    const Platform::Prefab* prefab = FindCharacterPrefab(characterId);
    return prefab ? Platform::Engine::Current().Instantiate(*prefab).GetComponent<Character>() : nullptr;
}

// The config picks the id, and the copy is then made on the same path as for a chosen character.
Character* DBManager::InstantiateRandomCharacter(std::int32_t playerSelectedId) const {
    return m_CharactersConfig ? InstantiateCharacter(m_CharactersConfig->GetRandomId(playerSelectedId))
                              : nullptr;
}

// ReadTable accepts only ids that run from 1 without gaps, so TrailsCount is also the highest
// trail id.
std::map<std::int32_t, TrailData> DBManager::ReadTrailTable(std::string_view text,
                                                            std::string_view sourceName) {
    return TrailData::ReadTable(text, sourceName);
}

} // namespace MyGame

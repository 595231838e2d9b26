#include "progress/DBManager.h"

#include "platform/CsvBinding.h"
#include "platform/CsvReader.h"
#include "platform/Resources.h"
#include "run/Character.h"
#include "run/Trail.h"

namespace MyGame {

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

Character* DBManager::InstantiateRandomCharacter(std::int32_t playerSelectedId) const {
    return m_CharactersConfig ? InstantiateCharacter(m_CharactersConfig->GetRandomId(playerSelectedId))
                              : nullptr;
}

std::map<std::int32_t, TrailData> DBManager::ReadTrailTable(std::string_view text,
                                                            std::string_view sourceName) {
    const auto binding = Platform::CsvBinding<TrailData>()
                             .Int32("Id", &TrailData::Id)
                             .Text("Name", &TrailData::Name)
                             .Int32("Level", &TrailData::Level)
                             .Int64("Income", &TrailData::Income)
                             .Int64("Price", &TrailData::Price)
                             .Float("Speed", &TrailData::Speed);
    std::map<std::int32_t, TrailData> rows;
    for (TrailData& row : Platform::CsvReader::Read(text, sourceName, binding))
        rows[row.Id] = std::move(row);
    // Every record starts with trail 1, and the next trail to buy is always the row after the last one
    // bought, so ids must run from 1 without gaps.
    if (rows.empty())
        throw Platform::Error(std::string(sourceName) + ": the table holds no trails");
    std::int32_t expected = 1;
    for (const auto& [id, row] : rows) {
        if (id != expected)
            throw Platform::Error(std::string(sourceName) +
                                  ": trail ids must run from 1 without gaps, but id " +
                                  std::to_string(expected) + " is missing");
        ++expected;
    }
    return rows;
}

} // namespace MyGame

/*
 * Keeps templates and their ids in two parallel vectors, filled together by Keep, so a position
 * found by id names its template, and pointers handed out last only until the next Keep.
 */
#include "progress/CharactersConfig.h"

#include <algorithm>
#include <numeric>

namespace MyGame {

void CharactersConfig::Keep(std::vector<Platform::Prefab> prefabs, const std::vector<std::int32_t>& ids) {
    std::vector<std::size_t> order(prefabs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting positions rather than templates keeps the pairs together: ids 1, 3, 2 give the order
    // 1, 2, 0.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ids[a] > ids[b]; });
    m_Prefabs.clear();
    m_Ids.clear();
    for (const std::size_t index : order) {
        m_Prefabs.push_back(std::move(prefabs[index]));
        m_Ids.push_back(ids[index]);
    }
}

const Platform::Prefab* CharactersConfig::GetPrefab(std::string_view name) const {
    for (const Platform::Prefab& prefab : m_Prefabs)
        if (prefab.Name() == name)
            return &prefab;
    return nullptr;
}

const Platform::Prefab* CharactersConfig::GetPrefab(std::int32_t id) const {
    for (std::size_t i = 0; i < m_Prefabs.size(); ++i)
        if (m_Ids[i] == id)
            return &m_Prefabs[i];
    return nullptr;
}

std::int32_t CharactersConfig::GetRandomId(std::int32_t exceptId) const {
    std::vector<std::int32_t> candidates;
    for (const std::int32_t id : m_Ids)
        if (id != exceptId)
            candidates.push_back(id);
    // InstantiateRandomCharacter looks this 0 up like any other id and gets null unless a template
    // carries it.
    if (candidates.empty())
        return 0;
    const int at = Platform::Engine::Current().GetRandom().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(at)];
}

} // namespace MyGame

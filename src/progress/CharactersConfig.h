#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Error.h"
#include "platform/world/Engine.h"
#include "platform/world/Prefab.h"

namespace MyGame {

class Character;

// The character templates, each carrying a Character with its id. Loading sorts them by id, highest
// first.
class CharactersConfig {
public:
    // Takes the templates and sorts them; reads each template's id from its Character (the run's class,
    // above this one: the caller includes it).
    template <typename CharacterT = Character>
    void Load(Platform::Engine& engine, std::vector<Platform::Prefab> prefabs);
    const std::vector<Platform::Prefab>& Prefabs() const { return m_Prefabs; }

    const Platform::Prefab* GetPrefab(std::string_view name) const;
    const Platform::Prefab* GetPrefab(std::int32_t id) const;
    // A random id other than exceptId, or 0 when there is none.
    std::int32_t GetRandomId(std::int32_t exceptId = 0) const;

private:
    void Keep(std::vector<Platform::Prefab> prefabs, const std::vector<std::int32_t>& ids);

    std::vector<Platform::Prefab> m_Prefabs;
    std::vector<std::int32_t> m_Ids;
};

template <typename CharacterT>
void CharactersConfig::Load(Platform::Engine& engine, std::vector<Platform::Prefab> prefabs) {
    std::vector<std::int32_t> ids;
    for (const Platform::Prefab& prefab : prefabs) {
        const CharacterT* character = prefab.Template(engine).GetComponent<CharacterT>();
        if (!character)
            throw Platform::Error("Character template '" + prefab.Name() + "' has no Character component");
        ids.push_back(character->CharacterId());
    }
    Keep(std::move(prefabs), ids);
}

} // namespace MyGame

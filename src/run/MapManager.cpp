/*
 * Looks up a level's template, copies it into the loaded scene "Main" and holds the copy's GameMap
 * for others to run on. The configuration must be set before LoadLevel.
 */
#include "run/MapManager.h"

#include "run/GameMap.h"

namespace MyGame {

void MapManager::LoadLevel(std::int32_t level) {
    if (!m_MapConfig)
        throw Platform::Error("MapManager has no level configuration");
    const Platform::Prefab* prefab = m_MapConfig->GetLevelPrefab(level);
    // An empty template entry isn't an error: the current map stays as it was.
    if (!prefab)
        return;
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::Scene* main = engine.Scenes().GetSceneByName("Main");
    if (!main)
        throw Platform::Error("A level can only be loaded while the scene 'Main' is loaded");
    // Built straight into "Main", so the map goes when the scene is unloaded.
    Platform::GameObject* copy = nullptr;
    {
        Platform::Engine::BuildScope build(engine, main);
        copy = &engine.Instantiate(*prefab);
    }
    GameMap* map = copy->GetComponent<GameMap>();
    if (!map)
        throw Platform::Error("Level template '" + prefab->Name() + "' has no GameMap");
    // Assigned last, so a failed load leaves the former reference in place.
    m_CurrentMap = Platform::Ref<GameMap>(map);
}

} // namespace MyGame

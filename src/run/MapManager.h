#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "run/MapConfig.h"
#include "services/Singleton.h"

namespace MyGame {

class GameMap;

// Copies the level template of the current map level into the scene "Main" and keeps it as the map.
class MapManager : public Singleton<MapManager> {
public:
    static constexpr std::string_view ClassName = "MapManager";

    void SetMapConfig(std::shared_ptr<const MapConfig> config) { m_MapConfig = std::move(config); }
    GameMap* CurrentMap() const { return m_CurrentMap.Get(); }
    void SetCurrentMap(GameMap* map) { m_CurrentMap = Platform::Ref<GameMap>(map); }

    void LoadLevel(std::int32_t level);

private:
    std::shared_ptr<const MapConfig> m_MapConfig;
    Platform::Ref<GameMap> m_CurrentMap;
};

} // namespace MyGame

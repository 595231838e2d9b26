#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace MyGame {

// The start line of the race track: rows of six tiles, hidden below the ground until the jump stage
// opens, then rising in a diagonal wave (tile i waits 0.1 s per row i / 6 and per column i % 6).
class StartLine : public Platform::Component {
public:
    static constexpr int TilesPerRow = 6;
    static constexpr float SunkDepth = 8.0f;
    static constexpr float StepDelay = 0.1f;
    static constexpr float RiseSeconds = 0.6f;

    void SetTiles(const std::vector<Platform::Transform*>& tiles);
    std::size_t TileCount() const { return m_Tiles.size(); }
    Platform::Transform* Tile(std::size_t index) const { return m_Tiles.at(index).Get(); }

    void ShowLine();

protected:
    void Start() override;

private:
    std::vector<Platform::Ref<Platform::Transform>> m_Tiles;
};

} // namespace MyGame

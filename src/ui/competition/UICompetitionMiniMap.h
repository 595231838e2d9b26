#pragma once

#include <cstdint>
#include <vector>

#include "competition/RaceMiniMapView.h"
#include "platform/base/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Prefab.h"

namespace MyGame {

class CompetitionPlayer;
class UIPlayerPosition;

// The race mini-map shown during the jump: a strip as long as its parent's rectangle is wide, with one
// avatar marker per racer placed by its flight distance (the strip's far end stands for MaxDistance
// metres, written beside it as "{n}m"), and the player's live rank on the player's own marker, which is
// drawn above all others. Markers are not clamped: a racer past the far end sits beyond the strip.
class UICompetitionMiniMap : public RaceMiniMapView {
public:
    void SetMaxDistanceText(Platform::Text* text) { m_MaxDistanceText = Platform::Ref<Platform::Text>(text); }
    // A marker template carrying UIPlayerPosition, anchored at the strip's start.
    void SetPlayerPositionPrefab(const Platform::Prefab* prefab) { m_PlayerPositionPrefab = prefab; }

    // One marker per racer, in the list's order; the player's marker goes last among its siblings. A
    // second call replaces the markers of the first.
    void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) override;
    std::int32_t MaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(std::int32_t maxDistance) override;
    // Places every marker and ranks the player: a racer counts ahead of the player only with a strictly
    // greater distance, so ties favour the player. While MaxDistance is 0 or less there is no scale and
    // every marker waits at the strip's start. Every frame of the jump; allocates nothing.
    void UpdatePositions() override;

    float MaxX() const { return m_MaxX; }
    const std::vector<UIPlayerPosition*>& PlayerPositions() const { return m_PlayerPositions; }
    UIPlayerPosition* PlayerPosition() const { return m_PlayerPosition.Get(); }

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Text> m_MaxDistanceText;
    const Platform::Prefab* m_PlayerPositionPrefab = nullptr;
    std::vector<Platform::Ref<CompetitionPlayer>> m_Players;
    std::vector<UIPlayerPosition*> m_PlayerPositions;
    Platform::Ref<CompetitionPlayer> m_Player;
    Platform::Ref<UIPlayerPosition> m_PlayerPosition;
    std::int32_t m_MaxDistance = 0;
    float m_MaxX = 0.0f;
};

} // namespace MyGame

/*
 * Answers where the road lies and which way it points at a distance travelled, by passing each
 * query to the road's path. Awake takes that path from the road and builds the road, so the
 * queries throw until it has run.
 */
#include "run/GameMap.h"

#include "services/PoolManager.h"

namespace MyGame {

glm::vec3 GameMap::GetPointAtDistance(float distanceTravelled) const {
    return GetPath().GetPointAtDistance(distanceTravelled);
}

glm::vec3 GameMap::GetDirectionAtDistance(float distanceTravelled) const {
    return GetPath().GetDirectionAtDistance(distanceTravelled);
}

Platform::Path::PointAndDirection GameMap::GetPointAndDirectionAtDistance(float distanceTravelled) const {
    return GetPath().GetPointAndDirectionAtDistance(distanceTravelled);
}

// The quarter turn is multiplied on the right, so it acts in the path's local frame; on the left
// it would turn about the world's z axis.
glm::quat GameMap::GetRotationAtDistance(float distanceTravelled) const {
    return GetPath().GetRotationAtDistance(distanceTravelled) *
           glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

void GameMap::ShowConfetti() const {
    MapRoad* road = m_MapRoad.Get();
    if (!road)
        return;
    for (const glm::vec3& position : road->GetConfettiPositions())
        PoolManager::SpawnObject("Confetti", position);
}

const LevelLook& GameMap::Look() const {
    static const LevelLook plain{.name = "Meadow"};
    return m_Look ? *m_Look : plain;
}

void GameMap::Awake() {
    MapRoad* road = m_MapRoad.Get();
    if (!road)
        throw Platform::Error("Level map '" + Name() + "' has no road");
    m_Path = road->pathHolder;
    road->GenerateRoad();
}

const Platform::Path& GameMap::GetPath() const {
    if (!m_Path)
        throw Platform::Error("Level map '" + Name() + "' has no path");
    return *m_Path;
}

} // namespace MyGame

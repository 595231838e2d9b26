#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "geometry/MapRoad.h"
#include "platform/base/Path.h"
#include "run/LevelLook.h"

namespace MyGame {

// The root of a level template: its level number, its road and the road's path.
class GameMap : public Platform::Component {
public:
    std::int32_t Level() const { return m_Level; }
    void SetLevel(std::int32_t level) { m_Level = level; }
    void SetMapRoad(MapRoad* road) { m_MapRoad = Platform::Ref<MapRoad>(road); }
    MapRoad* GetMapRoad() const { return m_MapRoad.Get(); }
    // The world around the road; the default look until the template gives one.
    const LevelLook& Look() const;
    void SetLook(std::shared_ptr<const LevelLook> look) { m_Look = std::move(look); }

    float TotalLength() const { return GetPath().Length(); }
    glm::vec3 GetPointAtDistance(float distanceTravelled) const;
    glm::vec3 GetDirectionAtDistance(float distanceTravelled) const;
    Platform::Path::PointAndDirection GetPointAndDirectionAtDistance(float distanceTravelled) const;
    // The path's orientation turned 90 degrees about its own forward axis.
    glm::quat GetRotationAtDistance(float distanceTravelled) const;
    void ShowConfetti() const;

protected:
    void Awake() override;

private:
    const Platform::Path& GetPath() const;

    std::int32_t m_Level = 1;
    Platform::Ref<MapRoad> m_MapRoad;
    std::shared_ptr<const Platform::Path> m_Path;
    std::shared_ptr<const LevelLook> m_Look;
};

} // namespace MyGame

#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/world/Component.h"
#include "run/LevelLook.h"

namespace Platform {
class Engine;
class Path;
class Random;
} // namespace Platform

namespace MyGame {

class GameMap;

// The main mode's world around the road: the sky, sun, ambient and fog, and for every level the map
// manager lays out a pastel ground and low-poly trees, rocks and flags along both sides of its road, in
// the level's look (its sky, fog, ground tint and props).
// The ground and props are made as children of the level, so they go with it. Props are merged into a
// few vertex-coloured meshes per stretch of road, each one draw, and never stand on any part of the road.
// A run nobody draws (Engine::Presenting) lays out no ground or props.
class WorldDressing : public Platform::Component {
public:
    WorldDressing() { LateUpdateOnlyWhenDrawn(); }
    // Props are batched per this much road.
    static constexpr float ChunkLength = 40.0f;
    // The free margin between a prop's footprint and the road's edge.
    static constexpr float RoadMargin = 0.35f;
    // The ground lies this far under the road's top, so the road's edges read.
    static constexpr float GroundDepth = 0.1f;

    // The world object of the main scene, with its light and its level dresser.
    static void Build(Platform::Engine& engine);

    // Prop meshes along the path, one per stretch of ChunkLength road, of the look's kinds and tint; a
    // prop's footprint stays at least RoadMargin from the road (half width roadHalfWidth) everywhere
    // along it.
    static std::vector<std::shared_ptr<Platform::Mesh>> BuildProps(const Platform::Path& path,
                                                                   float roadHalfWidth,
                                                                   Platform::Random& random,
                                                                   const LevelLook& look = LevelLook{});
    // A flat plane under the whole path and well beyond it, its texture repeating in world units.
    static std::shared_ptr<Platform::Mesh> BuildGround(const Platform::Path& path);

protected:
    void Awake() override;
    void LateUpdate(float deltaSeconds) override;

private:
    void Dress(GameMap& map);

    Platform::Ref<GameMap> m_Dressed;
    std::shared_ptr<Platform::Material> m_GroundMaterial;
    std::shared_ptr<Platform::Material> m_PropMaterial;
};

} // namespace MyGame

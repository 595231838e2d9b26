#include "content/templates/LevelTemplates.h"

#include <cmath>
#include <string>

#include "content/textures/RoadTextures.h"
#include "geometry/MapRoad.h"
#include "geometry/RoadMeshCache.h"
#include "platform/base/Path.h"
#include "platform/world/Engine.h"
#include "run/GameMap.h"

namespace MyGame {

namespace {

constexpr float kControlStep = 8.0f;
constexpr float kPathSpacing = 0.5f;
constexpr float kPi = 3.14159265f;

// A level's path, made when the level is first copied and then shared by its later copies: a game pays
// for the roads it reaches, and its first frame waits for none but the first level's.
class LevelPath {
public:
    explicit LevelPath(const LevelTemplates::Shape& shape) : m_Shape(shape) {}

    const std::shared_ptr<const Platform::Path>& Get() {
        if (!m_Path)
            m_Path = std::make_shared<const Platform::Path>(
                LevelTemplates::ControlPoints(m_Shape),
                Platform::Path::Settings{.space = Platform::Path::Space::XZ, .spacing = kPathSpacing});
        return m_Path;
    }

private:
    // One of the shapes kept for the whole program.
    const LevelTemplates::Shape& m_Shape;
    std::shared_ptr<const Platform::Path> m_Path;
};

Platform::Prefab MakeLevel(std::string name, std::int32_t level, const LevelTemplates::Shape& shape,
                           std::vector<std::shared_ptr<const RoadInfoData>> looks,
                           std::shared_ptr<RoadMeshCache> roads) {
    auto path = std::make_shared<LevelPath>(shape);
    auto roadMaterial = std::make_shared<Platform::Material>();
    roadMaterial->name = "Road";
    auto finishMaterial = std::make_shared<Platform::Material>();
    finishMaterial->name = "Finish";
    finishMaterial->mainTexture = RoadTextures::FinishChecker();

    return Platform::Prefab(std::move(name), [=](Platform::Engine& engine, Platform::GameObject& root) {
        Platform::GameObject& roadObject = engine.CreateObject("Road", &root.GetTransform());
        MapRoad& road = roadObject.AddComponent<MapRoad>();
        road.pathHolder = path->Get();
        road.roadWidth = 0.4f;
        road.roadInfoDatas = looks;
        road.roadMaterial = roadMaterial;
        road.startLineMaterial = finishMaterial;
        road.meshCache = roads;
        GameMap& map = root.AddComponent<GameMap>();
        map.SetLevel(level);
        map.SetMapRoad(&road);
    });
}

} // namespace

std::shared_ptr<const MapConfig> LevelTemplates::MakeMapConfig() {
    auto config = std::make_shared<MapConfig>();
    const auto roads = std::make_shared<RoadMeshCache>();
    const auto looks = RoadTextures::RoadLooks();
    const auto& shapes = Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        config->LevelPrefabs.push_back(MakeLevel("Level" + std::to_string(i + 1),
                                                 static_cast<std::int32_t>(i + 1), shapes[i], looks, roads));
    config->DefaultLevelPrefabs = MakeLevel("LevelDefault", 8, DefaultShape(), looks, roads);
    return config;
}

const std::vector<LevelTemplates::Shape>& LevelTemplates::Shapes() {
    static const std::vector<Shape> shapes{
        {550.0f, {{0.55f, 180.0f}}},                               // a gentle S, one wave after another
        {1000.0f, {{0.7f, 260.0f}, {0.25f, 70.0f}}},               // wide sweeps with small wiggles
        {1400.0f, {{1.1f, 140.0f}}},                               // tighter bends, left and right
        {1800.0f, {{0.45f, 600.0f}, {0.6f, 110.0f}}},              // long arcs broken by quick turns
        {2200.0f, {{0.9f, 320.0f}, {0.4f, 90.0f}, {0.2f, 45.0f}}}, // restless and winding
        {2600.0f, {{0.75f, 380.0f}, {0.35f, 60.0f}}},              // broad sweeps with a nervous edge
        {3000.0f, {{1.0f, 220.0f}, {0.3f, 75.0f}}},                // one bend running into the next
    };
    return shapes;
}

const LevelTemplates::Shape& LevelTemplates::DefaultShape() {
    static const Shape shape{3600.0f, {{0.6f, 400.0f}, {0.5f, 130.0f}}};
    return shape;
}

std::vector<glm::vec3> LevelTemplates::ControlPoints(const Shape& shape) {
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    float heading = 0.0f;
    glm::vec3 at(0.0f);
    // The first stretch runs straight so the start line and the camera settle before the first bend.
    for (float travelled = 0.0f; travelled < shape.length; travelled += kControlStep) {
        float turn = 0.0f;
        if (travelled > 30.0f)
            for (const glm::vec2& bend : shape.bends)
                turn += bend.x * std::sin(2.0f * kPi * (travelled - 30.0f) / bend.y);
        heading += turn * kControlStep * kPi / 180.0f;
        at += glm::vec3(std::sin(heading), 0.0f, std::cos(heading)) * kControlStep;
        points.push_back(at);
    }
    return points;
}

} // namespace MyGame

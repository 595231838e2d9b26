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

constexpr float ControlStep = 8.0f;
constexpr float PathSpacing = 0.5f;
constexpr float Pi = 3.14159265f;

} // namespace

const std::vector<LevelLook>& LevelTemplates::Looks() {
    static const std::vector<LevelLook> looks{
        {.name = "Meadow"},
        {.name = "Autumn",
         .ground = {1.4f, 0.8f, 0.7f},
         .skyTop = {0.55f, 0.68f, 0.90f},
         .skyHorizon = {0.98f, 0.90f, 0.80f},
         .props = {15, 55, 20, 10},
         .propTint = {1.6f, 0.9f, 0.4f}},
        {.name = "Snowfield",
         .ground = {1.6f, 1.2f, 2.0f},
         .skyTop = {0.62f, 0.74f, 0.90f},
         .skyHorizon = {0.93f, 0.95f, 0.98f},
         .fogStart = 30.0f,
         .fogEnd = 110.0f,
         .props = {60, 5, 30, 5},
         .propTint = {0.75f, 0.95f, 1.1f}},
        {.name = "Desert",
         .ground = {1.55f, 1.05f, 0.95f},
         .skyTop = {0.45f, 0.68f, 0.95f},
         .skyHorizon = {1.0f, 0.93f, 0.78f},
         .fogStart = 60.0f,
         .fogEnd = 170.0f,
         .props = {5, 10, 65, 20},
         .propTint = {1.3f, 1.0f, 0.7f}},
        {.name = "Dusk",
         .ground = {0.85f, 0.7f, 0.95f},
         .skyTop = {0.35f, 0.30f, 0.62f},
         .skyHorizon = {0.98f, 0.66f, 0.52f},
         .fogStart = 40.0f,
         .fogEnd = 130.0f,
         .propTint = {0.9f, 0.75f, 0.9f}},
        {.name = "Night",
         .ground = {0.45f, 0.55f, 0.8f},
         .skyTop = {0.06f, 0.08f, 0.22f},
         .skyHorizon = {0.22f, 0.26f, 0.45f},
         .fogStart = 30.0f,
         .fogEnd = 100.0f,
         .props = {25, 20, 15, 40},
         .propTint = {0.6f, 0.65f, 0.95f}},
        {.name = "Blossom",
         .ground = {1.15f, 1.0f, 1.1f},
         .skyTop = {0.62f, 0.75f, 0.98f},
         .skyHorizon = {1.0f, 0.9f, 0.95f},
         .props = {10, 70, 10, 10},
         .propTint = {1.5f, 0.9f, 1.3f}},
        {.name = "Misty Moor",
         .ground = {0.85f, 0.95f, 0.9f},
         .skyTop = {0.62f, 0.68f, 0.72f},
         .skyHorizon = {0.85f, 0.88f, 0.88f},
         .fogStart = 20.0f,
         .fogEnd = 80.0f,
         .props = {35, 5, 55, 5},
         .propTint = {0.85f, 0.95f, 0.9f}},
    };
    return looks;
}

namespace {

// The curves of the later levels, one row each, as sums of slow waves (amplitude, period).
const std::vector<std::vector<glm::vec2>>& Curves() {
    static const std::vector<std::vector<glm::vec2>> curves{
        {{0.6f, 400.0f}, {0.5f, 130.0f}},                 // long sweeps with a steady swing
        {{1.3f, 160.0f}},                                 // hairpins, left and right
        {{0.5f, 700.0f}, {0.8f, 95.0f}},                  // quick turns along a great arc
        {{0.35f, 90.0f}, {0.35f, 50.0f}},                 // a nervous, nearly straight run
        {{1.2f, 260.0f}, {0.25f, 40.0f}},                 // wide loops with a shiver
        {{0.8f, 500.0f}, {0.6f, 170.0f}, {0.2f, 60.0f}},  // three rhythms over each other
        {{1.5f, 200.0f}},                                 // the tightest coils
        {{0.4f, 900.0f}, {0.9f, 140.0f}},                 // a slow drift broken by bends
        {{0.7f, 300.0f}, {0.7f, 110.0f}},                 // bends that double up
        {{1.0f, 420.0f}, {0.45f, 55.0f}},                 // big curves with a quick step
        {{0.25f, 1200.0f}, {1.1f, 180.0f}},               // a lazy river of hairpins
        {{0.9f, 240.0f}, {0.3f, 80.0f}, {0.3f, 35.0f}},   // restless all the way
        {{0.55f, 150.0f}, {0.55f, 140.0f}},               // bends that swell and fade in turn
        {{1.4f, 340.0f}, {0.5f, 70.0f}},                  // great loops, shaken at the turn
        {{0.2f, 60.0f}, {0.6f, 550.0f}},                  // a long bow with a tremor
        {{1.15f, 120.0f}, {0.2f, 30.0f}},                 // short, quick switchbacks
        {{0.55f, 800.0f}, {0.65f, 210.0f}},               // wide and wider, rolling
        {{0.5f, 100.0f}, {0.5f, 300.0f}, {0.25f, 45.0f}}, // a zigzag that wanders
        {{1.25f, 480.0f}, {0.15f, 25.0f}},                // giant arcs, a fine ripple
        {{0.85f, 190.0f}, {0.6f, 620.0f}},                // bends piling into a long curve
    };
    return curves;
}

// Later levels grow longer from the default road's length by this much each, so a level keeps taking a
// few minutes as the trails get faster.
constexpr float LaterLength = 3600.0f;
constexpr float LaterLengthStep = 35.0f;
// Every pairing of a curve and a look once: the curves' count plus one shares no factor with the looks'.
constexpr std::size_t LaterLevels = 160;

// A level's path, made when the level is first copied and then shared by its later copies while it is
// the latest asked for: a game pays for the roads it reaches, its first frame waits for none but the
// first level's, and the roads it left behind are let go.
class LevelPath {
public:
    using Latest = std::shared_ptr<std::shared_ptr<const Platform::Path>>;
    LevelPath(LevelTemplates::Shape shape, Latest latest)
        : m_Shape(std::move(shape)), m_Latest(std::move(latest)) {}

    std::shared_ptr<const Platform::Path> Get() {
        std::shared_ptr<const Platform::Path> path = m_Path.lock();
        if (!path) {
            path = std::make_shared<const Platform::Path>(
                LevelTemplates::ControlPoints(m_Shape),
                Platform::Path::Settings{.space = Platform::Path::Space::XZ, .spacing = PathSpacing});
            m_Path = path;
        }
        *m_Latest = path;
        return path;
    }

private:
    LevelTemplates::Shape m_Shape;
    std::weak_ptr<const Platform::Path> m_Path;
    // Shared by a game's levels: the one path kept alive between visits.
    Latest m_Latest;
};

Platform::Prefab MakeLevel(std::string name, std::int32_t level, const LevelTemplates::Shape& shape,
                           std::shared_ptr<const LevelLook> look, LevelPath::Latest latest,
                           std::vector<std::shared_ptr<const RoadInfoData>> looks,
                           std::shared_ptr<RoadMeshCache> roads) {
    auto path = std::make_shared<LevelPath>(shape, std::move(latest));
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
        map.SetLook(look);
    });
}

} // namespace

std::shared_ptr<const MapConfig> LevelTemplates::MakeMapConfig() {
    auto config = std::make_shared<MapConfig>();
    const auto roads = std::make_shared<RoadMeshCache>();
    const auto latest = std::make_shared<std::shared_ptr<const Platform::Path>>();
    const auto looks = RoadTextures::RoadLooks();
    std::vector<std::shared_ptr<const LevelLook>> worlds;
    for (const LevelLook& look : Looks())
        worlds.push_back(std::make_shared<const LevelLook>(look));
    const auto& shapes = Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        config->LevelPrefabs.push_back(MakeLevel("Level" + std::to_string(i + 1),
                                                 static_cast<std::int32_t>(i + 1), shapes[i],
                                                 worlds.at(shapes[i].look), latest, looks, roads));
    config->DefaultLevelPrefabs = MakeLevel("LevelDefault", static_cast<std::int32_t>(shapes.size() + 1),
                                            DefaultShape(), worlds.front(), latest, looks, roads);
    return config;
}

const std::vector<LevelTemplates::Shape>& LevelTemplates::Shapes() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> made{
            {550.0f, {{0.55f, 180.0f}}},                               // a gentle S, one wave after another
            {1000.0f, {{0.7f, 260.0f}, {0.25f, 70.0f}}},               // wide sweeps with small wiggles
            {1400.0f, {{1.1f, 140.0f}}},                               // tighter bends, left and right
            {1800.0f, {{0.45f, 600.0f}, {0.6f, 110.0f}}},              // long arcs broken by quick turns
            {2200.0f, {{0.9f, 320.0f}, {0.4f, 90.0f}, {0.2f, 45.0f}}}, // restless and winding
            {2600.0f, {{0.75f, 380.0f}, {0.35f, 60.0f}}},              // broad sweeps with a nervous edge
            {3000.0f, {{1.0f, 220.0f}, {0.3f, 75.0f}}},                // one bend running into the next
        };
        // Then every curve in turn, each time in the next look along, so no two levels pair the same
        // curve and look until every pair has been met.
        const std::size_t curves = Curves().size(), looks = Looks().size();
        for (std::size_t i = 0; i < LaterLevels; ++i)
            made.push_back({LaterLength + LaterLengthStep * static_cast<float>(i), Curves()[i % curves],
                            (1 + i + i / curves) % looks});
        return made;
    }();
    return shapes;
}

const LevelTemplates::Shape& LevelTemplates::DefaultShape() {
    static const Shape shape{LaterLength + LaterLengthStep * static_cast<float>(LaterLevels),
                             {{0.6f, 400.0f}, {0.5f, 130.0f}}};
    return shape;
}

std::vector<glm::vec3> LevelTemplates::ControlPoints(const Shape& shape) {
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    float heading = 0.0f;
    glm::vec3 at(0.0f);
    // The first stretch runs straight so the start line and the camera settle before the first bend.
    for (float travelled = 0.0f; travelled < shape.length; travelled += ControlStep) {
        float turn = 0.0f;
        if (travelled > 30.0f)
            for (const glm::vec2& bend : shape.bends)
                turn += bend.x * std::sin(2.0f * Pi * (travelled - 30.0f) / bend.y);
        heading += turn * ControlStep * Pi / 180.0f;
        at += glm::vec3(std::sin(heading), 0.0f, std::cos(heading)) * ControlStep;
        points.push_back(at);
    }
    return points;
}

} // namespace MyGame

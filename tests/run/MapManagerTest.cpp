/*
 * Checks which level template a number selects and how a manager turns it into the current map. A
 * helper makes small templates whose maps carry their level number, so a test can tell from the
 * loaded map which template was used. The configuration is tested alone first, then through the
 * manager, which needs the \"Main\" scene to be loaded before it can build a level.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/MapRoad.h"
#include "platform/base/Path.h"
#include "platform/world/Engine.h"
#include "run/GameMap.h"
#include "run/MapConfig.h"
#include "run/MapManager.h"
#include "support/ThrownMessage.h"

using MyGame::GameMap;
using MyGame::MapConfig;
using MyGame::MapManager;

namespace {

Platform::Prefab Level(std::int32_t level) {
    // The points, path and look are made once and shared by all templates. Being static, they
    // outlive the prefabs, and the builder can use them without capturing them; only the level is
    // captured, by value.
    static const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 30}};
    static const auto path = std::make_shared<const Platform::Path>(
        points, Platform::Path::Settings{.space = Platform::Path::Space::XZ, .spacing = 1.0f});
    static const auto look = std::make_shared<const MyGame::RoadInfoData>(nullptr, 5.0f, 0.15f);
    return Platform::Prefab(
        "Level" + std::to_string(level), [level](Platform::Engine& engine, Platform::GameObject& root) {
            MyGame::MapRoad& road =
                engine.CreateObject("Road", &root.GetTransform()).AddComponent<MyGame::MapRoad>();
            road.pathHolder = path;
            road.roadInfoData = look;
            GameMap& map = root.AddComponent<GameMap>();
            map.SetLevel(level);
            map.SetMapRoad(&road);
        });
}

// Five level templates and a default.
std::shared_ptr<MapConfig> FiveLevels() {
    auto config = std::make_shared<MapConfig>();
    for (std::int32_t level = 1; level <= 5; ++level)
        config->LevelPrefabs.push_back(Level(level));
    // Carries the number 8, which none of the five templates has, so a map reporting 8 can only
    // come from the default.
    config->DefaultLevelPrefabs = Level(8);
    return config;
}

TEST(MapConfig, EachLevelHasItsTemplateAndEveryLaterOneTheDefault) {
    const auto config = FiveLevels();
    // Level n is found at index n - 1: 5 is the last with a template of its own and 6 the first to
    // get the default. The largest integer shows that there is no upper limit.
    const struct {
        std::int32_t level;
        const Platform::Prefab* expected;
    } cases[] = {{1, &config->LevelPrefabs[0]},
                 {2, &config->LevelPrefabs[1]},
                 {5, &config->LevelPrefabs[4]},
                 {6, &config->DefaultLevelPrefabs},
                 {500, &config->DefaultLevelPrefabs},
                 {std::numeric_limits<std::int32_t>::max(), &config->DefaultLevelPrefabs}};
    for (const auto& c : cases)
        EXPECT_EQ(config->GetLevelPrefab(c.level), c.expected) << "level " << c.level;
}

TEST(MapConfig, LevelsBelowOneAreRefused) {
    const auto config = FiveLevels();
    // The lowest integer matters because computing level - 1 before the range check would
    // overflow. The message has to contain the refused number.
    for (const std::int32_t level : {0, -1, std::numeric_limits<std::int32_t>::min()})
        EXPECT_NE(Testing::ThrownMessage([&] { config->GetLevelPrefab(level); }).find(std::to_string(level)),
                  std::string::npos);
}

class MapManagerTest : public ::testing::Test {
protected:
    MapManagerTest() {
        engine.Scenes().Register("Main", [](Platform::Engine&, Platform::Scene&) {});
        engine.Scenes().LoadSceneAsync("Main");
        // Loading takes some frames, so the engine is stepped until the scene can be found, five
        // times at most. The manager is created only after that.
        for (int i = 0; i < 5 && !engine.Scenes().GetSceneByName("Main"); ++i)
            engine.Step(1.0f / 60.0f);
        manager = &engine.CreateObject("MapManager").AddComponent<MapManager>();
        manager->SetMapConfig(config);
    }

    Platform::Engine engine;
    // Kept by the fixture as well, so a test can change a template after the manager has received
    // the configuration.
    std::shared_ptr<MapConfig> config = FiveLevels();
    MapManager* manager = nullptr;
};

TEST_F(MapManagerTest, EveryLoadBuildsAFreshCopyInTheMainScene) {
    ASSERT_NE(engine.Scenes().GetSceneByName("Main"), nullptr);
    manager->LoadLevel(3);
    GameMap* first = manager->CurrentMap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Level(), 3);
    EXPECT_EQ(first->GetGameObject().GetScene(), engine.Scenes().GetSceneByName("Main"));
    ASSERT_NE(first->GetMapRoad()->mesh, nullptr);

    manager->LoadLevel(3);
    GameMap* second = manager->CurrentMap();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Level(), 3);
    // The copies share one path, but each has to build a mesh of its own.
    EXPECT_NE(second->GetMapRoad()->mesh, first->GetMapRoad()->mesh);

    manager->LoadLevel(9);
    // Level 9 is past the five templates, so the default is loaded and reports its own number, not
    // the one asked for.
    EXPECT_EQ(manager->CurrentMap()->Level(), 8);
}

TEST_F(MapManagerTest, AnEmptyTemplateKeepsThePreviousMap) {
    manager->LoadLevel(1);
    GameMap* previous = manager->CurrentMap();
    // Index 1 is level 2. Its template becomes an empty prefab, and loading it must neither throw
    // nor clear the current map.
    config->LevelPrefabs[1] = Platform::Prefab();
    manager->LoadLevel(2);
    EXPECT_EQ(manager->CurrentMap(), previous);
}

// Uses an engine of its own in which the scene was never registered, unlike the fixture's.
TEST(MapManager, LoadingWithoutTheMainSceneSaysSo) {
    Platform::Engine engine;
    MapManager& manager = engine.CreateObject("MapManager").AddComponent<MapManager>();
    manager.SetMapConfig(FiveLevels());
    EXPECT_NE(Testing::ThrownMessage([&] { manager.LoadLevel(1); }).find("'Main'"), std::string::npos);
}

} // namespace

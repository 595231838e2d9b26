#include "content/templates/LevelTemplates.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry/MapRoad.h"
#include "platform/world/Engine.h"
#include "progress/DBManager.h"
#include "run/Character.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "support/GameRig.h"
#include "ui/main/UILevelCompleteReward.h"

namespace {

// Every level has a template of its own, carrying its number. The level-complete screen reads that number
// to announce the character the level unlocks, so each of characters 2 to 8 is announced with its own
// avatar, and levels 8 and later announce none.
TEST(LevelTemplatesTest, EachLevelUpToTheSeventhAnnouncesTheCharacterItUnlocks) {
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        Testing::GameRig rig;
        rig.WriteSave(
            fmt::format(R"({{"MapLevel":{},"LevelDistance":100000.0,"TrailLevel":1,"SelectedTrail":1,)"
                        R"("CharacterLevel":{},"SelectedCharacter":1,"Money":0}})",
                        level, std::min(level, 8)));
        rig.BootIntoMain();
        EXPECT_EQ(MyGame::MapManager::Instance().CurrentMap()->Level(), level);
        rig.StepFrames(4 * 60); // the 2 s before the screen and its 0.8 s fade
        std::vector<MyGame::UILevelCompleteReward*> shown;
        rig.Engine().FindObjectsOfType(shown);
        if (level >= 8) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->RewardText()->GetText(), "New Character!");
        const Platform::Prefab* unlocked = MyGame::DBManager::Instance().FindCharacterPrefab(level + 1);
        ASSERT_NE(unlocked, nullptr);
        const auto& avatar = unlocked->Template(rig.Engine()).GetComponent<MyGame::Character>()->Avatar();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(shown[0]->RewardImage()->GetSprite().texture, avatar);
    }
}

// Every visit of the main mode copies its level afresh. Within one game the copies of a level share its
// path, made at the first copy, and those that wear the same look draw one road mesh between them
// instead of building it again; another game makes its own.
TEST(LevelTemplatesTest, CopiesOfALevelShareThePathAndTheRoadOfTheirLookWithinOneGame) {
    Platform::Engine engine;
    const auto config = MyGame::LevelTemplates::MakeMapConfig();
    const auto other = MyGame::LevelTemplates::MakeMapConfig();
    const auto roadOf = [&](const Platform::Prefab& level) -> MyGame::MapRoad& {
        return *engine.Instantiate(level).GetComponent<MyGame::GameMap>()->GetMapRoad();
    };
    const std::shared_ptr<const Platform::Path> path = roadOf(config->LevelPrefabs[0]).pathHolder;
    ASSERT_NE(path, nullptr);
    std::map<float, std::shared_ptr<Platform::Mesh>> byThickness;
    for (int visit = 0; visit < 12; ++visit) {
        const MyGame::MapRoad& road = roadOf(config->LevelPrefabs[0]);
        EXPECT_EQ(road.pathHolder, path) << "visit " << visit;
        auto [kept, first] = byThickness.try_emplace(road.thickness, road.mesh);
        EXPECT_EQ(road.mesh, kept->second) << "visit " << visit;
        EXPECT_EQ(road.mesh->vertices.size(), MyGame::MapRoad::VertexCount(path->NumPoints()));
    }
    ASSERT_EQ(byThickness.size(), 2u) << "both looks were worn";
    EXPECT_NE(byThickness.begin()->second, byThickness.rbegin()->second);

    const MyGame::MapRoad& elsewhere = roadOf(other->LevelPrefabs[0]);
    EXPECT_NE(elsewhere.pathHolder, path);
    EXPECT_EQ(elsewhere.pathHolder->Points(), path->Points()) << "the same road";
    EXPECT_NE(elsewhere.mesh, byThickness.at(elsewhere.thickness));
    EXPECT_EQ(elsewhere.mesh->vertices, byThickness.at(elsewhere.thickness)->vertices);
    const MyGame::MapRoad& later = roadOf(config->DefaultLevelPrefabs);
    EXPECT_NE(later.pathHolder, path);
    EXPECT_NE(later.mesh, byThickness.at(later.thickness));
}

// The later roads keep something new coming: each pairs a curve and a look no earlier road paired, each
// is longer than the one before, and every look differs from every other in its sky and its ground.
TEST(LevelTemplatesTest, LaterRoadsEachPairANewCurveWithANewLookAndGrowLonger) {
    using MyGame::LevelTemplates;
    const auto& shapes = LevelTemplates::Shapes();
    ASSERT_GE(shapes.size(), 100u);
    std::set<std::pair<std::vector<float>, std::size_t>> pairs;
    for (std::size_t i = 7; i < shapes.size(); ++i) {
        SCOPED_TRACE(i + 1);
        std::vector<float> curve;
        for (const glm::vec2& bend : shapes[i].bends)
            curve.insert(curve.end(), {bend.x, bend.y});
        EXPECT_TRUE(pairs.emplace(curve, shapes[i].look).second) << "a pairing met before";
        EXPECT_LT(shapes[i].look, LevelTemplates::Looks().size());
        EXPECT_GT(shapes[i].length, shapes[i - 1].length);
    }
    EXPECT_GE(LevelTemplates::DefaultShape().length, shapes.back().length);
    const auto& looks = LevelTemplates::Looks();
    std::set<std::string> names;
    for (std::size_t a = 0; a < looks.size(); ++a) {
        EXPECT_TRUE(names.insert(looks[a].name).second) << looks[a].name;
        for (std::size_t b = 0; b < a; ++b) {
            SCOPED_TRACE(looks[a].name + " and " + looks[b].name);
            EXPECT_GT(glm::distance(looks[a].skyTop, looks[b].skyTop) +
                          glm::distance(looks[a].skyHorizon, looks[b].skyHorizon) +
                          glm::distance(looks[a].ground, looks[b].ground),
                      0.2f);
        }
    }
}

} // namespace

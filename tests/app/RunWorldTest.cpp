#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "flow/GameMain.h"
#include "geometry/MapRoad.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/PoolManager.h"
#include "support/TempDir.h"
#include "ui/main/UIMain.h"

namespace {

using MyGame::GameMain;
using MyGame::MapManager;
using MyGame::Player;
using MyGame::PoolManager;

// The nearest sample of the path to a point, as a distance.
float DistanceToPath(const Platform::Path& path, glm::vec3 point) {
    float nearest = std::numeric_limits<float>::max();
    for (const glm::vec3& sample : path.Points())
        nearest = std::min(nearest, glm::distance(sample, point));
    return nearest;
}

std::size_t ConfettiInUse() {
    return PoolManager::Instance().FindPool("Confetti")->CountUsedItems();
}

// A tapping player runs level 1 from start to finish, sees it completed and goes on to level 2.
TEST(RunWorld, TheRunnerFollowsTheCurvedRoadToItsEndAndTheNextLevelStartsOnAnotherRoad) {
    Testing::TempDir data;
    Session::Options options;
    options.dataDir = data.Path();
    options.seed = 7;
    options.tapsPerSecond = 4.0;
    options.autoNext = false;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    const auto stepUntil = [&](auto&& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame)
            session.Step();
        return done();
    };
    ASSERT_TRUE(stepUntil(
        [] {
            return GameMain::Instance().HasState() && GameMain::Instance().State() == GameMain::States::Main;
        },
        600));

    const Platform::Ref<MyGame::GameMap> first(MapManager::Instance().CurrentMap());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Level(), 1);
    const std::shared_ptr<const Platform::Path> road = first->GetMapRoad()->pathHolder;
    const float length = first->TotalLength();
    Player& player = Player::Instance();
    const MyGame::PlayerData& record = player.GetPlayerData();
    ASSERT_EQ(record.MapLevel(), 1);

    // On the way: always on the road, heading along it, and turning through the bends.
    float worstOffRoad = 0.0f;
    float worstHeading = 0.0f;
    float minHeading = 1e9f, maxHeading = -1e9f;
    int frames = 0;
    while (!GameMain::Instance().LevelComplete() && frames < 60 * 300) {
        session.Step();
        ++frames;
        const Platform::Transform& body = player.GetTransform();
        worstOffRoad = std::max(worstOffRoad, DistanceToPath(*road, body.Position()));
        const glm::vec3 forward = body.Rotation() * glm::vec3(0, 0, 1);
        const glm::vec3 along = road->GetDirectionAtDistance(record.LevelDistance());
        worstHeading = std::max(worstHeading, glm::distance(forward, along));
        const float heading = glm::degrees(std::atan2(forward.x, forward.z));
        minHeading = std::min(minHeading, heading);
        maxHeading = std::max(maxHeading, heading);
    }
    ASSERT_TRUE(GameMain::Instance().LevelComplete()) << "the run did not reach the end in 5 minutes";
    EXPECT_LT(worstOffRoad, 0.3f);
    EXPECT_LT(worstHeading, 0.05f);
    // Level 1 swings about 30 degrees to one side and back.
    EXPECT_GT(maxHeading - minHeading, 25.0f);
    EXPECT_NEAR(glm::distance(player.GetTransform().Position(), road->Points().back()), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(record.LevelDistance(), length);
    EXPECT_EQ(record.MapLevel(), 2);
    // A tapping runner at 1.5 times the first trail's speed, give or take the pauses between taps.
    EXPECT_LT(static_cast<float>(frames) / 60.0f, length / 5.5f);

    // Confetti bursts at both sides of the finish from the pool, and goes back once it has settled.
    EXPECT_EQ(ConfettiInUse(), 2u);
    ASSERT_TRUE(stepUntil([] { return ConfettiInUse() == 0; }, 60 * 5));

    // The level-complete screen comes two seconds after the end; its next button builds level 2 afresh.
    bool pressed = false;
    ASSERT_TRUE(stepUntil([&] { return pressed || (pressed = session.ClickIfShown("NextButton")); }, 60 * 8));
    ASSERT_TRUE(stepUntil(
        [&] {
            // Looked up only once it exists: a lookup while "Main" is away would make a bare manager.
            return !first && MapManager::HasInstance() && MapManager::Instance().CurrentMap() &&
                   GameMain::Instance().State() == GameMain::States::Main;
        },
        600));
    const MyGame::GameMap& second = *MapManager::Instance().CurrentMap();
    EXPECT_EQ(second.Level(), 2);
    EXPECT_NE(second.GetMapRoad()->pathHolder, road);
    EXPECT_GT(second.TotalLength(), length);
    EXPECT_FALSE(GameMain::Instance().LevelComplete());
    session.Step();
    EXPECT_LT(DistanceToPath(*second.GetMapRoad()->pathHolder, Player::Instance().GetTransform().Position()),
              0.3f);
    EXPECT_LT(Player::Instance().GetPlayerData().LevelDistance(), 1.0f);
}

} // namespace

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "content/CompetitionArena.h"
#include "geometry/DistanceText.h"
#include "geometry/StartLine.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RaceRig.h"

namespace {

using MyGame::CompetitionArena;
using States = MyGame::CompetitionManager::States;

// The trigger volume of that tag the point lies in, if any.
bool InArea(Platform::Engine& engine, const char* tag, glm::vec3 point) {
    Platform::Collider* found[16];
    const std::size_t count = engine.Physics().OverlapBox(point, glm::vec3(0.01f), found);
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 16); ++i)
        if (found[i]->IsTrigger() && found[i]->CompareTag(tag))
            return true;
    return false;
}

// Whether an agent standing at `from` can walk all the way to `to`.
bool Reaches(Platform::Engine& engine, glm::vec3 from, glm::vec3 to) {
    std::vector<glm::vec3> corners;
    if (!engine.Navigation().FindPath(from, to, corners) || corners.empty())
        return false;
    return glm::distance(corners.back(), to) < 0.05f;
}

TEST(CompetitionArenaTest, TheWayLeadsFromEveryCornerThroughTheStartLineIntoTheRushAreaOnceTheWallIsGone) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    race.Step();
    const glm::vec3 line(0.0f, 0.0f, CompetitionArena::StartLineZ);
    const glm::vec3 corners[] = {
        {-14.0f, 0.0f, -11.0f}, {14.0f, 0.0f, -11.0f}, {-14.0f, 0.0f, 11.0f}, {14.0f, 0.0f, 11.0f}};
    // The start line's points lie inside the rush area, and so does the guide arrow's target.
    for (const float x : {-5.0f, 0.0f, 5.0f})
        EXPECT_TRUE(InArea(engine, "RushArea", line + glm::vec3(x, 0.5f, 0.0f))) << x;
    EXPECT_TRUE(
        InArea(engine, "RushArea", MyGame::CompetitionManager::GuideArrowTarget + glm::vec3(0, 0.5f, 0)));
    EXPECT_FALSE(InArea(engine, "RushArea", glm::vec3(0.0f, 0.5f, CompetitionArena::HalfDepth - 0.5f)))
        << "the arena itself is no rush area";
    // The jump area lies further along +z, where the track's origin stands.
    const glm::vec3 jump(0.0f, 0.5f, CompetitionArena::JumpAreaStartZ + 0.5f);
    EXPECT_TRUE(InArea(engine, "JumpArea", jump));
    EXPECT_FALSE(InArea(engine, "JumpArea", line + glm::vec3(0, 0.5f, 0)));

    for (const glm::vec3& corner : corners)
        EXPECT_FALSE(Reaches(engine, corner, line)) << "the start wall closes the way during the collection";
    race.StepUntil(States::StartJump, 30.0);
    race.Step();
    // The track, and with it the first marker's slot, starts at the jump.
    ASSERT_FALSE(race.Race().DistanceTexts().empty());
    EXPECT_FLOAT_EQ(race.Race().DistanceTexts()[0]->GetTransform().Position().z,
                    CompetitionArena::JumpAreaStartZ + 5.0f);
    for (const glm::vec3& corner : corners)
        for (const float x : {-5.0f, 0.0f, 5.0f})
            EXPECT_TRUE(Reaches(engine, corner, line + glm::vec3(x, 0.0f, 0.0f)))
                << corner.x << " " << corner.z << " to " << x;
}

} // namespace

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "content/ArenaPieces.h"
#include "content/CompetitionArena.h"
#include "geometry/DistanceText.h"
#include "geometry/StartLine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "platform/world/GameObject.h"
#include "run/CompetitionCameraManager.h"
#include "support/RaceRig.h"
#include "ui/competition/UICountdown.h"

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

// The first object of that name that draws something.
Platform::GameObject* Drawn(Platform::Engine& engine, const std::string& name) {
    std::vector<Platform::MeshFilter*> filters;
    engine.FindObjectsOfType(filters);
    for (Platform::MeshFilter* filter : filters)
        if (filter->GetGameObject().Name() == name)
            return &filter->GetGameObject();
    return nullptr;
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

// The stick reads nothing until the collection opens; then a press in the lower part of the screen, where
// the race HUD leaves the screen free, starts it and a drag steers the player's racer, in both orientations.
TEST(CompetitionArenaTest, TheStickIsOffThroughTheCountdownAndTakesTheThumbOnceTheCollectionOpens) {
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Testing::RaceRig race;
        Platform::Engine& engine = race.rig.Engine();
        engine.SetScreenSize(size.x, size.y);
        Platform::UIInput input{engine};
        Platform::OnScreenJoystick& stick = Platform::OnScreenControls::Joystick("Joystick");
        const glm::vec2 thumb(0.5f * static_cast<float>(size.x), 0.85f * static_cast<float>(size.y));
        const glm::vec2 pushed = thumb + glm::vec2(60.0f, 0.0f);

        race.StepUntil(States::Prepare);
        input.PointerDown(1, thumb);
        input.PointerMove(1, pushed);
        race.Step();
        EXPECT_FALSE(stick.IsDragging()) << size.x;
        EXPECT_EQ(stick.Axes(), glm::vec2(0.0f)) << size.x;
        input.PointerUp(1, pushed);

        race.StepUntil(States::StartCollect);
        race.Step();
        input.PointerDown(1, thumb);
        input.PointerMove(1, pushed);
        ASSERT_TRUE(stick.IsDragging()) << size.x << ": something above the stick takes the press";
        EXPECT_GT(stick.Axes().x, 0.5f) << size.x;
        const float before = race.You().GetTransform().Position().x;
        for (int i = 0; i < 30; ++i)
            race.Step();
        EXPECT_GT(race.You().GetTransform().Position().x, before + 0.5f) << size.x;
        input.PointerUp(1, pushed);
    }
}

// The stick steers in world axes, so the arena's camera holds its view while the racer turns: pushed
// right, the racer walks right on screen and the camera keeps looking along +z from behind and above.
TEST(CompetitionArenaTest, TheArenaCameraHoldsItsViewWhileTheRacerTurns) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    Platform::UIInput input{engine};
    race.StepUntil(States::StartCollect);
    race.Step();
    const glm::vec2 thumb(640.0f, 600.0f);
    input.PointerDown(1, thumb);
    input.PointerMove(1, thumb + glm::vec2(80.0f, 0.0f));
    for (int i = 0; i < 90; ++i)
        race.Step();
    input.PointerUp(1, thumb + glm::vec2(80.0f, 0.0f));
    for (int i = 0; i < 60; ++i) // the racer stops and the camera settles behind it
        race.Step();
    EXPECT_GT(race.You().GetTransform().Forward().x, 0.9f) << "the racer faces where it walks";
    const Platform::Transform& camera =
        MyGame::CompetitionCameraManager::Instance().MainCamera->GetTransform();
    EXPECT_NEAR(camera.Forward().x, 0.0f, 0.01f);
    EXPECT_GT(camera.Forward().z, 0.5f);
    const glm::vec3 behind = camera.Position() - race.You().GetTransform().Position();
    EXPECT_NEAR(behind.x, 0.0f, 0.1f);
    EXPECT_NEAR(behind.z, MyGame::CompetitionCameraManager::RaceStartFollowOffset.z, 0.1f);
}

// The countdown's numbers stand clear of the player's own figure, in both orientations, while they hold
// still before growing.
TEST(CompetitionArenaTest, TheCountdownLeavesThePlayersRacerInView) {
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Testing::RaceRig race;
        Platform::Engine& engine = race.rig.Engine();
        engine.SetScreenSize(size.x, size.y);
        std::vector<MyGame::UICountdown*> countdowns;
        engine.FindObjectsOfType(countdowns);
        ASSERT_EQ(countdowns.size(), 1u);
        const Platform::Transform& countdown = countdowns[0]->GetTransform();
        for (int i = 0; i < 600 && countdown.Children().empty(); ++i)
            race.Step();
        ASSERT_FALSE(countdown.Children().empty()) << "the countdown never began";
        race.Step();
        const Platform::Rect label = countdown.Children()[0]->As<Platform::RectTransform>()->ScreenRect();
        const Platform::Camera& camera = *MyGame::CompetitionCameraManager::Instance().MainCamera;
        for (const float height : {0.1f, 0.5f, 1.0f}) {
            const glm::vec3 at = camera.WorldToScreenPoint(
                race.You().GetTransform().Position() + glm::vec3(0.0f, height, 0.0f),
                static_cast<float>(size.x), static_cast<float>(size.y));
            EXPECT_FALSE(at.x > label.x && at.x < label.x + label.width && at.y > label.y &&
                         at.y < label.y + label.height)
                << size.x << "x" << size.y << ": the number covers the racer at height " << height;
        }
    }
}

// The drawn arena stands where its colliders do: the floor's rim on the walls' inner faces, the gate as wide
// as the corridor, the start wall closing it, the ramp's foot on the jump area.
TEST(CompetitionArenaTest, TheDrawnArenaStandsOnItsColliders) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    Platform::GameObject* wall = Drawn(engine, "StartWall");
    Platform::GameObject* ramp = Drawn(engine, "Ramp");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(ramp, nullptr);
    ASSERT_NE(wall->GetComponent<Platform::Collider>(), nullptr)
        << "the drawn start wall is the one that blocks";
    EXPECT_FLOAT_EQ(wall->GetTransform().Position().z,
                    CompetitionArena::HalfDepth + 0.5f * CompetitionArena::WallThickness);
    EXPECT_FLOAT_EQ(ramp->GetTransform().Position().z, CompetitionArena::JumpAreaStartZ);
    // Just inside each wall the floor is free; just beyond it a body is stopped.
    const glm::vec3 inside[] = {{CompetitionArena::HalfWidth - 0.05f, 0.5f, 0.0f},
                                {0.0f, 0.5f, -CompetitionArena::HalfDepth + 0.05f},
                                {CompetitionArena::CorridorHalfWidth - 0.05f, 0.5f, 20.0f}};
    const glm::vec3 beyond[] = {{CompetitionArena::HalfWidth + 0.05f, 0.5f, 0.0f},
                                {0.0f, 0.5f, -CompetitionArena::HalfDepth - 0.05f},
                                {CompetitionArena::CorridorHalfWidth + 0.05f, 0.5f, 20.0f},
                                {0.0f, 0.5f, CompetitionArena::HalfDepth + 0.05f}};
    const auto blocked = [&](glm::vec3 point) {
        Platform::Collider* found[16];
        const std::size_t count = engine.Physics().OverlapBox(point, glm::vec3(0.01f), found);
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 16); ++i)
            if (!found[i]->IsTrigger())
                return true;
        return false;
    };
    for (const glm::vec3& point : inside)
        EXPECT_FALSE(blocked(point)) << point.x << " " << point.z;
    for (const glm::vec3& point : beyond)
        EXPECT_TRUE(blocked(point)) << point.x << " " << point.z;
    static_assert(MyGame::ArenaPieces::kFloorHalfSize ==
                  glm::vec2(CompetitionArena::HalfWidth, CompetitionArena::HalfDepth));
}

} // namespace

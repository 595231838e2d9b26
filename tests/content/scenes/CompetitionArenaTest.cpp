// The race arena's tests, in sections (each opens with a "// ---" line):
//   fixture                   the walkable area's tags, drawn objects, reachability
//   the way and the stick     the way to the rush area, the joystick through the countdown
//   cameras                   the arena's view, upright screens, the countdown
//   the arena's pieces        colliders, entrances, items, the start line's tiles
//   the rush and the landing  the race camera, the landed racer's turn

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "competition/RaceField.h"
#include "content/motion/StartWallDrop.h"
#include "content/scenes/CompetitionArena.h"
#include "content/templates/ArenaPieces.h"
#include "geometry/DistanceText.h"
#include "geometry/SpeedItem.h"
#include "geometry/StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "platform/world/GameObject.h"
#include "run/Character.h"
#include "run/CompetitionCameraManager.h"
#include "support/RaceRig.h"
#include "ui/competition/UICountdown.h"

// --- fixture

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

// --- the way and the stick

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
    EXPECT_TRUE(InArea(engine, "RushArea", MyGame::RaceField::GuideArrowTarget + glm::vec3(0, 0.5f, 0)));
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

// --- cameras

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

// Held upright, the race camera still shows the arena a good way to either side of the player's racer,
// where the items lie; held sideways it shows more.
TEST(CompetitionArenaTest, HeldUprightTheRaceCameraKeepsTheArenaAroundTheRacerInView) {
    for (const glm::vec2& size : {glm::vec2(720.0f, 1280.0f), glm::vec2(1280.0f, 720.0f)}) {
        Testing::RaceRig race;
        race.StepUntil(States::StartCollect);
        race.Step();
        const Platform::Camera& camera = *MyGame::CompetitionCameraManager::Instance().MainCamera;
        const glm::vec3 racer = race.You().GetTransform().Position();
        for (const float side : {-6.0f, 6.0f}) {
            const glm::vec3 at =
                camera.WorldToScreenPoint(racer + glm::vec3(side, 0.0f, 0.0f), size.x, size.y);
            EXPECT_GT(at.x, 0.0f) << size.x << ": " << side << " units aside is off the screen";
            EXPECT_LT(at.x, size.x) << size.x << ": " << side << " units aside is off the screen";
        }
    }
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
        // The first label shown; the countdown keeps its labels hidden until their turn.
        const auto shown = [&countdown]() -> const Platform::Transform* {
            for (const Platform::Transform* child : countdown.Children())
                if (child->GetGameObject().ActiveInHierarchy())
                    return child;
            return nullptr;
        };
        for (int i = 0; i < 600 && !shown(); ++i)
            race.Step();
        ASSERT_NE(shown(), nullptr) << "the countdown never began";
        race.Step();
        const Platform::Rect label = shown()->As<Platform::RectTransform>()->ScreenRect();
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

// --- the arena's pieces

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
    static_assert(MyGame::ArenaPieces::FloorHalfSize ==
                  glm::vec2(CompetitionArena::HalfWidth, CompetitionArena::HalfDepth));
}

// Every racer comes in with a burst where it stands: the player's at once, opponent i's i x 0.1 s later,
// each while its racer is still too small to see, the racer growing in after it.
TEST(CompetitionArenaTest, EachRacerComesInWithABurstWhereItStands) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    race.StepUntil(States::Prepare);
    const double prepare = race.Now();
    const auto& racers = race.Race().AllPlayers();
    ASSERT_EQ(racers.size(), 8u);
    struct Burst {
        double at;
        glm::vec3 where;
    };
    std::vector<Burst> bursts;
    std::vector<const Platform::ParticleSystem*> seen;
    std::vector<float> scaleAtBurst;
    for (int frame = 0; frame < 70; ++frame) {
        std::vector<Platform::ParticleSystem*> systems;
        engine.FindObjectsOfType(systems);
        for (const Platform::ParticleSystem* system : systems) {
            if (system->GetGameObject().Name() != "MysticExplosion" || !system->IsPlaying() ||
                std::find(seen.begin(), seen.end(), system) != seen.end())
                continue;
            seen.push_back(system);
            bursts.push_back({race.Now() - prepare, system->GetTransform().Position()});
        }
        race.Step();
    }
    ASSERT_EQ(bursts.size(), 8u) << "one burst per racer";
    for (std::size_t i = 0; i < racers.size(); ++i) {
        const glm::vec3 place = racers[i]->GetTransform().Position();
        const auto burst = std::find_if(bursts.begin(), bursts.end(), [&](const Burst& b) {
            return glm::distance(b.where, place) < 1e-3f;
        });
        ASSERT_NE(burst, bursts.end()) << "no burst where racer " << i << " stands";
        EXPECT_NEAR(burst->at, 0.1 * static_cast<double>(i), 1.5 / 60.0) << "racer " << i;
        EXPECT_FLOAT_EQ(racers[i]->GetTransform().LocalScale().x, 1.0f) << "racer " << i << " grew in";
    }
}

// The items out in the arena turn a quarter turn a second about the vertical, staying where they lie.
TEST(CompetitionArenaTest, SpeedItemsSpinAQuarterTurnASecondWhereTheyLie) {
    Testing::RaceRig race;
    race.StepUntil(States::StartCollect);
    for (int i = 0; i < 150; ++i) // every item of the first batch has grown and risen
        race.Step();
    struct Seen {
        const MyGame::SpeedItem* item;
        glm::vec3 position;
        glm::vec3 forward;
    };
    std::vector<Seen> before;
    for (const MyGame::SpeedItem* item : race.Race().SpeedItems()) {
        const Platform::Transform& gem = *item->GetTransform().Children().at(0);
        before.push_back({item, gem.Position(), gem.Forward()});
    }
    ASSERT_GE(before.size(), 10u);
    for (int i = 0; i < 60; ++i)
        race.Step();
    const auto& live = race.Race().SpeedItems();
    int checked = 0;
    for (const Seen& seen : before) {
        if (std::find(live.begin(), live.end(), seen.item) == live.end())
            continue; // collected meanwhile
        const Platform::Transform& gem = *seen.item->GetTransform().Children().at(0);
        EXPECT_LT(glm::distance(gem.Position(), seen.position), 1e-4f);
        EXPECT_NEAR(gem.Forward().y, seen.forward.y, 1e-4f) << "the spin is about the vertical";
        EXPECT_NEAR(glm::dot(gem.Forward(), seen.forward), 0.0f, 1e-3f) << "a quarter turn in one second";
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// The start line's tiles lie hidden below the ground through the collection; when the jump stage opens
// they rise in a wave that runs diagonally over the line: across the track by column, along it by row,
// 0.1 s a step, each rising for 0.6 s and ending level.
TEST(CompetitionArenaTest, TheStartLinesTilesRiseInADiagonalWaveOverTheLine) {
    Testing::RaceRig race;
    Platform::Engine& engine = race.rig.Engine();
    race.StepUntil(States::StartCollect);
    std::vector<MyGame::StartLine*> lines;
    engine.FindObjectsOfType(lines);
    ASSERT_EQ(lines.size(), 1u);
    const MyGame::StartLine& line = *lines[0];
    const std::size_t count = line.TileCount();
    constexpr int Row = MyGame::StartLine::TilesPerRow;
    ASSERT_GE(count, 2u * Row);
    ASSERT_EQ(count % Row, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        const Platform::Transform& tile = *line.Tile(i);
        EXPECT_FALSE(tile.GetGameObject().ActiveInHierarchy()) << i;
        EXPECT_FLOAT_EQ(tile.LocalPosition().y, -MyGame::StartLine::SunkDepth) << i;
        if (i % Row > 0) { // columns run across the track, left to right
            EXPECT_GT(tile.Position().x, line.Tile(i - 1)->Position().x) << i;
            EXPECT_FLOAT_EQ(tile.Position().z, line.Tile(i - 1)->Position().z) << i;
        }
        if (i >= static_cast<std::size_t>(Row)) { // rows follow each other along it
            EXPECT_GT(tile.Position().z, line.Tile(i - Row)->Position().z) << i;
            EXPECT_FLOAT_EQ(tile.Position().x, line.Tile(i - Row)->Position().x) << i;
        }
    }

    race.StepUntil(States::StartJump);
    const double open = race.Now();
    std::vector<double> rose(count, -1.0), settled(count, -1.0);
    while (race.Now() < open + 2.0) {
        race.Step();
        for (std::size_t i = 0; i < count; ++i) {
            const float y = line.Tile(i)->LocalPosition().y;
            if (rose[i] < 0.0 && y > -MyGame::StartLine::SunkDepth + 1e-4f)
                rose[i] = race.Now() - open;
            if (settled[i] < 0.0 && y == 0.0f)
                settled[i] = race.Now() - open;
        }
    }
    constexpr double Frame = 1.0 / 60.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double delay = 0.1 * static_cast<double>(i / Row + i % Row);
        EXPECT_TRUE(line.Tile(i)->GetGameObject().ActiveInHierarchy()) << i;
        EXPECT_GT(rose[i], delay - 1e-6) << i;
        EXPECT_LE(rose[i], delay + Frame + 1e-6) << i;
        EXPECT_NEAR(settled[i], delay + MyGame::StartLine::RiseSeconds, Frame + 1e-6) << i;
    }
}

// --- the rush and the landing

// The race camera looks at the player's racer from 12 above and 9 behind through the collection; once the
// rush begins it closes in to 4.5 above and 8 behind over a second, still looking at the racer.
TEST(CompetitionArenaTest, TheRaceCameraWatchesThePlayersRacerAndClosesInForTheRush) {
    Testing::RaceRig race;
    const Platform::Transform& camera =
        MyGame::CompetitionCameraManager::Instance().MainCamera->GetTransform();
    const auto looksAtTheRacer = [&] {
        const glm::vec3 to = glm::normalize(race.You().GetTransform().Position() - camera.Position());
        return glm::dot(camera.Forward(), to) > 0.9999f;
    };
    race.StepUntil(States::StartCollect);
    race.Step();
    glm::vec3 offset = camera.Position() - race.You().GetTransform().Position();
    EXPECT_LT(glm::distance(offset, glm::vec3(0.0f, 12.0f, -9.0f)), 1e-3f);
    EXPECT_TRUE(looksAtTheRacer());

    race.StepUntil(States::StartJump);
    race.Step();
    race.You().GetTransform().SetPosition({0.0f, 0.0f, CompetitionArena::StartLineZ});
    race.Step();
    ASSERT_EQ(race.You().State(), MyGame::CompetitionPlayer::States::Rushing);
    const double rush = race.Now();
    while (race.Now() < rush + 0.5 - 1e-6)
        race.Step();
    offset = camera.Position() - race.You().GetTransform().Position();
    EXPECT_GT(offset.y, 4.5f + 1.0f) << "half way in, the camera is still coming down";
    EXPECT_LT(offset.y, 12.0f - 1.0f);
    while (race.Now() < rush + 1.5 && race.You().State() == MyGame::CompetitionPlayer::States::Rushing)
        race.Step();
    ASSERT_EQ(race.You().State(), MyGame::CompetitionPlayer::States::Rushing) << "the rush ended early";
    offset = camera.Position() - race.You().GetTransform().Position();
    // The camera trails a moving racer by its damping: rush speed x damping / 3.
    const float lag = race.You().CompetitionRushSpeed() * 0.25f / 3.0f;
    EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 4.5f, 0.05f);
    EXPECT_NEAR(offset.z, -8.0f - lag, 0.1f);
    EXPECT_TRUE(looksAtTheRacer());
}

// On landing the player's racer turns about the vertical to face back down the track, toward the camera,
// over half a second, easing out, and its figure then leaves the landing pose.
TEST(CompetitionArenaTest, TheLandedRacerTurnsToFaceTheCameraThenLeavesTheLandingPose) {
    Testing::RaceRig race;
    race.StepUntil(States::StartJump);
    race.Step();
    race.You().GetTransform().SetPosition({0.0f, 0.0f, CompetitionArena::JumpAreaStartZ + 0.5f});
    for (int i = 0; i < 600 && race.You().CanMove(); ++i)
        race.Step();
    ASSERT_FALSE(race.You().CanMove()) << "the racer never landed";
    const double landed = race.Now();
    const Platform::Animator& animator = *race.You().GetCharacter()->GetAnimator();
    const int afterJumps = animator.TriggerCount("AfterJump");
    const Platform::Transform& racer = race.You().GetTransform();
    while (race.Now() < landed + 0.25 - 1e-6)
        race.Step();
    // Easing out, it is three quarters of the way round at half the time (a frame is about 6 degrees).
    EXPECT_NEAR(glm::degrees(std::acos(racer.Forward().z)), 135.0f, 8.0f);
    EXPECT_NEAR(racer.Forward().y, 0.0f, 1e-4f) << "the racer stays upright while it turns";
    EXPECT_EQ(animator.TriggerCount("AfterJump"), afterJumps);
    while (race.Now() < landed + 0.5 + 1.0 / 60.0)
        race.Step();
    EXPECT_NEAR(racer.Forward().z, -1.0f, 1e-4f);
    EXPECT_EQ(animator.TriggerCount("AfterJump"), afterJumps + 1);
}

} // namespace

namespace {

// Wherever in the arena the player's racer stands, the start wall is on screen while it sinks, whole in
// landscape and from the middle, its nearer half from a side corner held upright: the camera pulls back
// as the wall stands its last moment.
TEST(CompetitionArenaTest, TheStartWallDropsInViewFromAnywhereInTheArena) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}})
        for (const glm::vec3& at : {glm::vec3(0.0f, 0.0f, -11.0f), glm::vec3(-14.0f, 0.0f, -11.0f),
                                    glm::vec3(14.0f, 0.0f, -11.0f), glm::vec3(0.0f, 0.0f, 0.0f)}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " +
                         std::to_string(at.x) + " " + std::to_string(at.z));
            Testing::RaceRig race;
            race.rig.GetSession().SetScreenSize(width, height);
            race.StepUntil(States::StartCollect, 30.0);
            race.You().GetTransform().SetPosition(at);
            race.StepUntil(States::StartJump, 30.0);
            race.rig.StepFrames(static_cast<int>(MyGame::StartWallDrop::HoldSeconds * 60.0f));
            Platform::GameObject* copy = nullptr;
            std::vector<MyGame::StartWallDrop*> drops;
            race.rig.Engine().FindObjectsOfType(drops);
            ASSERT_EQ(drops.size(), 1u);
            ASSERT_TRUE(drops[0]->IsDropping());
            copy = &drops[0]->GetTransform().Children().at(0)->GetGameObject();
            ASSERT_TRUE(copy->ActiveSelf());
            ASSERT_NEAR(race.You().GetTransform().Position().z, at.z, 0.5f) << "the racer stood still";
            const Platform::Camera& camera = *MyGame::CompetitionCameraManager::Instance().MainCamera;
            const glm::vec3 wall = copy->GetTransform().Position();
            int seen = 0;
            for (const float x : {-0.5f, 0.0f, 0.5f}) {
                const glm::vec3 point = camera.WorldToScreenPoint(
                    wall + glm::vec3(x * MyGame::ArenaPieces::StartWallSize.x,
                                     0.5f * MyGame::ArenaPieces::StartWallSize.y, 0.0f),
                    static_cast<float>(width), static_cast<float>(height));
                seen += point.z > 0.0f && point.x >= 0.0f && point.x <= static_cast<float>(width) &&
                                point.y >= 0.0f && point.y <= static_cast<float>(height)
                            ? 1
                            : 0;
            }
            // Held upright from a side corner, the narrow view takes in the wall's nearer half.
            EXPECT_GE(seen, width > height || at.x == 0.0f ? 3 : 1);
        }
}

} // namespace

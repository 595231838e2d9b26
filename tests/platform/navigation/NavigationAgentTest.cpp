// The navigation agents' tests, in sections (each opens with a "// ---" line):
//   fixture            path lengths, the shortest way round a block, touches, an arena
//   paths and walking  short paths, stopping, turning, the start wall, far destinations
//   crowds and bodies  keeping apart, exact repeats, walls and volumes through the body
//   the rest           allocation, bad points, turns made by others, winding ways

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"
#include "support/AllocationCounter.h"

using namespace Platform;

// --- fixture

namespace {

// At the fixture's speed of 6 an agent covers 0.1 units in a frame, and 600 frames are ten
// seconds.
constexpr float Frame = 1.0f / 60.0f;

// Adds up the straight legs; a path of fewer than two corners has length 0.
float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

// The shortest way from a to b around one convex block grown by a clearance, the corners rounded: the
// shorter side of the convex hull of the two points and the grown block (its arcs drawn as fine polygons
// just outside them).
float ShortestAroundBlock(glm::vec2 a, glm::vec2 b, glm::vec2 half, float clearance) {
    // The ends take indices 0 and 1, by which they are found again on the finished hull.
    std::vector<glm::vec2> points{a, b};
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 sign{corner == 0 || corner == 3 ? 1.0f : -1.0f, corner < 2 ? 1.0f : -1.0f};
        // Each arc spans 90 degrees centred on its corner's diagonal. For the corner (+, +) the
        // diagonal is at 45 degrees, so the arc runs from 0 to 90.
        const float start = std::atan2(sign.y, sign.x) - 3.14159265f / 4.0f;
        for (int k = 0; k <= 16; ++k) {
            const float angle = start + 3.14159265f / 2.0f * static_cast<float>(k) / 16.0f;
            // The steps are 5.625 degrees, and dividing by the cosine of half a step makes the
            // chords touch the true circle instead of cutting inside it. A clearance of 0.3
            // becomes about 0.3004.
            const float reach = clearance / std::cos(3.14159265f / 64.0f);
            points.push_back(sign * half + reach * glm::vec2(std::cos(angle), std::sin(angle)));
        }
    }
    // Indices are sorted instead of points, so that the two ends keep their identity.
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        return points[i].x < points[j].x || (points[i].x == points[j].x && points[i].y < points[j].y);
    });
    // Positive when the way from o over p to q turns left, zero when the three are in line.
    const auto cross = [&](std::size_t o, std::size_t p, std::size_t q) {
        const glm::vec2 u = points[p] - points[o];
        const glm::vec2 v = points[q] - points[o];
        return u.x * v.y - u.y * v.x;
    };
    // Builds the hull counter-clockwise in two passes over the sorted points: the lower side from
    // left to right, then the upper side back.
    std::vector<std::size_t> hull;
    for (int side = 0; side < 2; ++side) {
        // The second pass may not pop points of the first, so it counts from where its own begin.
        const std::size_t base = hull.size();
        for (std::size_t n = 0; n < order.size(); ++n) {
            const std::size_t i = side == 0 ? order[n] : order[order.size() - 1 - n];
            while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), i) <= 0)
                hull.pop_back();
            hull.push_back(i);
        }
        // The last point of a pass is the first of the other one and would otherwise appear twice.
        hull.pop_back();
    }
    // Both ends must be corners of the hull. An end enclosed by the other points would not be
    // found, and its position would come out as the hull's size, which is no corner.
    const std::size_t ia = std::find(hull.begin(), hull.end(), 0u) - hull.begin();
    const std::size_t ib = std::find(hull.begin(), hull.end(), 1u) - hull.begin();
    float oneWay = 0.0f;
    float total = 0.0f;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        const float edge = glm::length(points[hull[(k + 1) % hull.size()]] - points[hull[k]]);
        total += edge;
        // Edges from a forward to b, counted round the end of the list. With 10 corners, a at 7
        // and b at 2 there are 5 steps, and edges 7, 8, 9, 0 and 1 are added.
        const std::size_t steps = (ib + hull.size() - ia) % hull.size();
        if ((k + hull.size() - ia) % hull.size() < steps)
            oneWay += edge;
    }
    return std::min(oneWay, total - oneWay);
}

// Distance on the ground to a block centred on the origin, 0 inside it. For the point (6, 1.5) and
// half sizes (5, 0.5) the excess is (1, 1), so the distance is about 1.41.
float DistanceToBlock(glm::vec3 point, glm::vec2 half) {
    return glm::length(glm::max(glm::abs(glm::vec2(point.x, point.z)) - half, glm::vec2(0.0f)));
}

// Counts entries into the trigger volume of its own object; one walk straight through should add
// one.
class Touches : public Component {
public:
    int entered = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++entered; }
};

// An arena of 30 by 24 with walls round it, a corridor out along +z closed by a start wall, and the
// racers' settings for agents.
class NavigationAgentTest : public ::testing::Test {
protected:
    NavigationAgentTest() {
        Wall({0, 1, -12.25f}, {15.5f, 1, 0.25f});
        Wall({-15.25f, 1, 0}, {0.25f, 1, 12.5f});
        Wall({15.25f, 1, 0}, {0.25f, 1, 12.5f});
        // This piece and the next leave a gap from x = -3 to 3, the mouth of the corridor, which
        // the start wall fills from z = 12.75 to 13.25.
        Wall({-9.25f, 1, 12.25f}, {6.25f, 1, 0.25f});
        Wall({9.25f, 1, 12.25f}, {6.25f, 1, 0.25f});
        Wall({-3.25f, 1, 20}, {0.25f, 1, 8});
        Wall({3.25f, 1, 20}, {0.25f, 1, 8});
        startWall = &Wall({0, 1, 13}, {3, 1, 0.25f});
    }
    GameObject& Wall(glm::vec3 center, glm::vec3 halfExtents) {
        GameObject& wall = engine.CreateObject("Wall");
        wall.GetTransform().SetPosition(center);
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, halfExtents);
        return wall;
    }
    // The two floor rectangles share the edge z = 12, which joins arena and corridor. Tests put up
    // their blocks before calling this, so a path asked for straight afterwards already goes round
    // them.
    void Build() {
        NavigationWorld::Area area;
        area.floors = {{{-15, -12}, {15, 12}}, {{-3, 12}, {3, 28}}};
        area.agentRadius = 0.3f;
        engine.Navigation().Build(area);
    }
    // Adds an agent and records it in creation order. Without a body there is no capsule to move.
    // At speed 6 and deceleration 50, braking takes 6 * 6 / (2 * 50) = 0.36 units, which fits
    // inside the stopping distance of 0.5.
    NavigationAgent& Agent(glm::vec3 position, bool withBody = true) {
        GameObject& racer = engine.CreateObject("Racer" + std::to_string(agents.size()));
        racer.GetTransform().SetPosition(position);
        if (withBody)
            racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.3f, 1.8f);
        NavigationAgent& agent = racer.AddComponent<NavigationAgent>();
        agent.SetSpeed(6);
        agent.SetRadius(0.3f);
        agent.SetAngularSpeed(1000);
        agent.SetAcceleration(50);
        agent.SetStoppingDistance(0.5f);
        agents.push_back(&agent);
        return agent;
    }
    // Being near enough is not sufficient: an agent that still has a path must also have come to
    // exactly zero velocity, so one that is rolling out does not count yet.
    static bool Arrived(const NavigationAgent& agent) {
        return !agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() &&
               (!agent.HasPath() || agent.Velocity() == glm::vec3(0));
    }
    static glm::vec3 At(const NavigationAgent& agent) { return agent.GetTransform().Position(); }

    Engine engine;
    GameObject* startWall = nullptr;
    // Plain pointers to components on the engine's objects; the position in this list pairs an
    // agent with its goal.
    std::vector<NavigationAgent*> agents;
};

} // namespace

// --- paths and walking

TEST_F(NavigationAgentTest, PathsAroundAnObstacleAreStraightAndNearlyShortest) {
    // A block in the middle of the arena, from x = -5 to 5 and z = -0.5 to 0.5.
    Wall({0, 1, 0}, {5, 1, 0.5f});
    Build();
    struct Case {
        glm::vec3 from, to;
    };
    for (const Case& c : {Case{{0, 0, -6}, {0, 0, 6}}, Case{{-2, 0, -4}, {3, 0, 5}},
                          Case{{-12, 0, -1}, {12, 0, 1}}, Case{{7, 0, -9}, {-2, 0, 9}}}) {
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(engine.Navigation().FindPath(c.from, c.to, corners));
        // The clearance has to equal the agent radius given to Build, or the two lengths would
        // describe different blocks.
        const float shortest = ShortestAroundBlock({c.from.x, c.from.z}, {c.to.x, c.to.z}, {5, 0.5f}, 0.3f);
        const float length = PathLength(corners);
        // The reference runs round polygons slightly outside the true arcs, so a perfect path may
        // be a touch shorter than it.
        EXPECT_GE(length, shortest * 0.999f);
        EXPECT_LE(length, shortest * 1.02f) << "from " << c.from.x << "," << c.from.z;
        // Start, two corners of the block and the end are all that a straightened path needs here.
        EXPECT_LE(corners.size(), 4u);
    }
}

TEST_F(NavigationAgentTest, AnAgentWalksAroundTheObstacleAndStandsStillWithinItsStoppingDistance) {
    Wall({0, 1, 0}, {5, 1, 0.5f});
    Build();
    NavigationAgent& agent = Agent({1, 0, -6});
    const glm::vec3 goal{-1, 0, 6};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    // Read before the first step, because the remaining distance shrinks with walking and the
    // whole planned length is compared with the walked one at the end.
    const float planned = agent.RemainingDistance();
    float walked = 0.0f;
    float topSpeed = 0.0f;
    glm::vec3 last = At(agent);
    int frames = 0;
    for (; frames < 600 && !Arrived(agent); ++frames) {
        agent.SetDestination(goal); // as the AI does, every frame
        engine.Step(Frame);
        walked += glm::length(At(agent) - last);
        last = At(agent);
        topSpeed = std::max(topSpeed, glm::length(agent.Velocity()));
        // Checked after each step, so cutting a corner on the way fails even if the agent arrives
        // properly. One hundredth is allowed for.
        ASSERT_GE(DistanceToBlock(At(agent), {5, 0.5f}), 0.3f - 0.01f);
    }
    ASSERT_TRUE(Arrived(agent));
    EXPECT_EQ(agent.Velocity(), glm::vec3(0));
    EXPECT_LE(glm::length(At(agent) - goal), 0.5f + 1e-3f);
    EXPECT_NEAR(topSpeed, 6.0f, 1e-3f);
    EXPECT_LE(walked, planned * 1.02f);
    // It stays put.
    const glm::vec3 resting = At(agent);
    // The comparison after these frames is exact: a resting agent may not creep even by a rounding
    // error.
    for (int i = 0; i < 30; ++i)
        engine.Step(Frame);
    EXPECT_EQ(At(agent), resting);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0));
}

TEST_F(NavigationAgentTest, TheAgentTurnsAtItsAngularSpeed) {
    Build();
    NavigationAgent& agent = Agent({0, 0, 0});
    agent.SetAngularSpeed(90);
    agent.SetDestination({0, 0, -8}); // behind it
    engine.Step(Frame);
    const glm::vec3 forward = agent.GetTransform().Forward();
    // 90 degrees a second over 1/60 second is 1.5 degrees. The sign is dropped because a goal
    // straight behind is equally near by either turn.
    EXPECT_NEAR(std::abs(std::atan2(forward.x, forward.z)), glm::radians(1.5f), 1e-3f);
}

TEST_F(NavigationAgentTest, TheFarSideIsOutOfReachUntilTheStartWallOpens) {
    Build();
    NavigationAgent& agent = Agent({0, 0, 0});
    const glm::vec3 startLine{0, 0, 20};
    // The call succeeds even though the start line cannot be reached, and Destination then reports
    // the point chosen in its place.
    ASSERT_TRUE(agent.SetDestination(startLine));
    // The nearest reachable point: in front of the wall, its clearance away.
    EXPECT_LT(agent.Destination().z, 13.0f - 0.25f - 0.3f + 0.01f);
    EXPECT_GT(agent.Destination().z, 12.0f);
    for (int i = 0; i < 240; ++i)
        engine.Step(Frame);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_LT(At(agent).z, 12.5f);

    startWall->SetActive(false);
    // The agent has already arrived in front of the wall, so without the check on z this loop
    // would end before its first step. The goal is given anew because the agent holds the
    // replacement point as its destination.
    for (int i = 0; i < 240 && !(Arrived(agent) && At(agent).z > 19); ++i) {
        agent.SetDestination(startLine);
        engine.Step(Frame);
    }
    EXPECT_LE(glm::length(At(agent) - startLine), 0.5f + 1e-3f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0));
}

// However a wall goes (its object switched off, its collider switched off, its object destroyed), the area
// opens behind it; a wall that comes back closes it again at the next step.
TEST(NavigationObstacles, TheAreaFollowsAnObstacleHoweverItGoesAndComesBack) {
    struct Way {
        const char* what;
        std::function<void(GameObject&)> off;
        std::function<void(GameObject&)> on;
    };
    const Way ways[] = {
        {"object switched off", [](GameObject& wall) { wall.SetActive(false); },
         [](GameObject& wall) { wall.SetActive(true); }},
        {"collider switched off", [](GameObject& wall) { wall.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject& wall) { wall.GetComponent<Collider>()->SetEnabled(true); }},
        {"object destroyed", [](GameObject& wall) { wall.GetEngine().Destroy(wall); }, nullptr},
    };
    for (const Way& way : ways) {
        // A new engine for each way, so that a destroyed or switched-off wall does not carry over
        // into the next case.
        Engine engine;
        GameObject& wall = engine.CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 1, 0});
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, {5, 1, 0.25f});
        NavigationWorld::Area area;
        // The floor is 6 wide and the wall 10, so there is no way round and the goal is reached
        // only when the wall is out of the way.
        area.floors = {{{-3, -5}, {3, 5}}};
        area.agentRadius = 0.3f;
        engine.Navigation().Build(area);
        std::vector<glm::vec3> corners;
        // FindPath also succeeds with a path to the nearest reachable point, so its result alone
        // proves nothing; the last corner must be the goal itself.
        const auto reaches = [&] {
            return engine.Navigation().FindPath({0, 0, -4}, {0, 0, 4}, corners) &&
                   glm::length(corners.back() - glm::vec3(0, 0, 4)) < 1e-3f;
        };
        engine.Step(1.0f / 60);
        EXPECT_FALSE(reaches()) << way.what;
        way.off(wall);
        // A destroy takes effect as its frame ends: the step after it finds the wall gone.
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        EXPECT_TRUE(reaches()) << way.what;
        // A destroyed wall has no way back, which the null function marks.
        if (!way.on)
            continue;
        way.on(wall);
        engine.Step(1.0f / 60);
        EXPECT_FALSE(reaches()) << way.what << ", back";
    }
}

TEST_F(NavigationAgentTest, ADestinationOffTheAreaLeadsToTheNearestPointOnIt) {
    Build();
    NavigationAgent& agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({40, 0, 3}));
    // The arena ends at x = 15 and the agent's centre keeps its radius of 0.3 from there, which
    // gives 14.7.
    EXPECT_NEAR(agent.Destination().x, 15.0f - 0.3f, 0.3f);
    EXPECT_NEAR(agent.Destination().z, 3.0f, 0.2f);
}

// --- crowds and bodies

TEST_F(NavigationAgentTest, EightAgentsCrossingKeepApartAndAllArrive) {
    Build();
    constexpr int count = 8;
    for (int i = 0; i < count; ++i) {
        // Eight starts 45 degrees apart on a circle of radius 8. As each goal is the opposite
        // point, all the straight ways meet in the centre at about the same time.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / count;
        Agent({8.0f * std::sin(angle), 0, 8.0f * std::cos(angle)});
    }
    std::vector<glm::vec3> goals;
    for (NavigationAgent* agent : agents)
        goals.push_back(-At(*agent));
    float closest = INFINITY;
    int frame = 0;
    for (; frame < 900; ++frame) {
        bool all = true;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetDestination(goals[i]);
            // Arrival is judged for all agents in the same frame, so one that is pushed away again
            // keeps the loop going.
            all = all && Arrived(*agents[i]);
        }
        if (all)
            break;
        engine.Step(Frame);
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, glm::length(At(*agents[i]) - At(*agents[j])));
    }
    EXPECT_LT(frame, 900);
    // Two radii of 0.3 make 0.6 between centres; bodies may overlap by no more than 0.02.
    EXPECT_GE(closest, 0.6f - 0.02f);
    for (std::size_t i = 0; i < agents.size(); ++i)
        EXPECT_LE(glm::length(At(*agents[i]) - goals[i]), 1.2f) << i;
}

TEST(NavigationAgentRuns, RepeatExactly) {
    const auto run = [](std::vector<glm::vec3>& out) {
        // Each run has its own engine, so the second can inherit nothing from the first.
        Engine local;
        for (const glm::vec3& wall : {glm::vec3(0, 1, 0), glm::vec3(-6, 1, 5), glm::vec3(6, 1, -5)}) {
            GameObject& object = local.CreateObject("Wall");
            object.GetTransform().SetPosition(wall);
            object.AddComponent<Collider>().SetBox({0, 0, 0}, {3, 1, 0.5f});
        }
        NavigationWorld::Area area;
        area.floors = {{{-15, -12}, {15, 12}}};
        area.agentRadius = 0.3f;
        local.Navigation().Build(area);
        std::vector<NavigationAgent*> walkers;
        for (int i = 0; i < 8; ++i) {
            GameObject& racer = local.CreateObject("Racer");
            racer.GetTransform().SetPosition({-10.0f + 2.5f * i, 0, -9});
            racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.3f, 1.8f);
            NavigationAgent& agent = racer.AddComponent<NavigationAgent>();
            // Speeds from 5.0 to 7.1 make the walkers overtake and avoid one another, which gives
            // differences in order or rounding a chance to show.
            agent.SetSpeed(5.0f + 0.3f * i);
            agent.SetAcceleration(50);
            agent.SetStoppingDistance(0.5f);
            agent.SetRadius(0.3f);
            walkers.push_back(&agent);
        }
        for (int frame = 0; frame < 300; ++frame) {
            for (std::size_t i = 0; i < walkers.size(); ++i)
                walkers[i]->SetDestination({(frame / 60 % 2 ? 8.0f : -8.0f) + i, 0, 9.0f - 2.0f * i});
            local.Step(Frame);
        }
        for (NavigationAgent* agent : walkers)
            out.push_back(agent->GetTransform().Position());
    };
    std::vector<glm::vec3> first, second;
    run(first);
    run(second);
    // Exact equality on purpose: a small deviation would grow over the frames, and a tolerance
    // would hide it.
    EXPECT_EQ(first, second);
}

TEST_F(NavigationAgentTest, AnAgentMovesThroughItsBodySoWallsAndVolumesApply) {
    GameObject& gate = engine.CreateObject("Gate");
    gate.GetTransform().SetPosition({0, 0, 4});
    Collider& volume = gate.AddComponent<Collider>();
    volume.SetBox({0, 1, 0}, {2, 1, 0.2f});
    // A trigger must not act as an obstacle. The volume is 4 wide and lies across the straight
    // way, so a detour round it would leave the count at 0.
    volume.SetTrigger(true);
    Touches& touches = gate.AddComponent<Touches>();
    Build();
    NavigationAgent& agent = Agent({0, 0, 0});
    agent.SetDestination({0, 0, 8});
    for (int i = 0; i < 180; ++i)
        engine.Step(Frame);
    EXPECT_EQ(touches.entered, 1);
    EXPECT_TRUE(Arrived(agent));

    // Switched off, it leaves its object alone.
    agent.SetDestination({0, 0, -8});
    agent.SetEnabled(false);
    const glm::vec3 before = At(agent);
    for (int i = 0; i < 30; ++i)
        engine.Step(Frame);
    EXPECT_EQ(At(agent), before);
    EXPECT_FALSE(agent.HasPath());
}

// --- the rest

TEST_F(NavigationAgentTest, SteadyFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Wall({0, 1, 0}, {5, 1, 0.5f});
    Build();
    for (int i = 0; i < 8; ++i)
        Agent({-10.0f + 2.5f * i, 0, -9});
    // The goals change sides every 90 frames, so replanning is part of what is measured. For the
    // last agent x reaches 8 + 7 = 15, too close to the edge to stand on, which brings in the
    // nearest-point search as well.
    const auto frame = [&](int f) {
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({(f / 90 % 2 ? 8.0f : -8.0f) + i, 0, (f / 90 % 2 ? 9.0f : -9.0f)});
        engine.Step(Frame);
    };
    // An unmeasured round lets buffers grow to the size they need. The measured round starts again
    // at 0 and sets the same sequence of goals.
    for (int f = 0; f < 360; ++f)
        frame(f);
    Testing::AllocationCounter counter;
    counter.Start();
    for (int f = 0; f < 360; ++f)
        frame(f);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(NavigationAgentTest, FarAndBrokenPointsGetAnswersOrClearErrors) {
    Build();
    NavigationAgent& agent = Agent({0, 0, 0});
    // Far beyond the area, in any direction: the nearest point on it.
    for (const glm::vec3& far :
         {glm::vec3(1e30f, 0, 0), glm::vec3(-1e30f, 0, -1e30f), glm::vec3(0, 0, 3e38f)}) {
        // These values are finite, so they count as valid goals, although the square of such a
        // distance overflows a float.
        ASSERT_TRUE(agent.SetDestination(far));
        glm::vec3 nearest;
        EXPECT_TRUE(engine.Navigation().SamplePosition(far, nearest));
        EXPECT_TRUE(engine.Navigation().Grid().IsWalkable({agent.Destination().x, agent.Destination().z}));
        EXPECT_FALSE(engine.Navigation().Grid().LineWalkable({0, 0}, {far.x, far.z}));
    }
    const float nan = std::nanf("");
    // Setting a destination or moving a body with a coordinate that is not finite throws, while
    // the plain questions to the area answer false.
    EXPECT_THROW(agent.SetDestination({nan, 0, 1}), Error);
    EXPECT_THROW(agent.SetDestination({INFINITY, 0, 1}), Error);
    glm::vec3 nearest;
    EXPECT_FALSE(engine.Navigation().SamplePosition({nan, 0, 0}, nearest));
    EXPECT_FALSE(engine.Navigation().Grid().LineWalkable({0, 0}, {nan, 0}));
    CharacterMover& body = *agent.GetGameObject().GetComponent<CharacterMover>();
    EXPECT_THROW(body.Move({nan, 0, 0}), Error);
    // No step has run, so neither the accepted goals nor the rejected calls may have moved the
    // agent from the origin.
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0));
}

TEST_F(NavigationAgentTest, AnAgentTurnsFromTheRotationItsObjectHasNowWhoeverTurnedIt) {
    Build();
    // A roll about z leaves the forward direction along +z, so the yaw stays 0 and only the up
    // direction shows that something turned. The quarter turn changes the yaw instead.
    const glm::quat roll = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* what;
        bool parent;
        glm::quat turn;
        // The yaw it faces after the next step, in degrees, and whether it stands upright.
        float yaw;
    };
    for (const Case& c :
         {Case{"its own quarter turn", false, quarter, 88.5f}, Case{"its own roll", false, roll, 0.0f},
          Case{"its parent's roll", true, roll, 0.0f}}) {
        NavigationAgent& agent = Agent({0, 0, -6}, false);
        agent.SetAngularSpeed(90);
        Transform& transform = agent.GetTransform();
        GameObject& parent = engine.CreateObject("Parent");
        if (c.parent)
            transform.SetParent(&parent.GetTransform());
        // Straight along +z: the same yaw, exactly, frame after frame.
        for (int i = 0; i < 30; ++i) {
            // Thirty frames cover at most 3 of the 12 units, so the agent is still walking when
            // its object is turned.
            agent.SetDestination({0, 0, 6});
            engine.Step(Frame);
        }
        // The yaw wanted next equals the one already reached. An agent that compared it with a
        // remembered yaw instead of the object's rotation would see nothing to do.
        ASSERT_EQ(std::atan2(transform.Forward().x, transform.Forward().z), 0.0f) << c.what;
        if (c.parent)
            parent.GetTransform().SetRotation(c.turn);
        else
            transform.SetRotation(c.turn);
        agent.SetDestination({0, 0, 6});
        engine.Step(Frame);
        const glm::vec3 forward = transform.Forward();
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.yaw, 1e-3f) << c.what;
        EXPECT_NEAR(transform.Up().y, 1.0f, 1e-5f) << c.what;
        // The next case starts at the same spot, and an active agent left from this one could push
        // the new one off its straight line.
        agent.GetGameObject().SetActive(false);
    }
}

TEST_F(NavigationAgentTest, WindingWaysAreFoundAndASealedPocketIsOutOfReach) {
    // Walls across the arena, open at alternate ends, and a pocket walled in at the top left.
    Wall({-2, 1, -6}, {13, 1, 0.25f});
    // The three walls leave gaps at x above 11, below -11 and above 11 again, so the way north
    // swings from side to side.
    Wall({2, 1, 0}, {13, 1, 0.25f});
    Wall({-2, 1, 6}, {13, 1, 0.25f});
    Wall({-12, 1, 10}, {0.25f, 1, 2});
    Wall({-8, 1, 10}, {0.25f, 1, 2});
    // Closes the pocket from below; the arena's own wall closes it at z = 12.
    Wall({-10, 1, 8}, {2.25f, 1, 0.25f});
    Build();
    struct Case {
        glm::vec3 to;
        bool reachable;
        float longerThan;
    };
    // The lengths follow from the gaps. An agent's centre must pass x = 11.3, so one wall costs 2
    // * 11.3 = 22.6 sideways, two cost 45.2 and three 67.8, with the way along z on top.
    for (const Case& c : {Case{{0, 0, -3}, true, 20}, Case{{0, 0, 3}, true, 45}, Case{{0, 0, 9}, true, 70},
                          Case{{-10, 0, 10}, false, 0}}) {
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(engine.Navigation().FindPath({0, 0, -10}, c.to, corners));
        const glm::vec3 end = corners.back();
        if (c.reachable) {
            EXPECT_LT(glm::length(end - c.to), 1e-3f) << c.to.z;
            // A path that slipped through a wall would still end at the goal, but it would be far
            // too short.
            EXPECT_GT(PathLength(corners), c.longerThan) << c.to.z;
        } else {
            // The path leads to a substitute point, which must lie outside the pocket's outer
            // faces; ending inside would mean that it crossed a wall.
            EXPECT_TRUE(end.x < -12.25f || end.x > -7.75f || end.z < 7.75f) << end.x << ", " << end.z;
        }
    }
}

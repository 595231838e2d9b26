#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"

using namespace Platform;

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int ItemLayer = 8;

// The race's arena: 30 by 24 inside four walls, a corridor out along +z behind a start wall, a few
// blocks in the field, 100 speed items and eight racers with bodies (and, when asked, agents).
struct Arena {
    explicit Arena(bool withAgents, bool wallOpen = false, float cellSize = 0.5f) {
        Wall({0, 1, -12.25f}, {15.5f, 1, 0.25f});
        Wall({-15.25f, 1, 0}, {0.25f, 1, 12.5f});
        Wall({15.25f, 1, 0}, {0.25f, 1, 12.5f});
        Wall({-9.25f, 1, 12.25f}, {6.25f, 1, 0.25f});
        Wall({9.25f, 1, 12.25f}, {6.25f, 1, 0.25f});
        Wall({-3.25f, 1, 24}, {0.25f, 1, 12});
        Wall({3.25f, 1, 24}, {0.25f, 1, 12});
        Wall({-6, 1, 0}, {2, 1, 0.5f});
        Wall({6, 1, 4}, {0.5f, 1, 2});
        GameObject& startWall = Wall({0, 1, 13}, {3, 1, 0.25f});
        for (int i = 0; i < 100; ++i) {
            GameObject& item = engine.CreateObject("SpeedItem");
            item.SetLayer(ItemLayer);
            item.GetTransform().SetPosition({-14.0f + 28.0f * static_cast<float>((i * 37) % 100) / 100.0f,
                                             0.2f,
                                             -11.0f + 22.0f * static_cast<float>((i * 61) % 100) / 100.0f});
            Collider& volume = item.AddComponent<Collider>();
            volume.SetSphere({0, 0.3f, 0}, 0.35f);
            volume.SetTrigger(true);
            items.push_back(&item);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& racer = engine.CreateObject("Racer" + std::to_string(i));
            racer.SetTag("Player");
            racer.GetTransform().SetPosition({-7.0f + 2.0f * i, 0, -8});
            CharacterMover& body = racer.AddComponent<CharacterMover>();
            body.SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
            bodies.push_back(&body);
        }
        NavigationWorld::Area area;
        area.floors = {{{-15, -12}, {15, 12}}, {{-3, 12}, {3, 36}}};
        area.agentRadius = 0.35f;
        area.cellSize = cellSize;
        engine.Navigation().Build(area);
        if (wallOpen)
            startWall.SetActive(false);
        if (withAgents)
            for (CharacterMover* body : bodies) {
                NavigationAgent& agent = body->GetGameObject().AddComponent<NavigationAgent>();
                agent.SetSpeed(6);
                agent.SetRadius(0.35f);
                agent.SetAngularSpeed(1000);
                agent.SetAcceleration(50);
                agent.SetStoppingDistance(0.5f);
                agents.push_back(&agent);
            }
        engine.Step(Frame);
    }
    GameObject& Wall(glm::vec3 center, glm::vec3 halfExtents) {
        GameObject& wall = engine.CreateObject("Wall");
        wall.GetTransform().SetPosition(center);
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, halfExtents);
        return wall;
    }
    // Each racer heads for one of a few spots on the field, a new one every two seconds.
    glm::vec3 Goal(std::size_t racer, long long frame) const {
        const long long leg = frame / 120 + static_cast<long long>(racer);
        return {-12.0f + static_cast<float>((leg * 7) % 25), 0, -10.0f + static_cast<float>((leg * 11) % 21)};
    }

    // Eight bodies walking at 9 units per second, each a different way.
    void WalkBodies(long long frame) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float angle = static_cast<float>(frame % 240) / 240.0f * 6.2831853f + static_cast<float>(i);
            bodies[i]->Move(glm::vec3(std::sin(angle), 0, std::cos(angle)) * 9.0f * Frame);
        }
    }

    Engine engine;
    std::vector<GameObject*> items;
    std::vector<CharacterMover*> bodies;
    std::vector<NavigationAgent*> agents;
};

// Eight bodies walking at 9 units per second among the items and walls, then the physics step with its
// trigger entries and exits.
void BM_PhysicsStep(benchmark::State& state) {
    Arena arena(false);
    long long frame = 0;
    for (auto _ : state) {
        arena.WalkBodies(frame);
        arena.engine.Physics().Step();
        ++frame;
    }
}
BENCHMARK(BM_PhysicsStep);

// The same while a tenth of the items change height every frame, as a batch rising into place does: the
// step reads those volumes' shapes again, and every move looks at the volumes afresh.
void BM_PhysicsStepRisingItems(benchmark::State& state) {
    Arena arena(false);
    long long frame = 0;
    for (auto _ : state) {
        arena.WalkBodies(frame);
        for (std::size_t i = static_cast<std::size_t>(frame % 10); i < arena.items.size(); i += 10) {
            Transform& item = arena.items[i]->GetTransform();
            const glm::vec3 at = item.LocalPosition();
            item.SetLocalPosition({at.x, 0.2f + 0.01f * static_cast<float>(frame % 30), at.z});
        }
        arena.engine.Physics().Step();
        ++frame;
    }
}
BENCHMARK(BM_PhysicsStepRisingItems);

// The AI's search: a 30-unit box on the item layer around a racer, among 100 items.
void BM_BoxQuery(benchmark::State& state) {
    Arena arena(false);
    Collider* found[128];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            arena.engine.Physics().OverlapBox({3, 0, -2}, {15, 15, 15}, found, 1 << ItemLayer));
}
BENCHMARK(BM_BoxQuery);

// A path from one corner of the arena, round the blocks, out through the opened start wall to the start
// line; and one across the open field.
void BM_PathQuery(benchmark::State& state) {
    Arena arena(false, true, static_cast<float>(state.range(1)) / 100.0f);
    std::vector<glm::vec3> corners;
    corners.reserve(64);
    const bool acrossArena = state.range(0) == 1;
    const glm::vec3 from = acrossArena ? glm::vec3(-14, 0, -11) : glm::vec3(-10, 0, -10);
    const glm::vec3 to = acrossArena ? glm::vec3(1, 0, 20) : glm::vec3(10, 0, 9);
    for (auto _ : state) {
        arena.engine.Navigation().FindPath(from, to, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.SetLabel(std::string(acrossArena ? "corner to start line" : "open field") + ", cells of " +
                   std::to_string(state.range(1)) + " cm");
}
BENCHMARK(BM_PathQuery)->Args({1, 50})->Args({0, 50})->Args({1, 25})->Args({0, 25});

// Eight agents walking through their bodies, each told its destination every frame as the AI does.
void BM_AgentsStep(benchmark::State& state) {
    Arena arena(true);
    long long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < arena.agents.size(); ++i)
            arena.agents[i]->SetDestination(arena.Goal(i, frame));
        arena.engine.Navigation().Step(Frame);
        ++frame;
    }
}
BENCHMARK(BM_AgentsStep);

// A whole engine frame of the arena: destinations, one box search, the navigation and physics steps.
void BM_ArenaFrame(benchmark::State& state) {
    Arena arena(true);
    Collider* found[128];
    long long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < arena.agents.size(); ++i)
            arena.agents[i]->SetDestination(arena.Goal(i, frame));
        benchmark::DoNotOptimize(arena.engine.Physics().OverlapBox(
            arena.agents[frame % 8]->GetTransform().Position(), {15, 15, 15}, found, 1 << ItemLayer));
        arena.engine.Step(Frame);
        ++frame;
    }
}
BENCHMARK(BM_ArenaFrame);

} // namespace

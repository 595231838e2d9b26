#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"

using namespace Platform;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The race's field (30 by 24 inside four walls, two blocks in it) with a crowd of racers in rows a unit
// apart, each with a body and an agent set as the race sets its opponents. They have walked for a
// second before the benchmark's frames, which are always the same ones (a fixed number of iterations):
// a crowd's work depends on how it stands.
struct Crowd {
    explicit Crowd(int racers) {
        Wall({0, 1, -12.25f}, {15.5f, 1, 0.25f});
        Wall({0, 1, 12.25f}, {15.5f, 1, 0.25f});
        Wall({-15.25f, 1, 0}, {0.25f, 1, 12.5f});
        Wall({15.25f, 1, 0}, {0.25f, 1, 12.5f});
        Wall({-6, 1, 0}, {2, 1, 0.5f});
        Wall({6, 1, 4}, {0.5f, 1, 2});
        for (int i = 0; i < racers; ++i) {
            GameObject& racer = engine.CreateObject("Racer" + std::to_string(i));
            racer.GetTransform().SetPosition(
                {-13.5f + static_cast<float>(i % 28), 0, -10.5f + static_cast<float>(i / 28)});
            racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
            bodies.push_back(&racer);
        }
        NavigationWorld::Area area;
        area.floors = {{{-15, -12}, {15, 12}}};
        area.agentRadius = 0.35f;
        engine.Navigation().Build(area);
        for (GameObject* racer : bodies) {
            NavigationAgent& agent = racer->AddComponent<NavigationAgent>();
            agent.SetSpeed(6);
            agent.SetRadius(0.35f);
            agent.SetAngularSpeed(1000);
            agent.SetAcceleration(50);
            agent.SetStoppingDistance(0.5f);
            agents.push_back(&agent);
        }
        for (; frame < 60; ++frame) {
            SetDestinations(frame);
            engine.Step(Frame);
        }
    }
    void Wall(glm::vec3 center, glm::vec3 halfExtents) {
        GameObject& wall = engine.CreateObject("Wall");
        wall.GetTransform().SetPosition(center);
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, halfExtents);
    }
    // Each racer heads for one of 525 spots on the field, a new one every two seconds, no two racers of
    // up to 525 at the same one.
    void SetDestinations(long long at) {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const long long leg = at / 120 + static_cast<long long>(i);
            agents[i]->SetDestination({-12.0f + static_cast<float>((leg * 7) % 25), 0,
                                       -10.0f + static_cast<float>((leg * 11) % 21)});
        }
    }

    Engine engine;
    std::vector<GameObject*> bodies;
    std::vector<NavigationAgent*> agents;
    long long frame = 0;
};

// The navigation step alone for a crowd of racers: steering, keeping apart and moving through bodies.
void BM_CrowdNavigationStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        crowd.SetDestinations(crowd.frame);
        crowd.engine.Navigation().Step(Frame);
        ++crowd.frame;
    }
    state.SetLabel(std::to_string(state.range(0)) + " racers");
}
BENCHMARK(BM_CrowdNavigationStep)->Arg(8)->Arg(32)->Arg(128)->Arg(512)->Iterations(600);

// A whole engine frame for the crowd: destinations, the navigation and the physics steps.
void BM_CrowdFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        crowd.SetDestinations(crowd.frame);
        crowd.engine.Step(Frame);
        ++crowd.frame;
    }
    state.SetLabel(std::to_string(state.range(0)) + " racers");
}
BENCHMARK(BM_CrowdFrame)->Arg(8)->Arg(32)->Arg(128)->Arg(512)->Iterations(600);

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();

// A crowd on a 30 by 24 field with two blocks: racers in rows a unit apart, every fifth without a body,
// every third pair starting on top of each other, each heading for a spot of its own that changes every
// second, so that they cross, jam and push. Racers may run `pace` times as fast, and may be carried:
// every fifth frame one is put down beside another between two steps.
struct Crowd {
    Crowd(int racers, std::size_t bucketsFrom, float pace = 1.0f, bool carried = false) : carried(carried) {
        for (const glm::vec3& block : {glm::vec3(-6, 1, 0), glm::vec3(6, 1, 4)}) {
            GameObject& wall = engine.CreateObject("Block");
            wall.GetTransform().SetPosition(block);
            wall.AddComponent<Collider>().SetBox({0, 0, 0}, {2, 1, 0.5f});
        }
        NavigationWorld::Area area;
        area.floors = {{{-15, -12}, {15, 12}}};
        area.agentRadius = 0.35f;
        engine.Navigation().Build(area);
        engine.Navigation().SetBucketsFrom(bucketsFrom);
        for (int i = 0; i < racers; ++i) {
            GameObject& racer = engine.CreateObject("Racer" + std::to_string(i));
            const int spot = i % 6 == 1 ? i - 1 : i;
            racer.GetTransform().SetPosition(
                {-13.5f + static_cast<float>(spot % 28), 0, -10.5f + static_cast<float>(spot / 28)});
            if (i % 5 != 4)
                racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
            NavigationAgent& agent = racer.AddComponent<NavigationAgent>();
            agent.SetSpeed(pace * (5.0f + 0.02f * static_cast<float>(i % 50)));
            agent.SetRadius(i % 7 == 3 ? 0.5f : 0.35f);
            agent.SetAngularSpeed(720);
            agent.SetAcceleration(pace * 40);
            agent.SetStoppingDistance(0.3f);
            agents.push_back(&agent);
        }
    }
    void Frames(int frames) {
        for (int end = frame + frames; frame < end; ++frame) {
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const long long leg = frame / 60 + static_cast<long long>(i);
                agents[i]->SetDestination({-12.0f + static_cast<float>((leg * 7) % 25), 0,
                                           -10.0f + static_cast<float>((leg * 11) % 21)});
            }
            if (carried && frame % 5 == 0) {
                const std::size_t moved = static_cast<std::size_t>(frame / 5) % agents.size();
                const glm::vec3 beside = agents[(moved + 1) % agents.size()]->GetTransform().Position();
                agents[moved]->GetTransform().SetPosition(beside + glm::vec3(0.3f, 0, 0.2f));
            }
            engine.Step(Frame);
        }
    }

    bool carried = false;
    Engine engine;
    std::vector<NavigationAgent*> agents;
    int frame = 0;
};

// Every racer's position, rotation and velocity every half second of three seconds, and how close the
// nearest two stood then.
struct Record {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> velocities;
    float closest = INFINITY;
};

Record Walk(int racers, std::size_t bucketsFrom, float pace = 1.0f, bool carried = false) {
    Crowd crowd(racers, bucketsFrom, pace, carried);
    Record record;
    for (int round = 0; round < 6; ++round) {
        crowd.Frames(30);
        for (std::size_t i = 0; i < crowd.agents.size(); ++i) {
            const Transform& transform = crowd.agents[i]->GetTransform();
            record.positions.push_back(transform.Position());
            record.rotations.push_back(transform.Rotation());
            record.velocities.push_back(crowd.agents[i]->Velocity());
            for (std::size_t j = i + 1; j < crowd.agents.size(); ++j)
                record.closest =
                    std::min(record.closest,
                             glm::length(transform.Position() - crowd.agents[j]->GetTransform().Position()));
        }
    }
    return record;
}

template <typename T> bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

} // namespace

TEST(NavigationWorldTest, NeighboursFoundByCellsGiveExactlyTheStepsOfThePlainScan) {
    for (const int racers : {8, 200}) {
        const Record scanned = Walk(racers, Never);
        const Record bucketed = Walk(racers, 0);
        EXPECT_TRUE(SameBits(scanned.positions, bucketed.positions)) << racers << " racers";
        EXPECT_TRUE(SameBits(scanned.rotations, bucketed.rotations)) << racers << " racers";
        EXPECT_TRUE(SameBits(scanned.velocities, bucketed.velocities)) << racers << " racers";
        // They did meet: some stood about as close as they may.
        EXPECT_LT(bucketed.closest, 0.8f) << racers;
    }
}

// The plain scan passes over walkers that stood too far from all others to meet any since: their ways
// since, within a step and between steps, are what it must not miss.
TEST(NavigationWorldTest, ThePlainScanMeetsWalkersThatRunFarInAStepOrAreCarriedBetweenSteps) {
    struct Case {
        int racers;
        float pace;
        bool carried;
    };
    for (const Case& sample : {Case{8, 8.0f, false}, Case{8, 1.0f, true}, Case{24, 4.0f, true}}) {
        const Record scanned = Walk(sample.racers, Never, sample.pace, sample.carried);
        const Record bucketed = Walk(sample.racers, 0, sample.pace, sample.carried);
        const std::string name = std::to_string(sample.racers) + " racers, pace " +
                                 std::to_string(sample.pace) + (sample.carried ? ", carried" : "");
        EXPECT_TRUE(SameBits(scanned.positions, bucketed.positions)) << name;
        EXPECT_TRUE(SameBits(scanned.rotations, bucketed.rotations)) << name;
        EXPECT_TRUE(SameBits(scanned.velocities, bucketed.velocities)) << name;
    }
}

TEST(NavigationWorldTest, SteadyCrowdFramesAllocateNothingEitherWay) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    for (const std::size_t bucketsFrom : {Never, std::size_t(0)}) {
        Crowd crowd(64, bucketsFrom);
        crowd.Frames(240);
        Testing::AllocationCounter counter;
        counter.Start();
        crowd.Frames(240);
        counter.Stop();
        EXPECT_EQ(counter.Count(), 0u) << bucketsFrom;
    }
}

#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/navigation/NavigationGrid.h"
#include "platform/world/EngineService.h"

namespace Platform {

class Collider;
class NavigationAgent;
class PhysicsWorld;

// The engine's walkable area and its agents, reached as engine.Navigation(). The game builds the area
// once its level stands: the floor rectangles, minus the solid colliders standing on them (walls, the
// start wall), with the agents' radius kept clear of both.
//
//   NavigationWorld::Area area;
//   area.floors = {{{-15, -12}, {15, 12}}, {{-3, 12}, {3, 30}}};
//   area.agentRadius = 0.3f;
//   engine.Navigation().Build(area);
//
// An obstacle follows its collider's activity: deactivating the start wall's object opens its part of
// the area at the next navigation step, and agents find their paths again. Obstacles are taken where
// they stand at Build; moving one afterwards does not move its footprint.
//
// Step runs at the engine's navigation point (after Update, sequences, timers and tweens, before
// physics): agents in registration order find their way, keep apart and move.
class NavigationWorld : public EngineService {
public:
    struct Area {
        std::vector<NavigationGrid::FloorRect> floors;
        // Height of the floor; paths and agents stand at it.
        float height = 0.0f;
        // Clearance kept from walls and from the floor's edges.
        float agentRadius = 0.5f;
        // Solids whose vertical extent meets [height, height + agentHeight] are obstacles.
        float agentHeight = 2.0f;
        // The floor's grain and the search's: paths are drawn in against the obstacles exactly whatever
        // the size, but a gap narrower than twice the radius plus a cell may be taken as closed.
        float cellSize = 0.5f;
        int obstacleLayers = -1;
    };

    explicit NavigationWorld(PhysicsWorld& physics);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void Build(const Area& area);
    // Forgets the area and its obstacles (the agents stay, pathless).
    void Clear();
    bool IsBuilt() const { return m_Grid.IsBuilt(); }
    const Area& GetArea() const { return m_Area; }
    const NavigationGrid& Grid() const { return m_Grid; }

    // Path corners at floor height from `from` to `to` or to the nearest point reachable from `from`.
    bool FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners);
    // The walkable point nearest to `point`, at floor height.
    bool SamplePosition(glm::vec3 point, glm::vec3& nearest) const;

    std::size_t AgentCount() const { return m_Agents.size(); }
    void Step(float deltaSeconds);
    void FrameStep(float deltaSeconds) override { Step(deltaSeconds); }

private:
    friend class NavigationAgent;

    struct ObstacleLink {
        Ref<Collider> collider;
        int obstacle = 0;
    };

    void Register(NavigationAgent& agent);
    void Unregister(NavigationAgent& agent);
    void RefreshObstacles();
    // The walker at that index.
    void StepAgent(std::size_t index, float deltaSeconds);
    // Finds the agent's path to its requested destination from where it stands.
    bool PlanPath(NavigationAgent& agent);
    void Compact();
    void KeepApart();
    void Shift(std::size_t index, glm::vec2 offset);
    // Notes where the walker at that index stands.
    void Place(std::size_t index, glm::vec3 position);

    PhysicsWorld& m_Physics;
    Area m_Area;
    NavigationGrid m_Grid;
    std::vector<ObstacleLink> m_Obstacles;
    // Registration order, with empty slots where agents went; compacted at the next step.
    std::vector<NavigationAgent*> m_Agents;
    // The agents on during a step, in list order, with where each stands, on the ground (x, z) and its
    // height, and its radius. No component code runs during the step, so which are on and their radii
    // hold throughout; positions are read once when the step begins and again after each agent's own
    // moves, as only the agent being stepped moves meanwhile.
    struct Walker {
        NavigationAgent* agent = nullptr;
        glm::vec2 ground{0.0f};
        float height = 0.0f;
        float radius = 0.0f;
    };
    std::vector<Walker> m_Walkers;
    std::vector<glm::vec2> m_Scratch;
    std::vector<Collider*> m_SolidScratch;
    bool m_HasHoles = false;
};

} // namespace Platform

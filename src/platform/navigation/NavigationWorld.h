#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/navigation/AgentBuckets.h"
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
// physics): agents in registration order find their way, keep apart and move. Each agent looks for
// those it must keep apart from among the agents in the cells around it (cells as wide as the widest
// two agents' reach), not among all of them, once there are enough agents for that to pay; it meets
// them in registration order either way, so the step's results are the same. Without cells, an agent whose
// nearest other stood too far for any of those meetings to act on (the ways both went since counted in)
// meets nobody.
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
    // From how many agents on the step finds neighbours by cells (below, it looks at every other
    // agent, which is cheaper for a few). The results are the same either way.
    std::size_t BucketsFrom() const { return m_BucketsFrom; }
    void SetBucketsFrom(std::size_t agents) { m_BucketsFrom = agents; }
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
    // The walker at that index; with buckets or a plain scan for its neighbours.
    template <bool Bucketed> void StepAgent(std::size_t index, float deltaSeconds);
    // Finds the agent's path to its requested destination from where it stands.
    bool PlanPath(NavigationAgent& agent);
    void Compact();
    template <bool Bucketed> void KeepApart();
    // Meets, in order, the walkers above `after` (-1 for all) that may stand nearer than the widest
    // reach to the place from() gives (without buckets, all of them): meet(j) tells whether the place
    // moved, and the rest are then looked for from there.
    template <bool Bucketed, typename From, typename Meet>
    void MeetNear(std::ptrdiff_t after, From from, Meet meet);
    // In ascending order, the walkers above `after` that may stand nearer than the widest reach to a
    // point in that bucket cell: every such walker and perhaps others. Valid until the next call.
    std::span<const std::uint32_t> Near(std::int32_t cell, std::ptrdiff_t after);
    void Shift(std::size_t index, glm::vec2 offset);
    // Notes where the walker at that index stands, counting the way from where it stood.
    void Place(std::size_t index, glm::vec3 position);
    // Without buckets: how near each walker's nearest other stands now.
    void MeasureClearances();
    // Whether no other walker can stand nearer than `keep` to the walker at that index, nor to any point
    // up to `further` (along both axes together) from where it stands now, however the walkers have
    // moved since the clearances were measured: then its neighbour loops meet nobody near enough to act on.
    bool SurelyAlone(std::size_t index, float keep, double further) const;
    // The same for a walker of that clearance that has gone that far.
    bool SurelyAlone(double clearance, double moved, float keep, double further) const;

    PhysicsWorld& m_Physics;
    Area m_Area;
    NavigationGrid m_Grid;
    std::vector<ObstacleLink> m_Obstacles;
    // The physics world's count of solids switched when the obstacles' activity was last looked at.
    std::uint64_t m_ObstacleSwitches = 0;
    // Registration order, with empty slots where agents went; compacted at the next step.
    std::vector<NavigationAgent*> m_Agents;
    // The agents on during a step, in list order, with where each stands, on the ground (x, z) and its
    // height, and its radius. No component code runs during the step, so which are on and their radii
    // hold throughout; positions are read once when the step begins and again after each agent's own
    // moves, as only the agent being stepped moves meanwhile.
    // Without buckets each also keeps how near its nearest other stood when the clearances were last
    // measured (0 when that says nothing: a point that is not finite) and how far it has gone since,
    // along both axes together: two walkers stand at least the one's clearance less both their ways apart.
    struct Walker {
        NavigationAgent* agent = nullptr;
        glm::vec2 ground{0.0f};
        float height = 0.0f;
        float radius = 0.0f;
        double clearance = 0.0;
        double moved = 0.0;
    };
    std::vector<Walker> m_Walkers;
    // Of this step's walkers: the widest radius; since the clearances were measured (if they were, by
    // the last step without buckets), a slack for the size of the coordinates then and the longest way
    // any has gone (not a number once one went somewhere that is not a number).
    float m_Widest = 0.0f;
    bool m_Measured = false;
    // The least clearance of all (how near the nearest two stood).
    double m_Nearest = 0.0;
    double m_Slack = 0.0;
    double m_MostMoved = 0.0;
    // Whether this step finds neighbours by cells, the cells, and the walkers Near found there.
    bool m_Bucketed = false;
    std::size_t m_BucketsFrom = 48;
    AgentBuckets m_Buckets;
    std::vector<std::uint32_t> m_Near;
    std::size_t m_NearSize = 0;
    // What m_Near holds: the search from that cell above that walker, with the buckets as they were.
    std::int32_t m_NearCell = 0;
    std::ptrdiff_t m_NearAfter = 0;
    std::uint64_t m_NearChanges = 0;
    std::vector<glm::vec2> m_Scratch;
    std::vector<Collider*> m_SolidScratch;
    bool m_HasHoles = false;
};

} // namespace Platform

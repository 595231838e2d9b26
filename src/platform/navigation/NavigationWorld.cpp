// The walkable area and its agents, in sections (each opens with a "// ---" line):
//   helpers    distance tests, yaw, bit equality, finite points
//   the area   making it on first use, Build, Clear, paths and samples
//   agents     registering, compacting, obstacles refreshed, a path planned
//   the step   Step, neighbours met by buckets, keeping apart, shifts and places
//   one agent  StepAgent: steering, braking, turning and the move

#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

// --- helpers

namespace {

// Agents closer than their radii plus this margin steer apart.
constexpr float SeparationMargin = 0.2f;
constexpr float Pi = 3.14159265f;
// The clearances are measured again once any walker has gone this far (along both axes together) since.
constexpr double ClearanceKept = 0.5;

// Whether a vector whose dot product with itself is distanceSquared is surely at least `keep` long,
// its length (the root, as glm::length takes it) included: the margin is far beyond any rounding, so
// only pairs that the exact test would pass over are passed over without the root.
bool SurelyApart(float distanceSquared, float keep) {
    // Squared values between keep² and 1.001 keep² still go to the caller's exact test. With keep
    // 1, a squared distance of 1.0005 gives false here, and the root then decides.
    return distanceSquared > keep * keep * 1.001f;
}

// Yaw is 0 facing +z and grows toward +x, the same convention as a rotation about +y, so StepAgent
// can feed the angle straight back into angleAxis.
float YawOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return std::atan2(forward.x, forward.z);
}

// The same bits (not merely equal: -0 and 0 differ, and a kept result stands for these very bits).
template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Finite(glm::vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

// --- the area

// The engine's accessor lives with the service, whose wing sits above the engine's.
NavigationWorld& Engine::Navigation() {
    // Created on first use. The cast below is unchecked, so this slot must hold nothing but a
    // NavigationWorld.
    std::unique_ptr<EngineService>& service = m_Services[NavigationSlot];
    if (!service)
        service = std::make_unique<NavigationWorld>(Physics());
    return static_cast<NavigationWorld&>(*service);
}

NavigationWorld::NavigationWorld(PhysicsWorld& physics) : m_Physics(physics) {
    m_Agents.reserve(32);
    m_Walkers.reserve(32);
    m_Scratch.reserve(64);
}

// Agents may outlive the world; clearing their back pointer keeps them from reaching a destroyed
// one.
NavigationWorld::~NavigationWorld() {
    for (NavigationAgent* agent : m_Agents)
        if (agent)
            agent->m_World = nullptr;
}

void NavigationWorld::Build(const Area& area) {
    // Written as negated comparisons so that NaN is refused too. The throw comes before the grid
    // or the obstacles are touched, so a refused area leaves the previous one standing.
    if (!(area.agentRadius >= 0.0f) || !(area.agentHeight >= 0.0f))
        throw Error("A walkable area needs a radius and a height of at least 0, not " +
                    std::to_string(area.agentRadius) + " and " + std::to_string(area.agentHeight));
    m_Grid.Build(area.floors, area.cellSize, area.agentRadius);
    m_Area = area;
    m_Obstacles.clear();
    m_SolidScratch.clear();
    m_Physics.GetSolids(m_SolidScratch, area.obstacleLayers);
    for (Collider* solid : m_SolidScratch) {
        const ColliderShape shape = solid->WorldShape();
        // Touching counts as meeting. With height 0 and agentHeight 2, a solid spanning 2.5 to 3
        // is skipped, while one spanning 1.8 to 3 becomes an obstacle.
        if (shape.bounds.max.y < area.height || shape.bounds.min.y > area.height + area.agentHeight)
            continue;
        const int obstacle = m_Grid.AddObstacle(shape);
        m_Obstacles.push_back({Ref<Collider>(solid), obstacle});
    }
    m_SolidScratch.clear();
    // Colliders that are already off must have their obstacles switched off before any path is
    // planned on the new grid.
    RefreshObstacles();
    for (NavigationAgent* agent : m_Agents)
        if (agent)
            agent->ResetPath();
}

void NavigationWorld::Clear() {
    m_Grid.Clear();
    m_Obstacles.clear();
    for (NavigationAgent* agent : m_Agents)
        if (agent)
            agent->ResetPath();
}

bool NavigationWorld::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) {
    // Cleared first, so a failed search leaves the caller an empty list and not an earlier path.
    corners.clear();
    if (!m_Grid.FindPath({from.x, from.z}, {to.x, to.z}, m_Scratch))
        return false;
    for (const glm::vec2& corner : m_Scratch)
        corners.push_back({corner.x, m_Area.height, corner.y});
    return true;
}

bool NavigationWorld::SamplePosition(glm::vec3 point, glm::vec3& nearest) const {
    glm::vec2 found;
    // On failure `nearest` keeps whatever the caller had in it.
    if (!m_Grid.NearestWalkable({point.x, point.z}, found))
        return false;
    nearest = {found.x, m_Area.height, found.y};
    return true;
}

// --- agents

void NavigationWorld::Register(NavigationAgent& agent) {
    m_Agents.push_back(&agent);
}

void NavigationWorld::Unregister(NavigationAgent& agent) {
    // The slot is emptied and not erased, so a loop over m_Agents that is under way keeps its
    // position; Compact removes it at the start of a later Step.
    std::replace(m_Agents.begin(), m_Agents.end(), &agent, static_cast<NavigationAgent*>(nullptr));
    m_HasHoles = true;
}

void NavigationWorld::Compact() {
    std::erase(m_Agents, nullptr);
    m_HasHoles = false;
}

void NavigationWorld::RefreshObstacles() {
    m_ObstacleSwitches = m_Physics.SolidSwitches();
    for (const ObstacleLink& link : m_Obstacles) {
        const Collider* collider = link.collider.Get();
        const bool active = collider && collider->IsActiveAndEnabled();
        if (active != m_Grid.ObstacleActive(link.obstacle))
            m_Grid.SetObstacleActive(link.obstacle, active);
    }
}

bool NavigationWorld::PlanPath(NavigationAgent& agent) {
    const glm::vec3 position = agent.GetTransform().Position();
    agent.m_Corners.clear();
    agent.m_Legs.clear();
    agent.m_NextCorner = 0;
    // Noted even when the search fails: the stamp ties this result to the grid it was found on,
    // and StepAgent plans again only when the two versions differ.
    agent.m_PathVersion = m_Grid.Version();
    if (!m_Grid.FindPath({position.x, position.z},
                         {agent.m_RequestedDestination.x, agent.m_RequestedDestination.z}, m_Scratch)) {
        agent.m_HasPath = false;
        return false;
    }
    for (const glm::vec2& corner : m_Scratch)
        agent.m_Corners.push_back({corner.x, m_Area.height, corner.y});
    agent.MeasureLegs();
    // The path may end short of the request. m_RequestedDestination is left as asked, so a replan
    // after a wall opens aims for the original point again.
    agent.m_Destination = agent.m_Corners.back();
    agent.m_HasPath = true;
    return true;
}

// --- the step

void NavigationWorld::Step(float deltaSeconds) {
    if (m_HasHoles)
        Compact();
    if (!IsBuilt())
        return;
    // An obstacle's activity follows its collider's, which changes only as a solid goes on or off.
    if (m_ObstacleSwitches != m_Physics.SolidSwitches())
        RefreshObstacles();
    // The walkers of the last step keep their places in the list, and the clearances measured then hold
    // for as many walkers as long as the ways they went since are counted in, those since the last step
    // included (whoever stands at each place now).
    const std::size_t before = m_Walkers.size();
    std::size_t count = 0;
    m_Bucketed = false;
    m_Widest = 0.0f;
    for (NavigationAgent* agent : m_Agents)
        if (agent && agent->IsActiveAndEnabled()) {
            if (count == m_Walkers.size())
                m_Walkers.emplace_back();
            Walker& walker = m_Walkers[count];
            walker.agent = agent;
            walker.radius = agent->m_Radius;
            m_Widest = std::max(m_Widest, agent->m_Radius);
            // Most stand where the last step left them.
            const glm::vec3 position = agent->GetTransform().Position();
            if (SameBits(glm::vec2(position.x, position.z), walker.ground))
                walker.height = position.y;
            else
                Place(count, position);
            ++count;
        }
    m_Walkers.resize(count);
    if (count < m_BucketsFrom) {
        if (!m_Measured || count != before || !(m_MostMoved <= ClearanceKept))
            MeasureClearances();
        for (std::size_t i = 0; i < count; ++i)
            StepAgent<false>(i, deltaSeconds);
        KeepApart<false>();
        return;
    }
    const float widest = m_Widest;
    glm::vec2 low{INFINITY};
    glm::vec2 high{-INFINITY};
    for (const Walker& walker : m_Walkers) {
        if (Finite(walker.ground)) {
            low = glm::min(low, walker.ground);
            high = glm::max(high, walker.ground);
        }
    }
    m_Measured = false;
    // No two walkers keep further apart than the two widest and the margin.
    m_Buckets.Reset(count, 2.0f * widest + SeparationMargin, low, high);
    for (std::size_t i = 0; i < count; ++i)
        m_Buckets.Place(i, m_Walkers[i].ground);
    if (m_Near.size() < count)
        m_Near.resize(count);
    m_Bucketed = true;
    for (std::size_t i = 0; i < count; ++i)
        StepAgent<true>(i, deltaSeconds);
    KeepApart<true>();
}

void NavigationWorld::MeasureClearances() {
    m_Measured = true;
    m_MostMoved = 0.0;
    double extent = 0.0;
    bool finite = true;
    for (Walker& walker : m_Walkers) {
        walker.clearance = INFINITY;
        walker.moved = 0.0;
        finite = finite && Finite(walker.ground);
        extent = std::max(extent, std::max(std::abs(static_cast<double>(walker.ground.x)),
                                           std::abs(static_cast<double>(walker.ground.y))));
    }
    m_Slack = 1e-5 * extent + 1e-4;
    m_Nearest = INFINITY;
    if (!finite) {
        for (Walker& walker : m_Walkers)
            walker.clearance = 0.0;
        m_Nearest = 0.0;
        return;
    }
    // Each pair once, in doubles: the squares of the nearest so far, and the root once a walker's row ends.
    const std::size_t count = m_Walkers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double x = m_Walkers[i].ground.x;
        const double z = m_Walkers[i].ground.y;
        double nearest = m_Walkers[i].clearance;
        for (std::size_t j = i + 1; j < count; ++j) {
            const double dx = x - m_Walkers[j].ground.x;
            const double dz = z - m_Walkers[j].ground.y;
            const double squared = dx * dx + dz * dz;
            nearest = std::min(nearest, squared);
            m_Walkers[j].clearance = std::min(m_Walkers[j].clearance, squared);
        }
        m_Walkers[i].clearance = std::sqrt(nearest);
        m_Nearest = std::min(m_Nearest, m_Walkers[i].clearance);
    }
}

bool NavigationWorld::SurelyAlone(double clearance, double moved, float keep, double further) const {
    // The neighbour tests work in floats, within a few parts in ten million of the distances and of the
    // coordinates: a hundredth of the keep and a hundred-thousandth of the coordinates (the largest when
    // measured, and the ways since) lie far beyond.
    return clearance - moved > 1.01 * keep + 1.00001 * (m_MostMoved + further) + m_Slack;
}

bool NavigationWorld::SurelyAlone(std::size_t index, float keep, double further) const {
    const Walker& walker = m_Walkers[index];
    return SurelyAlone(walker.clearance, walker.moved, keep, further);
}

template <bool Bucketed, typename From, typename Meet>
void NavigationWorld::MeetNear(std::ptrdiff_t after, From from, Meet meet) {
    if constexpr (!Bucketed) {
        for (std::size_t j = static_cast<std::size_t>(after + 1), count = m_Walkers.size(); j < count; ++j)
            meet(j);
    } else {
        std::int32_t cell = m_Buckets.CellAt(from());
        std::span<const std::uint32_t> near = Near(cell, after);
        std::size_t next = 0;
        while (next < near.size()) {
            const std::size_t j = near[next++];
            // The rest from the new place: the same ones unless it lies in another cell (and the meeting's
            // own moves change nothing among those after it).
            if (meet(j))
                if (const std::int32_t moved = m_Buckets.CellAt(from()); moved != cell) {
                    cell = moved;
                    near = Near(cell, static_cast<std::ptrdiff_t>(j));
                    next = 0;
                }
        }
    }
}

std::span<const std::uint32_t> NavigationWorld::Near(std::int32_t cell, std::ptrdiff_t after) {
    // Walkers standing in one cell, and an agent's move and its overlap rounds, ask the same again.
    if (cell != m_NearCell || after != m_NearAfter || m_Buckets.Changes() != m_NearChanges) {
        m_NearSize = m_Buckets.Gather(cell, after, m_Near.data());
        m_NearCell = cell;
        m_NearAfter = after;
        m_NearChanges = m_Buckets.Changes();
    }
    return std::span<const std::uint32_t>(m_Near.data(), m_NearSize);
}

template <bool Bucketed> void NavigationWorld::KeepApart() {
    // No two nearer than the two widest radii: nobody to part (two stand at least the nearest two's
    // clearance less twice the longest way since).
    if constexpr (!Bucketed)
        if (SurelyAlone(m_Nearest, m_MostMoved, 2.0f * m_Widest, 0.0))
            return;
    // Pairs still closer than their radii after everyone moved go apart, each by half, in pair order.
    for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        const std::size_t count = m_Walkers.size();
        for (std::size_t i = 0; i < count; ++i) {
            glm::vec2 a = m_Walkers[i].ground;
            const float radius = m_Walkers[i].radius;
            if constexpr (!Bucketed)
                if (SurelyAlone(i, radius + m_Widest, 0.0))
                    continue;
            MeetNear<Bucketed>(
                static_cast<std::ptrdiff_t>(i), [&] { return a; },
                [&](std::size_t j) {
                    const glm::vec2 apart = a - m_Walkers[j].ground;
                    const float distanceSquared = glm::dot(apart, apart);
                    const float keep = radius + m_Walkers[j].radius;
                    if (SurelyApart(distanceSquared, keep))
                        return false;
                    const float distance = std::sqrt(distanceSquared);
                    if (distance >= keep)
                        return false;
                    // Exactly on top of each other: apart along x, the first to the left.
                    const glm::vec2 direction = distance > 1e-6f ? apart / distance : glm::vec2(-1.0f, 0.0f);
                    const glm::vec2 half = direction * ((keep - distance) * 0.5f + 1e-4f);
                    Shift(i, half);
                    Shift(j, -half);
                    a = m_Walkers[i].ground;
                    pushed = true;
                    return true;
                });
        }
        if (!pushed)
            break;
    }
}

void NavigationWorld::Shift(std::size_t index, glm::vec2 offset) {
    const Walker& walker = m_Walkers[index];
    NavigationAgent& agent = *walker.agent;
    Transform& transform = agent.GetTransform();
    if (agent.m_Mover && agent.m_Mover->IsActiveAndEnabled()) {
        agent.m_Mover->Move({offset.x, 0.0f, offset.y});
    } else {
        const glm::vec3 position{walker.ground.x, walker.height, walker.ground.y};
        const glm::vec2 target{position.x + offset.x, position.z + offset.y};
        // Without an active mover, a push that would leave walkable ground is dropped whole; the
        // other walker of the pair still gets its own half.
        if (m_Grid.IsWalkable(target))
            transform.SetPosition({target.x, position.y, target.y});
    }
    // Read back from the transform, since the move may have been cut short or refused.
    Place(index, transform.Position());
}

void NavigationWorld::Place(std::size_t index, glm::vec3 position) {
    Walker& walker = m_Walkers[index];
    const glm::vec2 ground{position.x, position.z};
    walker.moved += std::abs(static_cast<double>(ground.x) - walker.ground.x) +
                    std::abs(static_cast<double>(ground.y) - walker.ground.y);
    if (!(walker.moved <= m_MostMoved))
        m_MostMoved = walker.moved;
    walker.ground = ground;
    walker.height = position.y;
    if (m_Bucketed)
        m_Buckets.Place(index, ground);
}

// --- one agent

template <bool Bucketed> void NavigationWorld::StepAgent(std::size_t index, float dt) {
    const Walker& walker = m_Walkers[index];
    NavigationAgent& agent = *walker.agent;
    Transform& transform = agent.GetTransform();
    const glm::vec2 here = walker.ground;
    const float height = walker.height;

    // The area changed under the path (a wall opened): the same destination, found again.
    if (agent.m_HasPath && agent.m_PathVersion != m_Grid.Version())
        PlanPath(agent);

    glm::vec2 desired{0.0f};
    bool travelling = false;
    if (agent.m_HasPath && !agent.m_Stopped) {
        const glm::vec3* corners = agent.m_Corners.data();
        const std::size_t size = agent.m_Corners.size();
        // Pass corners already reached; the end is never passed, only approached. The way to the corner
        // walked toward gives the remaining distance (RemainingDistanceFrom's sum) and the heading.
        const float reach = std::max(m_Grid.CellSize(), agent.m_Speed * dt);
        std::size_t next = agent.m_NextCorner;
        glm::vec2 toCorner = glm::vec2(corners[next].x, corners[next].z) - here;
        float length = glm::length(toCorner);
        while (next < size - 1 && !(length > reach)) {
            ++next;
            toCorner = glm::vec2(corners[next].x, corners[next].z) - here;
            length = glm::length(toCorner);
        }
        agent.m_NextCorner = next;
        float remaining = length;
        for (std::size_t i = next + 1; i < size; ++i)
            remaining += agent.m_Legs[i];
        if (remaining > agent.m_StoppingDistance) {
            if (length > 1e-6f) {
                // Brake so as to come to rest at the stopping distance.
                const float braking =
                    std::sqrt(2.0f * agent.m_Acceleration * (remaining - agent.m_StoppingDistance));
                desired = toCorner / length * std::min(agent.m_Speed, braking);
                travelling = true;
            }
        }
    }

    // Keep apart: a push away from every agent nearer than the two radii and a margin.
    if (travelling) {
        glm::vec2 push{0.0f};
        if (Bucketed || !SurelyAlone(index, walker.radius + m_Widest + SeparationMargin, 0.0))
            MeetNear<Bucketed>(
                -1, [&] { return here; },
                [&](std::size_t j) {
                    if (j == index)
                        return false;
                    const Walker& other = m_Walkers[j];
                    const glm::vec2 away = here - other.ground;
                    const float distanceSquared = glm::dot(away, away);
                    const float keep = agent.m_Radius + other.radius + SeparationMargin;
                    if (SurelyApart(distanceSquared, keep))
                        return false;
                    const float distance = std::sqrt(distanceSquared);
                    if (distance >= keep || distance < 1e-6f)
                        return false;
                    push += away / distance * ((keep - distance) / keep);
                    return false;
                });
        desired += push * agent.m_Speed;
        const float speed = glm::length(desired);
        if (speed > agent.m_Speed)
            desired *= agent.m_Speed / speed;
    }

    glm::vec2 velocity{agent.m_Velocity.x, agent.m_Velocity.z};
    const glm::vec2 change = desired - velocity;
    const float changeLength = glm::length(change);
    const float maxChange = agent.m_Acceleration * dt;
    if (changeLength <= maxChange)
        velocity = desired;
    else
        velocity += change * (maxChange / changeLength);
    if (!travelling && glm::length(velocity) <= maxChange)
        velocity = glm::vec2(0.0f);

    glm::vec2 step = velocity * dt;
    // No overlap with the others where they stand now: out of any the move would run into, a few rounds
    // so that pushing out of one does not leave it inside another.
    const double stepReach = std::abs(static_cast<double>(step.x)) + std::abs(static_cast<double>(step.y));
    const bool alone = !Bucketed && SurelyAlone(index, walker.radius + m_Widest, stepReach);
    for (int round = 0; round < 3 && !alone; ++round) {
        bool pushed = false;
        MeetNear<Bucketed>(
            -1, [&] { return here + step; },
            [&](std::size_t j) {
                if (j == index)
                    return false;
                const Walker& other = m_Walkers[j];
                const glm::vec2 away = here + step - other.ground;
                const float distanceSquared = glm::dot(away, away);
                const float keep = agent.m_Radius + other.radius;
                if (SurelyApart(distanceSquared, keep))
                    return false;
                const float distance = std::sqrt(distanceSquared);
                if (distance >= keep || distance < 1e-6f)
                    return false;
                step += away / distance * (keep - distance);
                pushed = true;
                return true;
            });
        if (!pushed)
            break;
    }
    agent.m_Velocity = {velocity.x, 0.0f, velocity.y};

    if (step != glm::vec2(0.0f)) {
        if (agent.m_Mover && agent.m_Mover->IsActiveAndEnabled()) {
            agent.m_Mover->Move({step.x, 0.0f, step.y});
        } else {
            // Without a body the area itself is the wall: keep to walkable ground, sliding along it.
            glm::vec2 target = here + step;
            if (!m_Grid.IsWalkable(target)) {
                if (m_Grid.IsWalkable({here.x + step.x, here.y}))
                    target = {here.x + step.x, here.y};
                else if (m_Grid.IsWalkable({here.x, here.y + step.y}))
                    target = {here.x, here.y + step.y};
                else if (m_Grid.IsWalkable(here))
                    target = here;
            }
            transform.SetPosition({target.x, height, target.y});
        }
        Place(index, transform.Position());
    }

    // Turn toward the walking direction at the angular speed.
    if (glm::dot(velocity, velocity) > 1e-8f) {
        // Walking straight turns from the same rotation, along the same velocity or to the same yaw as
        // the frame before: those results are taken again rather than worked out again.
        NavigationAgent::Turn& turn = agent.m_Turn;
        const glm::quat rotation = transform.Rotation();
        if (!turn.known || !SameBits(rotation, turn.rotation)) {
            turn.rotation = rotation;
            turn.rotationYaw = YawOf(rotation);
        }
        if (!turn.known || !SameBits(velocity, turn.velocity)) {
            turn.velocity = velocity;
            turn.velocityYaw = std::atan2(velocity.x, velocity.y);
        }
        const float current = turn.rotationYaw;
        const float wanted = turn.velocityYaw;
        float delta = wanted - current;
        while (delta > Pi)
            delta -= 2.0f * Pi;
        while (delta < -Pi)
            delta += 2.0f * Pi;
        const float maxTurn = glm::radians(agent.m_AngularSpeed) * dt;
        const float yaw = current + std::clamp(delta, -maxTurn, maxTurn);
        // The rotation set last, for the same yaw under a parent turned as it was then, is the very one
        // setting it again would work out (it depends on nothing else): it stands as it is.
        const Transform* parent = transform.Parent();
        const glm::quat parentRotation = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const bool unchanged =
            turn.known && SameBits(yaw, turn.yaw) && (parent != nullptr) == turn.parented &&
            SameBits(parentRotation, turn.parentRotation) && SameBits(transform.LocalRotation(), turn.local);
        if (!unchanged) {
            if (!turn.known || !SameBits(yaw, turn.yaw)) {
                turn.yaw = yaw;
                turn.turned = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
            }
            transform.SetRotation(turn.turned);
            turn.parented = parent != nullptr;
            turn.parentRotation = parentRotation;
            turn.local = transform.LocalRotation();
        }
        turn.known = true;
    }
}

} // namespace Platform

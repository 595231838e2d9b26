/*
 * Keeps a walker's movement limits and its current path, and turns to the navigation world for
 * planning. SetDestination reuses a path that still holds and otherwise goes through HeadFor,
 * which checks the target before PlanPath. The remaining distance is summed from the corners and
 * the leg lengths stored by MeasureLegs. Awake connects the agent to the world, and HeadFor
 * returns false before that.
 */
#include "platform/navigation/NavigationAgent.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

// The negated test also catches NaN, while zero is allowed. A setter assigns only after this
// returns, so a refused value leaves the old one in place.
float Checked(const NavigationAgent& agent, float value, const char* what) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw Error("The navigation agent on '" + agent.Name() + "' cannot have a " + what + " of " +
                    std::to_string(value));
    return value;
}

} // namespace

NavigationAgent::~NavigationAgent() {
    Unregister();
}

void NavigationAgent::SetSpeed(float speed) {
    m_Speed = Checked(*this, speed, "speed");
}

void NavigationAgent::SetRadius(float radius) {
    m_Radius = Checked(*this, radius, "radius");
}

void NavigationAgent::SetAngularSpeed(float degreesPerSecond) {
    m_AngularSpeed = Checked(*this, degreesPerSecond, "angular speed");
}

void NavigationAgent::SetAcceleration(float acceleration) {
    m_Acceleration = Checked(*this, acceleration, "acceleration");
}

void NavigationAgent::SetStoppingDistance(float distance) {
    m_StoppingDistance = Checked(*this, distance, "stopping distance");
}

void NavigationAgent::SetStopped(bool stopped) {
    m_Stopped = stopped;
}

// The comparison is exact, so the slightest change of target plans again, as does a new version of
// the grid.
bool NavigationAgent::SetDestination(glm::vec3 destination) {
    // The AI sets its destination every frame: the same one (finite, as the one it equals was) keeps the
    // path while the area stays as it was.
    if (m_HasPath && destination == m_RequestedDestination && m_World && IsActiveAndEnabled() &&
        m_World->IsBuilt() && m_PathVersion == m_World->Grid().Version())
        return true;
    return HeadFor(destination);
}

bool NavigationAgent::HeadFor(glm::vec3 destination) {
    // Tested first, so a target that is not finite throws even when the agent is disabled or the
    // area is not built.
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z))
        throw Error("The navigation agent on '" + Name() + "' cannot head for (" +
                    std::to_string(destination.x) + ", " + std::to_string(destination.y) + ", " +
                    std::to_string(destination.z) + ")");
    if (!m_World || !IsActiveAndEnabled() || !m_World->IsBuilt())
        return false;
    // PlanPath is given only the agent and no target, so the request is stored before the call.
    m_RequestedDestination = destination;
    return m_World->PlanPath(*this);
}

void NavigationAgent::ResetPath() {
    m_HasPath = false;
    // Clearing keeps the vectors' capacity for the next path.
    m_Corners.clear();
    m_Legs.clear();
    m_NextCorner = 0;
}

// Leg i runs from corner i - 1 to corner i on the ground plane, without height. The zero in front
// keeps both lists in step: corners at x, z of (0, 0), (3, 4) and (3, 10) give 0, 5, 6.
void NavigationAgent::MeasureLegs() {
    m_Legs.clear();
    m_Legs.push_back(0.0f);
    for (std::size_t i = 1; i < m_Corners.size(); ++i)
        m_Legs.push_back(
            glm::length(glm::vec2(m_Corners[i].x - m_Corners[i - 1].x, m_Corners[i].z - m_Corners[i - 1].z)));
}

float NavigationAgent::RemainingDistance() const {
    return RemainingDistanceFrom(GetTransform().Position());
}

float NavigationAgent::RemainingDistanceFrom(glm::vec3 position) const {
    if (!m_HasPath || m_Corners.empty())
        return 0.0f;
    const glm::vec3 next = m_Corners[m_NextCorner];
    // The way to the next corner is measured afresh, and only the legs beyond it are added. With
    // those corners, a walker at (0, 0) heading for corner 1 has 5 + 6 = 11 left.
    float distance = glm::length(glm::vec2(next.x - position.x, next.z - position.z));
    for (std::size_t i = m_NextCorner + 1; i < m_Corners.size(); ++i)
        distance += m_Legs[i];
    return distance;
}

void NavigationAgent::Awake() {
    m_World = &GetGameObject().GetEngine().Navigation();
    m_World->Register(*this);
    m_Corners.reserve(32);
    m_Legs.reserve(32);
}

void NavigationAgent::OnEnable() {
    // A body added after the agent is found when the agent is next switched on.
    m_Mover = Ref<CharacterMover>(GetGameObject().GetComponent<CharacterMover>());
}

void NavigationAgent::OnDisable() {
    ResetPath();
    m_Velocity = glm::vec3(0.0f);
}

void NavigationAgent::OnDestroy() {
    Unregister();
}

void NavigationAgent::Unregister() {
    if (m_World)
        m_World->Unregister(*this);
    // Clearing the pointer makes a second call do nothing, as when the destructor follows
    // OnDestroy.
    m_World = nullptr;
}

} // namespace Platform

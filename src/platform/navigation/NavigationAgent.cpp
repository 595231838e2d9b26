#include "platform/navigation/NavigationAgent.h"

#include "platform/navigation/NavigationWorld.h"

namespace Platform {

NavigationAgent::~NavigationAgent() = default;
void NavigationAgent::SetSpeed(float speed) {
    m_Speed = speed;
}
void NavigationAgent::SetRadius(float radius) {
    m_Radius = radius;
}
void NavigationAgent::SetAngularSpeed(float degreesPerSecond) {
    m_AngularSpeed = degreesPerSecond;
}
void NavigationAgent::SetAcceleration(float acceleration) {
    m_Acceleration = acceleration;
}
void NavigationAgent::SetStoppingDistance(float distance) {
    m_StoppingDistance = distance;
}
void NavigationAgent::SetStopped(bool stopped) {
    m_Stopped = stopped;
}
bool NavigationAgent::SetDestination(glm::vec3 destination) {
    m_Destination = destination;
    return false;
}
void NavigationAgent::ResetPath() {
    m_HasPath = false;
}
float NavigationAgent::RemainingDistance() const {
    return 0.0f;
}
void NavigationAgent::Awake() {}
void NavigationAgent::OnEnable() {}
void NavigationAgent::OnDisable() {}
void NavigationAgent::OnDestroy() {}

} // namespace Platform

#include "platform/navigation/NavigationWorld.h"

#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"

namespace Platform {

NavigationWorld::NavigationWorld(PhysicsWorld& physics) : m_Physics(physics) {}
NavigationWorld::~NavigationWorld() = default;
void NavigationWorld::Build(const Area& area) {
    m_Area = area;
}
void NavigationWorld::Clear() {}
bool NavigationWorld::FindPath(glm::vec3, glm::vec3, std::vector<glm::vec3>& corners) {
    corners.clear();
    return false;
}
bool NavigationWorld::SamplePosition(glm::vec3, glm::vec3&) const {
    return false;
}
void NavigationWorld::Step(float) {}

} // namespace Platform

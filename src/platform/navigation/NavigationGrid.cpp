#include "platform/navigation/NavigationGrid.h"

namespace Platform {

void NavigationGrid::Build(std::span<const FloorRect>, float, float) {}
int NavigationGrid::AddObstacle(const ColliderShape&) {
    return 0;
}
void NavigationGrid::SetObstacleActive(int, bool) {}
bool NavigationGrid::ObstacleActive(int) const {
    return false;
}
bool NavigationGrid::IsWalkable(glm::vec2) const {
    return false;
}
bool NavigationGrid::LineWalkable(glm::vec2, glm::vec2) const {
    return false;
}
bool NavigationGrid::NearestWalkable(glm::vec2, glm::vec2&) const {
    return false;
}
bool NavigationGrid::FindPath(glm::vec2, glm::vec2, std::vector<glm::vec2>&) {
    return false;
}

} // namespace Platform

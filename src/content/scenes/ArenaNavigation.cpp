/*
 * Copies the floor rectangles and agent radius into the engine's navigation when the component
 * starts, so later changes to them have no effect on the built area.
 */
#include "content/scenes/ArenaNavigation.h"

#include "platform/navigation/NavigationWorld.h"
#include "platform/world/Engine.h"

namespace MyGame {

void ArenaNavigation::Start() {
    Platform::NavigationWorld::Area area;
    for (const Floor& floor : floors)
        area.floors.push_back({floor.min, floor.max});
    area.agentRadius = agentRadius;
    Platform::Engine::Current().Navigation().Build(area);
}

void ArenaNavigation::OnDestroy() {
    Platform::Engine::Current().Navigation().Clear();
}

} // namespace MyGame

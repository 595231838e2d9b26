#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/world/Component.h"

namespace MyGame {

// Lays the race arena's walkable area out once the arena's walls stand (before the first frame), and
// takes it away again with the arena. Floors are rectangles of the ground plane, (x, z) corners.
class ArenaNavigation : public Platform::Component {
public:
    struct Floor {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    std::vector<Floor> floors;
    float agentRadius = 0.5f;

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace MyGame

#pragma once

namespace Platform {

// A service from a wing above the world (the collision world, the walkable area) that the engine owns
// and steps once per frame at that service's point of the frame.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void FrameStep(float deltaSeconds) = 0;
};

} // namespace Platform

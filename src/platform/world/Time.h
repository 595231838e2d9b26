#pragma once

#include "platform/world/Engine.h"

namespace Platform {

// The game clock of the current engine: game time in seconds since start, the frame's duration.
struct Time {
    static float time() { return Engine::Current().Time(); }
    static float deltaTime() { return Engine::Current().DeltaTime(); }
    static long long frameCount() { return Engine::Current().FrameCount(); }
};

} // namespace Platform

#pragma once

#include "platform/world/Engine.h"

namespace Platform {

// The game clock of the current engine: game time in seconds since start and the frame count. A frame's
// duration is not here: the engine passes it to every Update and LateUpdate.
struct Time {
    static float time() { return Engine::Current().Time(); }
    static long long frameCount() { return Engine::Current().FrameCount(); }
};

} // namespace Platform

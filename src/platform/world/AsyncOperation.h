#pragma once

namespace Platform {

// Progress of a scene load or unload running in the background.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
};

} // namespace Platform

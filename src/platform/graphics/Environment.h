#pragma once

#include <glm/vec3.hpp>

#include "platform/graphics/SunLight.h"
#include "platform/world/Component.h"

namespace Platform {

// The light and air of a scene: the sky gradient behind the world, one sun, the ambient fill and the
// fog that hides the world's far edge. The scene renderer takes the first active one it finds; without
// one it keeps these defaults, a bright day.
class Environment : public Component {
public:
    Environment() { MarkKind(ComponentKind::Environment); }
    glm::vec3 skyTop{0.50f, 0.72f, 0.96f};
    glm::vec3 skyHorizon{0.90f, 0.95f, 0.99f};
    SunLight sun{{0.35f, -0.80f, 0.48f}, {1.0f, 0.93f, 0.80f}};
    glm::vec3 ambient{0.46f, 0.52f, 0.62f};
    // Fog fades into the horizon colour between these distances from the camera.
    float fogStart = 45.0f;
    float fogEnd = 140.0f;
};

template <> inline constexpr ComponentKind ComponentKindOf<Environment> = ComponentKind::Environment;

} // namespace Platform

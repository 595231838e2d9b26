#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/world/Component.h"

namespace Platform {

class RenderTexture;

// A real camera: renders the layers in its culling mask from its object's placement, to the screen or
// into a render texture. The world is left-handed (+Z forward), so projections are built that way.
class Camera : public Component {
public:
    Camera() { MarkKind(ComponentKind::Camera); }
    // The vertical field of view, in degrees.
    float fieldOfView = 45.0f;
    // When above zero, a screen narrower than this horizontal field of view (a phone held upright)
    // widens the vertical one until the horizontal reaches it; wider screens keep fieldOfView.
    float minHorizontalFieldOfView = 0.0f;
    float nearClip = 0.1f;
    float farClip = 400.0f;
    glm::vec4 backgroundColor{0.55f, 0.78f, 0.97f, 1.0f};
    int cullingMask = ~0;
    // Higher depth draws later (on top).
    int depth = 0;
    RenderTexture* targetTexture = nullptr;

    glm::mat4 ViewMatrix() const;
    // The vertical field of view used for a screen of that aspect (width / height), in degrees.
    float VerticalFieldOfView(float aspect) const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixel (origin top-left) of a world point for a screen of the given size; z is the depth in
    // front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, float screenWidth, float screenHeight) const;
};

template <> inline constexpr ComponentKind ComponentKindOf<Camera> = ComponentKind::Camera;

} // namespace Platform

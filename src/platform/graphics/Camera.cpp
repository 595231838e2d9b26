/*
 * Builds a camera's left-handed view and projection matrices from its transform and fields, and
 * chains the two to turn world points into screen pixels.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/world/Transform.h"

namespace Platform {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

float Camera::VerticalFieldOfView(float aspect) const {
    if (!(minHorizontalFieldOfView > 0.0f) || !(aspect > 0.0f))
        return fieldOfView;
    const float halfWidest = 0.5f * glm::radians(std::min(minHorizontalFieldOfView, 179.0f));
    // Half angles obey tan(vertical) = tan(horizontal) / aspect: a 60 degree minimum at aspect 0.5
    // gives atan(0.577 / 0.5), doubled to about 98 degrees.
    const float needed = 2.0f * std::atan(std::tan(halfWidest) / aspect);
    return std::max(fieldOfView, glm::degrees(needed));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float shape = aspect > 0.0f ? aspect : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(shape)), shape, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, float screenWidth, float screenHeight) const {
    const glm::vec4 clip =
        ProjectionMatrix(screenWidth / screenHeight) * ViewMatrix() * glm::vec4(world, 1.0f);
    // A point level with the eye has w 0 and cannot be divided, so it yields zeros.
    if (clip.w == 0.0f)
        return glm::vec3(0.0f, 0.0f, 0.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3((ndc.x * 0.5f + 0.5f) * screenWidth, (0.5f - ndc.y * 0.5f) * screenHeight, clip.w);
}

} // namespace Platform

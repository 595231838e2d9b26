#include "platform/graphics/CameraRig.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

void CameraRig::Snap() {
    m_Placed = false;
    Place(0.0f);
}

void CameraRig::LateUpdate(float deltaSeconds) {
    // Only the picture reads where a rig's camera stands; a cut (Snap) still places it.
    if (GetGameObject().GetEngine().Presenting())
        Place(deltaSeconds);
}

void CameraRig::Place(float dt) {
    Transform& self = GetTransform();
    if (const Transform* follow = m_Follow.Get()) {
        // The heading of the target: its forward flattened onto the ground.
        glm::vec3 forward = follow->Forward();
        forward.y = 0.0f;
        const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        const float yaw =
            binding == Binding::TargetHeading && length > 1e-5f ? std::atan2(forward.x, forward.z) : 0.0f;
        const glm::quat heading = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
        const glm::vec3 wanted = follow->Position() + heading * m_FollowOffset;
        if (!m_Placed || damping <= 0.0f || dt <= 0.0f)
            m_BasePosition = wanted;
        else
            m_BasePosition += (wanted - m_BasePosition) * (1.0f - std::exp(-dt * 3.0f / damping));
        m_Placed = true;
    }
    if (!m_Follow)
        m_BasePosition = self.Position() - self.Rotation() * m_CameraOffset;
    glm::quat rotation = self.Rotation();
    if (const Transform* lookAt = m_LookAt.Get()) {
        const glm::vec3 direction = lookAt->Position() - m_BasePosition;
        if (glm::dot(direction, direction) > 1e-10f)
            rotation = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
    }
    // The camera offset shifts the view after aiming, along the camera's own axes.
    const glm::vec3 position = m_BasePosition + rotation * m_CameraOffset;
    self.SetPositionAndRotation(position, rotation);
    if (Camera* camera = m_Output.Get()) {
        camera->fieldOfView = m_FieldOfView;
        camera->GetTransform().SetPositionAndRotation(position, rotation);
    }
}

} // namespace Platform

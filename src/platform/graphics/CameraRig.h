#pragma once

#include <glm/vec3.hpp>

#include "platform/graphics/Camera.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Platform {

// A virtual camera that films a target: it sits at the follow offset from the follow target (measured in
// the target's heading, so the view turns with a runner on a curved road, or in world axes, so the view
// holds still while a figure turns where a stick sends it), aims at the look-at target,
// then shifts by the camera offset along its own axes. New values take effect in the rig's next update;
// damping eases the position toward where it should be. The rig drives a real camera.
class CameraRig : public Component {
public:
    // Only the picture reads where a rig's camera stands: while nobody draws the rig stays put, though
    // a cut (Snap) still places it.
    CameraRig() { LateUpdateOnlyWhenDrawn(); }
    void SetFollow(Transform* target) { m_Follow = Ref<Transform>(target); }
    void SetLookAt(Transform* target) { m_LookAt = Ref<Transform>(target); }
    Transform* Follow() const { return m_Follow.Get(); }
    Transform* LookAt() const { return m_LookAt.Get(); }
    void SetOutput(Camera* camera) { m_Output = Ref<Camera>(camera); }
    Camera* Output() const { return m_Output.Get(); }

    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float fov) { m_FieldOfView = fov; }
    glm::vec3 FollowOffset() const { return m_FollowOffset; }
    void SetFollowOffset(glm::vec3 offset) { m_FollowOffset = offset; }
    glm::vec3 CameraOffset() const { return m_CameraOffset; }
    void SetCameraOffset(glm::vec3 offset) { m_CameraOffset = offset; }
    // Seconds to close most of the gap to the wanted position; 0 snaps.
    float damping = 0.25f;
    // The frame the follow offset is measured in.
    enum class Binding { TargetHeading, World };
    Binding binding = Binding::TargetHeading;

    // Places the rig at once, without damping (a cut).
    void Snap();

protected:
    void LateUpdate(float deltaSeconds) override;

private:
    void Place(float dt);

    Ref<Transform> m_Follow;
    Ref<Transform> m_LookAt;
    Ref<Camera> m_Output;
    float m_FieldOfView = 45.0f;
    glm::vec3 m_FollowOffset{0.0f, 3.0f, -10.0f};
    glm::vec3 m_CameraOffset{0.0f};
    glm::vec3 m_BasePosition{0.0f};
    bool m_Placed = false;
};

} // namespace Platform

#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraRig.h"
#include "platform/world/Transform.h"
#include "services/Singleton.h"

namespace MyGame {

// Films the player's racer in the race: aims the rig at it and brings the camera closer when the rush
// begins. The race places its screen labels through MainCamera.
class CompetitionCameraManager : public Singleton<CompetitionCameraManager> {
public:
    static constexpr std::string_view ClassName = "CompetitionCameraManager";
    // High behind the field while the racers gather, then close behind the player for the rush.
    static constexpr glm::vec3 RaceStartFollowOffset{0.0f, 12.0f, -9.0f};
    static constexpr glm::vec3 RushFollowOffset{0.0f, 4.5f, -8.0f};
    // Lower and further back, looking far ahead: from anywhere in the arena the start wall is in view as
    // it drops, and the track beyond it on the walk there.
    static constexpr glm::vec3 WallDropFollowOffset{0.0f, 14.0f, -18.0f};
    static constexpr float RushDuration = 1.0f;

    Platform::Camera* MainCamera = nullptr;
    void SetVirtualCamera(Platform::CameraRig* rig) {
        m_VirtualCamera = Platform::Ref<Platform::CameraRig>(rig);
    }
    Platform::CameraRig* VirtualCamera() const { return m_VirtualCamera.Get(); }

    // Follows and looks at the player's racer.
    void SetUpPlayer(Platform::Transform& racer);
    // Eased InOutQuad over duration from where the offset is; at once for a duration of 0. Not
    // remembered: a later call runs alongside and ends last.
    void UpdateFollowOffset(glm::vec3 offset, float duration = 0.0f);

private:
    Platform::CameraRig& Rig() const;

    Platform::Ref<Platform::CameraRig> m_VirtualCamera;
};

} // namespace MyGame

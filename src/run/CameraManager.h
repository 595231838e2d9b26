#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraRig.h"
#include "platform/tween/Tween.h"
#include "services/Singleton.h"

namespace MyGame {

class Player;

// Films the runner in the main mode: aims the rig at it, narrows the view during the tap boost and lifts
// the camera while the bag is open.
class CameraManager : public Singleton<CameraManager> {
public:
    static constexpr std::string_view ClassName = "CameraManager";
    static constexpr glm::vec3 RunFollowOffset{-1.9f, 3.42f, -12.95f};
    static constexpr glm::vec3 RunCameraOffset{0.0f, 0.69f, 0.0f};
    static constexpr glm::vec3 BagFollowOffset{-1.9f, 8.0f, -12.95f};
    static constexpr glm::vec3 BagCameraOffset{0.0f, -1.65f, 0.0f};

    Platform::Camera* MainCamera = nullptr;
    void SetVirtualCamera(Platform::CameraRig* rig) {
        m_VirtualCamera = Platform::Ref<Platform::CameraRig>(rig);
    }
    Platform::CameraRig* VirtualCamera() const { return m_VirtualCamera.Get(); }

    void SetUpPlayer(Player& player);
    void FocusOnPlayer(bool focus);
    void CameraMoveUp(float duration = 0.0f);
    void ResetPos(float duration = 0.0f);
    void UpdateOffsets(glm::vec3 followOffset, glm::vec3 cameraOffset, float duration = 0.0f);
    void UpdateFOV(float fov, float duration = 0.0f);
    void UpdateCameraOffset(glm::vec3 offset, float duration = 0.0f);
    void UpdateFollowOffset(glm::vec3 offset, float duration = 0.0f);

private:
    Platform::CameraRig& Rig() const;

    Platform::Ref<Platform::CameraRig> m_VirtualCamera;
    Platform::Tween m_Tweener;
};

} // namespace MyGame

#include "run/CameraManager.h"

#include "platform/TweenEngine.h"
#include "run/Player.h"

namespace MyGame {

using Platform::Ease;
using Platform::TweenEngine;

void CameraManager::SetUpPlayer(Player& player) {
    Platform::CameraRig& rig = Rig();
    rig.SetFollow(&player.GetTransform());
    rig.SetLookAt(&player.GetTransform());
}

void CameraManager::FocusOnPlayer(bool focus) {
    if (focus)
        UpdateFOV(38.0f, 0.4f);
    else
        UpdateFOV(45.0f, 1.0f);
}

void CameraManager::CameraMoveUp(float duration) { UpdateOffsets(BagFollowOffset, BagCameraOffset, duration); }

void CameraManager::ResetPos(float duration) { UpdateOffsets(RunFollowOffset, RunCameraOffset, duration); }

void CameraManager::UpdateOffsets(glm::vec3 followOffset, glm::vec3 cameraOffset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFollowOffset(followOffset);
        rig.SetCameraOffset(cameraOffset);
        return;
    }
    // Both offsets move together on one curve; the tween is not remembered.
    const glm::vec3 followStart = rig.FollowOffset();
    const glm::vec3 cameraStart = rig.CameraOffset();
    Platform::Ref<Platform::CameraRig> target(&rig);
    TweenEngine::Instance()
        .Between<float>(0.0f, 1.0f, duration,
                        [target, followStart, followOffset, cameraStart, cameraOffset](float t) {
                            if (Platform::CameraRig* r = target.Get()) {
                                r->SetFollowOffset(followStart + (followOffset - followStart) * t);
                                r->SetCameraOffset(cameraStart + (cameraOffset - cameraStart) * t);
                            }
                        })
        .Targeting(&rig);
}

void CameraManager::UpdateFOV(float fov, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFieldOfView(fov);
        return;
    }
    m_Tweener.Stop();
    Platform::CameraRig* r = &rig;
    m_Tweener = TweenEngine::Instance()
                    .To<float>([r] { return r->FieldOfView(); }, [r](float v) { r->SetFieldOfView(v); }, fov, duration)
                    .Eased(Ease::Type::InOutQuad)
                    .Targeting(&rig);
}

void CameraManager::UpdateCameraOffset(glm::vec3 offset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetCameraOffset(offset);
        return;
    }
    Platform::CameraRig* r = &rig;
    TweenEngine::Instance()
        .To<glm::vec3>([r] { return r->CameraOffset(); }, [r](glm::vec3 v) { r->SetCameraOffset(v); }, offset, duration)
        .Eased(Ease::Type::InOutQuad)
        .Targeting(&rig);
}

void CameraManager::UpdateFollowOffset(glm::vec3 offset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFollowOffset(offset);
        return;
    }
    Platform::CameraRig* r = &rig;
    TweenEngine::Instance()
        .To<glm::vec3>([r] { return r->FollowOffset(); }, [r](glm::vec3 v) { r->SetFollowOffset(v); }, offset, duration)
        .Eased(Ease::Type::InOutQuad)
        .Targeting(&rig);
}

Platform::CameraRig& CameraManager::Rig() const {
    Platform::CameraRig* rig = m_VirtualCamera.Get();
    if (!rig)
        throw Platform::Error("CameraManager has no camera rig: the main scene must set one");
    return *rig;
}

} // namespace MyGame

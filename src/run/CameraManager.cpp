/*
 * Steers one camera rig: binds it to the runner, then glides its follow offset, camera offset and
 * field of view to presets or to values the caller gives. The methods reach the rig through Rig(),
 * which throws while none is set, so SetVirtualCamera must come first. A duration of zero or less
 * writes the value at once; a positive one starts a tween that goes on writing to the rig after
 * the call returns. Only the field-of-view tween is kept, in m_Tweener, so a new zoom can stop the
 * last.
 */
#include "run/CameraManager.h"

#include <array>

#include "platform/world/Engine.h"
#include "run/Player.h"

namespace MyGame {

using Platform::Ease;
using Platform::TweenEngine;

void CameraManager::SetUpPlayer(Player& player) {
    Platform::CameraRig& rig = Rig();
    rig.SetFollow(&player.GetTransform());
    rig.SetLookAt(&player.GetTransform());
}

// A smaller angle brings the runner closer. The view narrows to 38 degrees in 0.4 seconds and
// widens back to 45 in a full second.
void CameraManager::FocusOnPlayer(bool focus) {
    if (focus)
        UpdateFOV(38.0f, 0.4f);
    else
        UpdateFOV(45.0f, 1.0f);
}

void CameraManager::CameraMoveUp(float duration) {
    UpdateOffsets(BagFollowOffset, BagCameraOffset, duration);
}

void CameraManager::ResetPos(float duration) {
    UpdateOffsets(RunFollowOffset, RunCameraOffset, duration);
}

void CameraManager::UpdateOffsets(glm::vec3 followOffset, glm::vec3 cameraOffset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFollowOffset(followOffset);
        rig.SetCameraOffset(cameraOffset);
        return;
    }
    // Both offsets move together on one curve; the tween is not remembered. The rig is the tween's
    // target, so the tween ends untouched should the rig go first.
    const glm::vec3 f0 = rig.FollowOffset();
    const glm::vec3 c0 = rig.CameraOffset();
    // Start and end values are captured by copy, because the lambda runs after this call's locals
    // are gone. Each t blends from the same start: a follow height going from 3.42 to 8.0 is 5.71
    // at t = 0.5.
    const std::array<float, 12> ends{f0.x, f0.y, f0.z, followOffset.x, followOffset.y, followOffset.z,
                                     c0.x, c0.y, c0.z, cameraOffset.x, cameraOffset.y, cameraOffset.z};
    Platform::CameraRig* r = &rig;
    Platform::Engine::Current()
        .Tweens()
        .Between<float>(0.0f, 1.0f, duration,
                        [r, ends](float t) {
                            const glm::vec3 followStart(ends[0], ends[1], ends[2]);
                            const glm::vec3 followEnd(ends[3], ends[4], ends[5]);
                            const glm::vec3 cameraStart(ends[6], ends[7], ends[8]);
                            const glm::vec3 cameraEnd(ends[9], ends[10], ends[11]);
                            r->SetFollowOffset(followStart + (followEnd - followStart) * t);
                            r->SetCameraOffset(cameraStart + (cameraEnd - cameraStart) * t);
                        })
        .Targeting(&rig);
}

void CameraManager::UpdateFOV(float fov, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFieldOfView(fov);
        return;
    }
    // Without this stop, a quick tap and release would leave two tweens writing the field of view.
    // The new one reads its start from the rig, so a zoom halted at 40 goes on from 40.
    m_Tweener.Stop();
    Platform::CameraRig* r = &rig;
    m_Tweener = Platform::Engine::Current()
                    .Tweens()
                    .To<float>([r] { return r->FieldOfView(); }, [r](float v) { r->SetFieldOfView(v); }, fov,
                               duration)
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
    Platform::Engine::Current()
        .Tweens()
        .To<glm::vec3>([r] { return r->CameraOffset(); }, [r](glm::vec3 v) { r->SetCameraOffset(v); }, offset,
                       duration)
        .Eased(Ease::Type::InOutQuad)
        .Targeting(&rig);
}

// Writes only the follow offset, so it can run beside UpdateCameraOffset; UpdateOffsets writes the
// same value.
void CameraManager::UpdateFollowOffset(glm::vec3 offset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFollowOffset(offset);
        return;
    }
    Platform::CameraRig* r = &rig;
    Platform::Engine::Current()
        .Tweens()
        .To<glm::vec3>([r] { return r->FollowOffset(); }, [r](glm::vec3 v) { r->SetFollowOffset(v); }, offset,
                       duration)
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

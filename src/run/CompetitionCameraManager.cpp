/*
 * Aims the race camera's rig at one racer and moves its follow offset, at once or by an eased
 * tween. Both calls need a rig set beforehand and throw without one.
 */
#include "run/CompetitionCameraManager.h"

#include "platform/world/Engine.h"

namespace MyGame {

void CompetitionCameraManager::SetUpPlayer(Platform::Transform& racer) {
    Platform::CameraRig& rig = Rig();
    rig.SetFollow(&racer);
    rig.SetLookAt(&racer);
}

void CompetitionCameraManager::UpdateFollowOffset(glm::vec3 offset, float duration) {
    Platform::CameraRig& rig = Rig();
    if (duration <= 0.0f) {
        rig.SetFollowOffset(offset);
        return;
    }
    // The lambdas run on later frames, so they hold the rig by pointer; naming it as the target
    // ties the tween to the rig's lifetime.
    Platform::CameraRig* r = &rig;
    Platform::Engine::Current()
        .Tweens()
        .To<glm::vec3>([r] { return r->FollowOffset(); }, [r](glm::vec3 v) { r->SetFollowOffset(v); }, offset,
                       duration)
        .Eased(Platform::Ease::Type::InOutQuad)
        .Targeting(&rig);
}

Platform::CameraRig& CompetitionCameraManager::Rig() const {
    Platform::CameraRig* rig = m_VirtualCamera.Get();
    if (!rig)
        throw Platform::Error(
            "CompetitionCameraManager has no camera rig: the competition scene must set one");
    return *rig;
}

} // namespace MyGame

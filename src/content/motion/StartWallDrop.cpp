/*
 * Compares the wall's active flag with the one remembered from the last frame, and a change from
 * on to off starts the drop. From then on a single age drives both the hold and the sinking.
 * Switching the wall on again cancels a drop under way.
 */
#include "content/motion/StartWallDrop.h"

#include <algorithm>

#include "platform/base/Ease.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "run/CompetitionCameraManager.h"

namespace MyGame {

void StartWallDrop::SetWall(Platform::GameObject* wall, Platform::GameObject* copy, float height) {
    m_Wall = Platform::Ref<Platform::GameObject>(wall);
    m_Copy = Platform::Ref<Platform::GameObject>(copy);
    m_Height = height;
    // Starting from the wall's present state keeps a wall that is already off from setting off a
    // drop.
    m_WallWasUp = wall && wall->ActiveSelf();
}

void StartWallDrop::LateUpdate(float deltaSeconds) {
    Platform::GameObject* wall = m_Wall.Get();
    Platform::GameObject* copy = m_Copy.Get();
    if (!wall || !copy)
        return;
    const bool up = wall->ActiveSelf();
    if (m_WallWasUp && !up) {
        copy->GetTransform().SetPositionAndRotation(wall->GetTransform().Position(),
                                                    wall->GetTransform().Rotation());
        copy->SetActive(true);
        m_Age = 0.0f;
        m_Dropping = true;
        if (CompetitionCameraManager::HasInstance())
            CompetitionCameraManager::Instance().UpdateFollowOffset(
                CompetitionCameraManager::WallDropFollowOffset, HoldSeconds);
    } else if (up && m_Dropping) {
        copy->SetActive(false);
        m_Dropping = false;
    }
    m_WallWasUp = up;
    if (!m_Dropping)
        return;
    m_Age += deltaSeconds;
    // Stays 0 through the hold; at age 0.65 it is (0.65 - 0.4) / 0.5 = 0.5.
    const float t = std::clamp((m_Age - HoldSeconds) / Seconds, 0.0f, 1.0f);
    // Measured afresh from the wall each frame, so the sinking never adds up on itself.
    glm::vec3 position = wall->GetTransform().Position();
    position.y -= m_Height * Platform::Ease::Evaluate(Platform::Ease::Type::InSine, t);
    copy->GetTransform().SetPosition(position);
    // A hair of slack, so frames that add up to the time in float end it on time.
    if (m_Age >= HoldSeconds + Seconds - 1e-4f) {
        copy->SetActive(false);
        m_Dropping = false;
    }
}

} // namespace MyGame

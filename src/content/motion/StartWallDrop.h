#pragma once

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace Platform {
class GameObject;
}

namespace MyGame {

// Makes the start wall drop away instead of vanishing, where the player sees it: it watches the wall, and
// in the frame after the race switches the wall off it shows its own copy of the barrier where the wall
// stood, has the race camera pull back over HoldSeconds so that the wall is in view from anywhere in the
// arena, then sinks the copy into the ground over Seconds and hides it. Switched back on, the wall
// stands again at once.
class StartWallDrop : public Platform::Component {
public:
    static constexpr float HoldSeconds = 0.4f;
    static constexpr float Seconds = 0.5f;

    // The wall to watch and the copy to drop (an inactive object drawing the same barrier).
    void SetWall(Platform::GameObject* wall, Platform::GameObject* copy, float height);
    bool IsDropping() const { return m_Dropping; }

protected:
    void LateUpdate(float deltaSeconds) override;

private:
    Platform::Ref<Platform::GameObject> m_Wall;
    Platform::Ref<Platform::GameObject> m_Copy;
    float m_Height = 1.0f;
    float m_Age = 0.0f;
    bool m_WallWasUp = true;
    bool m_Dropping = false;
};

} // namespace MyGame

#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/world/Transform.h"

namespace MyGame {

class Trail;

// The root of a character template: id, avatar, gender, the slot where a trail is fixed, and the
// animator it drives through the figure's named parameters.
class Character : public Platform::Component {
public:
    std::int32_t CharacterId() const { return m_CharacterId; }
    void SetCharacterId(std::int32_t id) { m_CharacterId = id; }
    const std::shared_ptr<Platform::Texture>& Avatar() const { return m_Avatar; }
    void SetAvatar(std::shared_ptr<Platform::Texture> avatar) { m_Avatar = std::move(avatar); }
    void SetTrailSlot(Platform::Transform* slot) { m_TrailSlot = Platform::Ref<Platform::Transform>(slot); }
    Platform::Transform* TrailSlot() const { return m_TrailSlot.Get(); }
    const std::vector<Platform::MeshRenderer*>& Renderers() const { return m_Renderers; }
    void SetRenderers(std::vector<Platform::MeshRenderer*> renderers) { m_Renderers = std::move(renderers); }
    Platform::Animator* GetAnimator() const { return m_Animator.Get(); }
    Trail* GetTrail() const { return m_Trail.Get(); }
    bool Male = true;

    // Sets "RunSpeed" to a tenth of the movement speed, at most 4. The character is the parameter's one
    // writer: it tells the animator only a value that differs from the one it told last.
    void SetMoveSpeed(float speed);
    void SetRunning(bool isRunning);
    void JumpUp();
    void JumpDown();
    void AfterJump();
    // Fires "Victory1" to "Victory3"; any other place does nothing.
    void Victory(int num);
    void SetUpTrail(Trail* trail);
    void RemoveTrail();
    void SetTrailVisible(bool visible);

protected:
    void Awake() override;

private:
    void Fire(std::string_view trigger);

    std::int32_t m_CharacterId = 0;
    std::shared_ptr<Platform::Texture> m_Avatar;
    Platform::Ref<Platform::Transform> m_TrailSlot;
    std::vector<Platform::MeshRenderer*> m_Renderers;
    Platform::Ref<Platform::Animator> m_Animator;
    float m_ToldRunSpeed = std::numeric_limits<float>::quiet_NaN();
    Platform::Ref<Trail> m_Trail;
};

} // namespace MyGame

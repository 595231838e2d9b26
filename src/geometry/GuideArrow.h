#pragma once

#include <glm/vec3.hpp>

#include "platform/world/Component.h"

namespace MyGame {

// An arrow carried by the player's racer that keeps pointing at a world position. Only the renderer
// reads where it points, so it turns only while frames are drawn.
class GuideArrow : public Platform::Component {
public:
    GuideArrow() { UpdateOnlyWhenDrawn(); }

    glm::vec3 TargetPos() const { return m_TargetPos; }
    void SetTargetPos(glm::vec3 target) { m_TargetPos = target; }

    void Show();
    void Hide();

protected:
    void Update(float deltaSeconds) override;

private:
    glm::vec3 m_TargetPos{0.0f};
};

} // namespace MyGame

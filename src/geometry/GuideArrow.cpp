/*
 * Turns its object toward the stored target on each update, keeping +Y as up, and shows or hides
 * it.
 */
#include "geometry/GuideArrow.h"

#include "platform/world/GameObject.h"

namespace MyGame {

void GuideArrow::Show() {
    GetGameObject().SetActive(true);
}

void GuideArrow::Hide() {
    GetGameObject().SetActive(false);
}

void GuideArrow::Update(float) {
    GetTransform().LookAt(m_TargetPos, glm::vec3(0.0f, 1.0f, 0.0f));
}

} // namespace MyGame

#include "competition/RacerWidgetAnchor.h"

#include "competition/CompetitionPlayer.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "run/CompetitionCameraManager.h"

namespace MyGame {

void RacerWidgetAnchor::SetCanvas(Platform::Canvas* canvas) {
    m_MainCanvas = Platform::Ref<Platform::Canvas>(canvas);
}

void RacerWidgetAnchor::Place(Platform::Component& widget, const CompetitionPlayer* racer) const {
    const Platform::Canvas* canvas = m_MainCanvas.Get();
    // The widgets ride over the racer on the picture only; a run nobody draws leaves them be.
    if (!racer || !canvas || !CompetitionCameraManager::HasInstance() ||
        !widget.GetGameObject().GetEngine().Presenting())
        return;
    const Platform::Camera* camera = CompetitionCameraManager::Instance().MainCamera;
    if (!camera)
        return;
    const glm::vec3 anchor = racer->GetTransform().Position() + glm::vec3(0.0f, WidgetHeight, 0.0f);
    const glm::ivec2 screen = canvas->ScreenSize();
    const glm::vec3 point =
        camera->WorldToScreenPoint(anchor, static_cast<float>(screen.x), static_cast<float>(screen.y));
    // A point behind the camera has no place on the canvas; the widget keeps its last one.
    if (!(point.z > 0.0f))
        return;
    const glm::vec2 local = canvas->ScreenToCanvas({point.x, point.y});
    widget.GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

} // namespace MyGame

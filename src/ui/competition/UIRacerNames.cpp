/*
 * Keeps name labels above a race's opponents. The setters hold the canvas, the labels and an area
 * to keep free; SetUpPlayers then pairs label i with racer i and writes the names, and LateUpdate
 * projects each racer to the screen, places its label and switches it on or off. Names are read
 * only in SetUpPlayers, so the labels must be set before it and a changed name needs another call.
 */
#include "ui/competition/UIRacerNames.h"

#include <string>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "run/CompetitionCameraManager.h"

namespace MyGame {

void UIRacerNames::SetCanvas(Platform::Canvas* canvas) {
    m_Canvas = Platform::Ref<Platform::Canvas>(canvas);
}

void UIRacerNames::SetLabel(std::size_t index, Platform::Text* label) {
    if (index >= Capacity)
        throw Platform::Error("UIRacerNames has room for " + std::to_string(Capacity) +
                              " labels, not label " + std::to_string(index));
    m_Labels[index] = Platform::Ref<Platform::Text>(label);
}

void UIRacerNames::SetKeepOut(Platform::RectTransform* area) {
    m_KeepOut = Platform::Ref<Platform::RectTransform>(area);
}

void UIRacerNames::SetUpPlayers(const std::vector<CompetitionPlayer*>& players) {
    std::size_t next = 0;
    // Nulls and the player's own racer take no slot: the list {A, player, null, B} puts A at label
    // 0 and B at label 1. Opponents past Capacity are dropped.
    for (CompetitionPlayer* racer : players)
        if (racer && !racer->IsPlayer() && next < Capacity)
            m_Racers[next++] = Platform::Ref<CompetitionPlayer>(racer);
    for (std::size_t i = 0; i < Capacity; ++i) {
        Platform::Text* label = m_Labels[i].Get();
        if (!label)
            continue;
        const CompetitionPlayer* racer = i < next ? m_Racers[i].Get() : nullptr;
        if (racer)
            label->SetText(racer->PlayerName());
        label->GetGameObject().SetActive(racer != nullptr);
    }
}

void UIRacerNames::LateUpdate(float) {
    // The labels follow the racers on the picture only; a run nobody draws leaves them be.
    const Platform::Canvas* canvas = m_Canvas.Get();
    if (!canvas || !CompetitionCameraManager::HasInstance() || !GetGameObject().GetEngine().Presenting())
        return;
    const Platform::Camera* camera = CompetitionCameraManager::Instance().MainCamera;
    if (!camera)
        return;
    const glm::ivec2 screen = canvas->ScreenSize();
    const Platform::RectTransform* keepOut = m_KeepOut.Get();
    if (keepOut && !keepOut->GetGameObject().ActiveInHierarchy())
        keepOut = nullptr;
    const Platform::Rect out = keepOut ? keepOut->ScreenRect() : Platform::Rect{};
    const float scale = canvas->ScaleFactor();
    for (std::size_t i = 0; i < Capacity; ++i) {
        Platform::Text* label = m_Labels[i].Get();
        const CompetitionPlayer* racer = m_Racers[i].Get();
        if (!label || !racer)
            continue;
        const glm::vec3 anchor = racer->GetTransform().Position() + glm::vec3(0.0f, Height, 0.0f);
        const glm::vec3 point =
            camera->WorldToScreenPoint(anchor, static_cast<float>(screen.x), static_cast<float>(screen.y));
        // A racer shrunk to half its height or less loses its name too, even in front of the
        // camera.
        bool seen = point.z > 0.0f && racer->GetTransform().LocalScale().y > 0.5f;
        if (seen && keepOut) {
            // The label's rectangle on the screen, worked out from where it will stand (screen y runs
            // down, the label's frame up).
            const Platform::RectTransform& rect = *label->GetTransform().As<Platform::RectTransform>();
            const glm::vec2 size = rect.Size() * scale;
            const glm::vec2 pivot = rect.Pivot();
            // With a pivot y of 0 and a height of 30 the top edge is point.y - 30, so the label
            // stands wholly above the point.
            const Platform::Rect at{point.x - pivot.x * size.x, point.y - (1.0f - pivot.y) * size.y, size.x,
                                    size.y};
            // Strict comparisons let edges touch: a label from x 100 with width 50 beside an area
            // starting at x 150 fails 150 < 150 and stays.
            seen = !(at.x < out.x + out.width && out.x < at.x + at.width && at.y < out.y + out.height &&
                     out.y < at.y + at.height);
        }
        // Placed before it is switched on, so a returning label does not appear at its old spot; a
        // hidden one keeps its last position.
        if (seen) {
            const glm::vec2 local = canvas->ScreenToCanvas({point.x, point.y});
            label->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
        }
        if (label->GetGameObject().ActiveSelf() != seen)
            label->GetGameObject().SetActive(seen);
    }
}

} // namespace MyGame

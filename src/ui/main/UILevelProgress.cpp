/*
 * Turns a progress fraction into a marker position along the bar's width, which Awake reads once,
 * so later changes of the bar's size are not followed.
 */
#include "ui/main/UILevelProgress.h"

#include <fmt/format.h>

#include "platform/ui/RectTransform.h"
#include "run/Character.h"

namespace MyGame {

void UILevelProgress::SetLevel(std::int32_t level) {
    if (Platform::Text* text = m_LevelText.Get())
        text->SetText(fmt::format("Level {}", level));
}

void UILevelProgress::SetProgress(float progress) {
    m_Progress = progress;
    if (Platform::Image* marker = m_PlayerImage.Get()) {
        Platform::RectTransform& rect = marker->GetRectTransform();
        // On a bar 400 wide, progress 0.25 puts the marker at x = 100 and keeps its y. Before
        // Awake the width is 0.
        rect.SetAnchoredPosition({m_MaxX * progress, rect.AnchoredPosition().y});
    }
}

void UILevelProgress::SetUpCharacter(const Character* character) {
    Platform::Image* marker = m_PlayerImage.Get();
    if (marker && character && character->Avatar())
        marker->SetSprite(Platform::Sprite{character->Avatar()});
}

void UILevelProgress::Awake() {
    if (const Platform::RectTransform* rect = GetTransform().As<Platform::RectTransform>())
        m_MaxX = rect->Size().x;
}

} // namespace MyGame

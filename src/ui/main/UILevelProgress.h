#pragma once

#include <cstdint>

#include "platform/base/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

class Character;

// The level progress bar: "Level n" and the current character's avatar sliding from the bar's left end
// (progress 0) to its full width (progress 1).
class UILevelProgress : public Platform::Component {
public:
    void SetLevelText(Platform::Text* text) { m_LevelText = Platform::Ref<Platform::Text>(text); }
    void SetPlayerImage(Platform::Image* image) { m_PlayerImage = Platform::Ref<Platform::Image>(image); }
    Platform::Text* LevelText() const { return m_LevelText.Get(); }
    Platform::Image* PlayerImage() const { return m_PlayerImage.Get(); }
    float MaxX() const { return m_MaxX; }
    float Progress() const { return m_Progress; }

    void SetLevel(std::int32_t level);
    // Not clamped: the marker goes wherever the fraction puts it.
    void SetProgress(float progress);
    // A null character or one without an avatar leaves the marker's picture as it is.
    void SetUpCharacter(const Character* character);

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Text> m_LevelText;
    Platform::Ref<Platform::Image> m_PlayerImage;
    float m_MaxX = 0.0f;
    float m_Progress = 0.0f;
};

} // namespace MyGame

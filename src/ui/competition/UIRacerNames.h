#pragma once

#include <array>
#include <vector>

#include "competition/RacerNamesView.h"
#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace Platform {
class Canvas;
class RectTransform;
class Text;
} // namespace Platform

namespace MyGame {

class CompetitionPlayer;

// The opponents' names, small over their heads: one label per opponent on the race HUD's canvas, placed
// each frame at the screen point above its racer (the player's own racer carries its ring instead). A
// label hides while its racer is behind the camera, and while it would overlap the keep-out area (the
// mini-map). The labels are made with the HUD; SetUpPlayers binds
// them to the racers once they have their names.
class UIRacerNames : public RacerNamesView {
public:
    static constexpr std::size_t Capacity = 7;
    // Above a racer's feet, just over its head.
    static constexpr float Height = 1.45f;

    void SetCanvas(Platform::Canvas* canvas);
    void SetLabel(std::size_t index, Platform::Text* label);
    // While this area is shown no name is: a label that would overlap it hides.
    void SetKeepOut(Platform::RectTransform* area);
    // Binds the labels, in order, to the racers that are not the player's, and shows them.
    void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) override;
    const Platform::Text* Label(std::size_t index) const { return m_Labels.at(index).Get(); }
    const CompetitionPlayer* Racer(std::size_t index) const { return m_Racers.at(index).Get(); }

protected:
    void LateUpdate(float deltaSeconds) override;

private:
    Platform::Ref<Platform::Canvas> m_Canvas;
    std::array<Platform::Ref<Platform::Text>, Capacity> m_Labels{};
    Platform::Ref<Platform::RectTransform> m_KeepOut;
    std::array<Platform::Ref<CompetitionPlayer>, Capacity> m_Racers{};
};

} // namespace MyGame

#pragma once

#include "platform/base/Object.h"

namespace Platform {
class Canvas;
class Component;
} // namespace Platform

namespace MyGame {

class CompetitionPlayer;

// Keeps the race's widgets over the player's racer: the point WidgetHeight above the racer, seen through
// the race camera, becomes the widget's local position in the main canvas (the widgets are its direct
// children). Only a drawn run places them, and a point behind the camera leaves a widget where it was.
class RacerWidgetAnchor {
public:
    static constexpr float WidgetHeight = 2.2f;

    void SetCanvas(Platform::Canvas* canvas);
    void Place(Platform::Component& widget, const CompetitionPlayer* racer) const;

private:
    Platform::Ref<Platform::Canvas> m_MainCanvas;
};

} // namespace MyGame

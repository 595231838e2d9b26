#pragma once

#include "platform/world/Prefab.h"

namespace MyGame {

// Templates of the race: the racer (a CompetitionPlayer with its body, tagged "Player" on the layer
// "Player"; the character is put in by the field set-up) and the guide arrow it carries.
class RaceTemplates {
public:
    static constexpr float BodyRadius = 0.3f;
    static constexpr float BodyHeight = 1.0f;

    static const Platform::Prefab& Racer();
    static const Platform::Prefab& GuideArrow();
};

} // namespace MyGame

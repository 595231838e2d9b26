#pragma once

#include <glm/vec3.hpp>

#include "platform/world/Engine.h"

namespace MyGame {

// The race's scene "Competition": an arena floor of 30 x 24 units around the origin with walls, a way
// out through the +z wall closed by the start wall until the jump stage, then a corridor along +z with
// the start line, the rush area and the jump area, and the straight track from the jump on. Racers
// gather in the arena; once the wall is gone they walk to the start line inside the rush area, rush
// to the jump area and fly along the track.
//
//   z:  -12 ........ 12 | 13 (rush area) 15 start line ... 18 arrow target ... 20 | 30 jump (31) ->
//   x:  -15 ........ 15 in the arena; -7 ... 7 in the corridor and on the track
//
// Also the race camera, the race controller with its references, the race screens and the joystick.
class CompetitionArena {
public:
    static constexpr float HalfWidth = 15.0f;
    static constexpr float HalfDepth = 12.0f;
    static constexpr float WallHeight = 1.5f;
    static constexpr float WallThickness = 0.5f;
    static constexpr float CorridorHalfWidth = 7.0f;
    static constexpr float StartLineZ = 15.0f;
    static constexpr int StartLineRows = 2;
    static constexpr float RushAreaStartZ = 13.0f;
    static constexpr float RushAreaEndZ = 20.0f;
    static constexpr float JumpAreaStartZ = 30.0f;
    static constexpr float JumpAreaEndZ = 31.0f;
    static constexpr float TrackStartBuffer = JumpAreaStartZ - HalfDepth;
    static constexpr float TrackEndBuffer = 40.0f;

    static void Build(Platform::Engine& engine);
};

} // namespace MyGame

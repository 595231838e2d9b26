#pragma once

#include <glm/vec2.hpp>

// How a keen player steers the racer: during the collection stage toward the nearest speed item, once
// the way to the track opens along the guide arrow, and hands off from the rush on. Off the race the
// stick rests.
class RaceAutopilot {
public:
    // The stick deflection for this frame, or none when no race is running.
    static bool Steer(glm::vec2& axes);
};

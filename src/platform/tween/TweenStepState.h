#pragma once

#include <cstdint>

#include "platform/base/Object.h"

namespace Platform {

// The per-step state of one pooled tween record, one cache line each, kept in arrays apart from the
// records so an update walks the running tweens through contiguous memory. Besides the clock and the
// generation it holds a cache that lets a started value tween play on inside its current loop without
// reading its record: the engine arms it after a full step and disarms it whenever the tween is
// controlled, so a disarmed entry only means the next step takes the full path. A tween waiting out its
// delay is marked waiting the same way: its steps only count the time until the delay is over.
struct alignas(64) TweenStepState {
    double elapsed = 0.0; // since the first update, delay included; seconds

    // Valid while armed. Times count from the end of the delay; the boundary stays a little short of
    // the loop's end, so deciding where a loop ends or the tween completes is left to the full path.
    double loopBegin = 0.0;            // where the current loop began
    double boundary = 0.0;             // from here on the step takes the full path (waiting: elapsed)
    const ObjectLife* life = nullptr;  // the target's, or null without a target (also while waiting)
    const void* floatSetter = nullptr; // a float tween's setter, in its record
    float delay = 0.0f;
    float inverseDuration = 0.0f;
    float from = 0.0f;   // a float tween's start value
    float change = 0.0f; // and its end minus its start

    std::uint32_t generation = 1;
    std::uint8_t ease = 0; // Ease::Type
    bool armed = false;
    bool backward = false; // the current loop plays from the end value back to the start value
    bool waiting = false;
};

static_assert(sizeof(TweenStepState) == 64, "one cache line per tween");

} // namespace Platform

#pragma once

#include "platform/tween/Tween.h"

namespace Platform {

// A timeline of tweens, pauses and calls that plays as one tween: it has its own delay, loops,
// callbacks and target, and Stop, Finish and Rewind act on all of it. Items are laid out while it is
// built, before its first update; each tween added becomes the sequence's and ends with it.
//   engine.Sequence().Then(grow).Then(rise).Delayed(0.4f);
class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    TweenSequence(TweenEngine* engine, TweenHandle handle) : Tween(engine, handle) {}

    // Places the tween after everything added so far.
    TweenSequence& Then(const Tween& tween);
    // Places the tween at the same time as the item added last by Then or ThenCall (at 0 if none).
    TweenSequence& With(const Tween& tween);
    // Adds seconds of nothing at the end.
    TweenSequence& Wait(float seconds);
    // Calls back at the end of everything added so far.
    TweenSequence& ThenCall(Callback callback);
};

} // namespace Platform

/*
 * Forwards each step of building a sequence to the tween engine that made it and returns the
 * sequence, so steps can be chained.
 */
#include "platform/tween/TweenSequence.h"

#include "platform/base/Error.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {

namespace {
// A tween without an engine passes; only one from a different engine is refused, because a handle
// names a record within one engine's pool.
TweenEngine& EngineOf(const TweenSequence& sequence, const Tween& tween) {
    if (!sequence.Engine())
        throw Error("TweenSequence: the sequence was never made by a tween engine");
    if (tween.Engine() && tween.Engine() != sequence.Engine())
        throw Error("TweenSequence: the tween belongs to another tween engine");
    return *sequence.Engine();
}
} // namespace

TweenSequence& TweenSequence::Then(const Tween& tween) {
    EngineOf(*this, tween).Place(Handle(), tween.Handle(), false);
    return *this;
}

TweenSequence& TweenSequence::With(const Tween& tween) {
    EngineOf(*this, tween).Place(Handle(), tween.Handle(), true);
    return *this;
}

TweenSequence& TweenSequence::Wait(float seconds) {
    // The sequence fills both parameters, so only the missing-engine check can throw.
    EngineOf(*this, *this).AddWait(Handle(), seconds);
    return *this;
}

TweenSequence& TweenSequence::ThenCall(Callback callback) {
    EngineOf(*this, *this).AddCall(Handle(), std::move(callback));
    return *this;
}

} // namespace Platform

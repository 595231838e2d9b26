#pragma once

#include "platform/base/Ease.h"
#include "platform/base/InplaceFunction.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

class Object;
class TweenEngine;

// A running tween as the game sees it: a tween engine and a handle, cheap to copy. Settings chain:
//   engine.To(get, set, 1.0f, 0.5f).Eased(Ease::Type::OutBack).Delayed(0.1f).OnCompleted([] { ... });
// Once the tween has ended every call does nothing, so keeping a Tween past its end is safe. Settings
// belong before the tween starts; changing them later is allowed for a free tween and refused with an
// error once the tween is part of a sequence.
class Tween {
public:
    enum class LoopMode {
        Restart,     // every loop plays from the start value to the end value
        BackAndForth // every loop plays the previous one in reverse
    };
    static constexpr int Endless = -1;

    using Callback = InplaceFunction<void()>;
    template <typename T> using Getter = InplaceFunction<T()>;
    template <typename T> using Setter = InplaceFunction<void(T)>;

    Tween() = default;
    Tween(TweenEngine* engine, TweenHandle handle) : m_Engine(engine), m_Handle(handle) {}

    TweenHandle Handle() const { return m_Handle; }
    TweenEngine* Engine() const { return m_Engine; }
    // True until the tween completes or is stopped.
    bool IsAlive() const;
    // Alive, started (its delay is over) and not paused.
    bool IsPlaying() const;

    Tween& Eased(Ease::Type type);
    // Seconds to wait, counted from the tween's first update, before it starts; must be >= 0.
    Tween& Delayed(float seconds);
    // Plays count times (>= 1) or without end (Endless).
    Tween& Looped(int count, LoopMode mode = LoopMode::Restart);
    // The engine object the tween animates: it can be looked up by that object, and it ends silently,
    // without writing again, once the object is destroyed.
    Tween& Targeting(const Object* target);

    // Runs when the tween starts, after its delay, right after the start value is read.
    Tween& OnStarted(Callback callback);
    // Runs after every write of the value while playing, the last one included.
    Tween& OnUpdated(Callback callback);
    // Runs once the end value is written, or when the tween is finished early.
    Tween& OnCompleted(Callback callback);

    // Ends the tween where it is; no callback runs.
    void Stop() const;
    // Ends the tween at once: writes its end value and runs its completion.
    void Finish() const;
    // Puts the start value back, resets the clock (delay included) and pauses.
    void Rewind() const;
    void Pause() const;
    void Resume() const;

private:
    TweenEngine* m_Engine = nullptr;
    TweenHandle m_Handle;
};

} // namespace Platform

#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/Error.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TweenSequence.h"
#include "platform/tween/TweenStepState.h"
#include "platform/tween/TweenTargetIndex.h"

namespace Platform {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4>;

// Runs every animation of the game. Tweens are pooled records reached through small handles; making,
// running and ending tweens in steady play allocates nothing once the pool is big enough.
//
// Time: Update(dt) advances every tween that existed when the update began, in the order they were made
// (a tween made during an update, by a callback, first moves in the next one). A tween's clock counts
// from its first update: it starts in the update where its clock reaches its delay, reading its start
// value then, and completes in the update where its clock reaches delay + duration x loops, writing the
// end value exactly (never a value computed from the curve). "Reaches" allows 1 microsecond of rounding:
// a 0.5 s tween stepped by 1/60 s completes in the 30th update. A tween that starts in an update also
// plays that update's step. In between, the value is start + (end - start) x ease(played fraction).
//
// Threads: main thread only. Callbacks may make, stop, finish or rewind any tween, including their own;
// they may not call Update or Clear.
class TweenEngine {
public:
    enum class RotateMode {
        Shortest, // the shortest way from the start orientation to the end orientation
        FullTurn  // through every angle between the start and end Euler angles: 0 to 360 turns once
    };

    // Sized for capacity tweens at once (sequence items count); it grows, and allocates, beyond that.
    explicit TweenEngine(std::size_t capacity = 1024);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // deltaSeconds must be finite and >= 0.
    void Update(float deltaSeconds);
    // Drops every tween at once without writing a value or running a callback.
    void Clear();

    // From the getter's value at the start to end.
    template <TweenValue T> Tween To(Tween::Getter<T> get, Tween::Setter<T> set, T end, float duration);
    // From start to the getter's value at the start. Nothing is written during the delay.
    template <TweenValue T> Tween From(Tween::Getter<T> get, Tween::Setter<T> set, T start, float duration);
    // A free value between two given ends; the setter receives every step.
    template <TweenValue T> Tween Between(T start, T end, float duration, Tween::Setter<T> set);
    // Springs out from the getter's value at the start by amount and oscillates back to it, decaying:
    // vibrations (>= 1) half-swings, the first reaching exactly start + amount, each swing to the far
    // side scaled by elasticity (0 to 1). Plays in time, unaffected by easing; ends exactly at the start.
    template <TweenValue T>
    Tween Punch(Tween::Getter<T> get, Tween::Setter<T> set, T amount, float duration, int vibrations,
                float elasticity);
    // Turns to the orientation of Euler angles in degrees, applied about z, then x, then y (fixed axes).
    // A full turn reads the start orientation back as angles in that order.
    Tween Rotate(Tween::Getter<glm::quat> get, Tween::Setter<glm::quat> set, glm::vec3 endEulerDegrees,
                 float duration, RotateMode mode = RotateMode::Shortest);
    TweenSequence Sequence();

    // Act on every tween and sequence whose target is this object (items inside sequences are reached
    // through their sequence); each returns how many it reached.
    std::size_t StopAllOn(const Object* target);
    std::size_t FinishAllOn(const Object* target);
    std::size_t RewindAllOn(const Object* target);
    std::size_t CountOn(const Object* target) const;
    // Grows each time a tween or sequence is given a target. While it stands still, no tween came onto any
    // target, so one that FinishAllOn (or StopAllOn) left without a live tween still has none; read it
    // before the call, as the call's own callbacks may give tweens targets.
    std::uint64_t TargetingCount() const { return m_TargetingCount; }

    // Pooled records in use (sequence items count) and records allocated.
    std::size_t RecordsInUse() const { return m_InUse; }
    std::size_t Capacity() const { return m_Chunks.size() * ChunkSize; }

    // The operations behind Tween and TweenSequence.
    bool IsAlive(TweenHandle handle) const;
    bool IsPlaying(TweenHandle handle) const;
    void SetEase(TweenHandle handle, Ease::Type type);
    void SetDelay(TweenHandle handle, float seconds);
    void SetLoops(TweenHandle handle, int count, Tween::LoopMode mode);
    void SetTarget(TweenHandle handle, const Object* target);
    void SetOnStarted(TweenHandle handle, Tween::Callback callback);
    void SetOnUpdated(TweenHandle handle, Tween::Callback callback);
    void SetOnCompleted(TweenHandle handle, Tween::Callback callback);
    void Stop(TweenHandle handle);
    void Finish(TweenHandle handle);
    void Rewind(TweenHandle handle);
    void SetPaused(TweenHandle handle, bool paused);
    void Place(TweenHandle sequence, TweenHandle tween, bool withPrevious);
    void AddWait(TweenHandle sequence, float seconds);
    void AddCall(TweenHandle sequence, Tween::Callback callback);

private:
    static constexpr std::uint32_t None = TweenRecord::None;
    static constexpr std::uint32_t ChunkShift = 8;
    static constexpr std::size_t ChunkSize = std::size_t{1} << ChunkShift;
    static constexpr std::uint32_t ChunkMask = ChunkSize - 1;

    // Runs act on every live top-level tween of the target; the count reached.
    template <typename Act> std::size_t ActOnAll(const Object* target, Act act);
    TweenRecord& Rec(std::uint32_t index) { return m_Chunks[index >> ChunkShift][index & ChunkMask]; }
    const TweenRecord& Rec(std::uint32_t index) const {
        return m_Chunks[index >> ChunkShift][index & ChunkMask];
    }
    TweenStepState& StepState(std::uint32_t index) {
        return m_StepChunks[index >> ChunkShift][index & ChunkMask];
    }
    const TweenStepState& StepState(std::uint32_t index) const {
        return m_StepChunks[index >> ChunkShift][index & ChunkMask];
    }
    TweenHandle HandleOf(std::uint32_t index) const { return {index, StepState(index).generation}; }
    // The record behind a handle when it is alive, or null.
    TweenRecord* Find(TweenHandle handle);
    const TweenRecord* Find(TweenHandle handle) const;
    TweenRecord* FindForControl(TweenHandle handle, const char* operation);

    std::uint32_t Allocate(TweenRecord::Kind kind);
    std::uint32_t Create(TweenRecord::Kind kind, float duration, bool hasGetter, bool hasSetter,
                         TweenRecord::Source source, const char* what);
    void AddChunk();
    void Free(std::uint32_t index);
    void Link(std::uint32_t index);
    void Unlink(std::uint32_t index);

    void Step(std::uint32_t index, double delta);
    // After a full step: lets the next steps of a started value tween skip its record while they stay
    // inside its current loop.
    void Arm(std::uint32_t index);
    // The same for a sequence in the middle of its only loop: its next steps play just the one item that
    // moves until the next moment anything else would happen (an item starting or ending, a call, its end).
    void ArmSequence(std::uint32_t index);
    // One step of an armed sequence: what SeekSequence does there, at the sequence's clock time.
    void PlaySequenceQuickly(std::uint32_t index, double time);
    void Seek(std::uint32_t index, double time, bool notify);
    bool Enter(std::uint32_t index, double time, bool notify);
    void SeekValue(std::uint32_t index, double time, bool notify);
    void SeekCall(std::uint32_t index, double time, bool notify);
    void SeekSequence(std::uint32_t index, double time, bool notify);
    bool PlayItems(std::uint32_t sequence, double local, bool backward, bool notify);
    void SeekBack(std::uint32_t item, double time, double previousTime);
    void ResetItems(std::uint32_t sequence, bool writeStart);
    void FinishRecord(std::uint32_t index);
    void RewindRecord(std::uint32_t index);
    void Complete(std::uint32_t index, bool notify);
    // Runs one callback; false when the tween (or its sequence) was stopped, finished or rewound by it.
    bool Notify(std::uint32_t index, Tween::Callback TweenRecord::*which);
    void SetCallback(TweenHandle handle, Tween::Callback TweenRecord::*which, Tween::Callback callback);

    bool TargetGone(const TweenRecord& record) const;
    void Silence(TweenRecord& record);
    void CaptureStart(TweenRecord& record);
    void WriteAt(TweenRecord& record, double active);
    // The loop playing at active, counted from 0; a step that lands within the rounding allowance of a
    // loop's end is in the next loop.
    double LoopAt(const TweenRecord& record, double active) const;
    void WriteExact(TweenRecord& record, bool atEnd);
    void WriteProgress(TweenRecord& record, float played);
    void Blend(TweenRecord& record, float eased);
    void Apply(TweenRecord& record, glm::vec4 value);
    bool EndsAtEnd(const TweenRecord& record) const;
    double Span(const TweenRecord& record) const;

    std::vector<std::unique_ptr<TweenRecord[]>> m_Chunks;
    std::vector<std::unique_ptr<TweenStepState[]>> m_StepChunks; // parallel to m_Chunks
    std::vector<TweenHandle> m_Active; // top-level records in the order they were made
    TweenTargetIndex m_Targets;
    std::uint32_t m_FreeHead = None;
    std::size_t m_InUse = 0;
    std::uint64_t m_TargetingCount = 0;
    bool m_Updating = false;
};

template <TweenValue T>
Tween TweenEngine::To(Tween::Getter<T> get, Tween::Setter<T> set, T end, float duration) {
    const std::uint32_t index = Create(TweenRecord::KindOf<T>(), duration, static_cast<bool>(get),
                                       static_cast<bool>(set), TweenRecord::Source::ReadsStart, "To");
    TweenRecord& record = Rec(index);
    record.set.template emplace<TweenRecord::Setter<T>>(std::move(set));
    record.get.template emplace<TweenRecord::Getter<T>>(std::move(get));
    record.end = TweenRecord::Pack(end);
    return Tween(this, HandleOf(index));
}

template <TweenValue T>
Tween TweenEngine::From(Tween::Getter<T> get, Tween::Setter<T> set, T start, float duration) {
    const std::uint32_t index = Create(TweenRecord::KindOf<T>(), duration, static_cast<bool>(get),
                                       static_cast<bool>(set), TweenRecord::Source::ReadsEnd, "From");
    TweenRecord& record = Rec(index);
    record.set.template emplace<TweenRecord::Setter<T>>(std::move(set));
    record.get.template emplace<TweenRecord::Getter<T>>(std::move(get));
    record.start = TweenRecord::Pack(start);
    return Tween(this, HandleOf(index));
}

template <TweenValue T> Tween TweenEngine::Between(T start, T end, float duration, Tween::Setter<T> set) {
    const std::uint32_t index = Create(TweenRecord::KindOf<T>(), duration, false, static_cast<bool>(set),
                                       TweenRecord::Source::Given, "Between");
    TweenRecord& record = Rec(index);
    record.set.template emplace<TweenRecord::Setter<T>>(std::move(set));
    record.start = TweenRecord::Pack(start);
    record.end = TweenRecord::Pack(end);
    record.hasStart = true;
    return Tween(this, HandleOf(index));
}

template <TweenValue T>
Tween TweenEngine::Punch(Tween::Getter<T> get, Tween::Setter<T> set, T amount, float duration, int vibrations,
                         float elasticity) {
    if (vibrations < 1)
        throw Error(fmt::format("TweenEngine::Punch: vibrations must be at least 1, got {}", vibrations));
    if (!(elasticity >= 0.0f && elasticity <= 1.0f))
        throw Error(fmt::format("TweenEngine::Punch: elasticity must lie in [0, 1], got {}", elasticity));
    const std::uint32_t index = Create(TweenRecord::KindOf<T>(), duration, static_cast<bool>(get),
                                       static_cast<bool>(set), TweenRecord::Source::ReadsStart, "Punch");
    TweenRecord& record = Rec(index);
    record.set.template emplace<TweenRecord::Setter<T>>(std::move(set));
    record.get.template emplace<TweenRecord::Getter<T>>(std::move(get));
    record.end = TweenRecord::Pack(amount);
    record.punch = true;
    record.vibrations = vibrations;
    record.elasticity = elasticity;
    return Tween(this, HandleOf(index));
}

} // namespace Platform

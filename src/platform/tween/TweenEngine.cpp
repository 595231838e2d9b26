// The tween engine, in sections (each opens with a "// ---" line):
//   helpers            rounding allowance, Euler angles, the punch curve, loop arithmetic
//   pool and frame     construction, Update (the per-frame walk, with its fast path for armed floats), Clear
//   making             Rotate and Sequence (To, From, Between and Punch are templates in the header)
//   by target          StopAllOn, FinishAllOn, RewindAllOn, CountOn
//   handles            the operations behind Tween and TweenSequence: settings, callbacks, control, Place
//   records            finding, allocating, freeing and linking pooled records
//   stepping           Step, Arm, Seek and the value, call and sequence seeks
//   ending             finishing, rewinding, completion and callbacks
//   values             start capture, easing, blending and writing values

#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include <glm/gtx/euler_angles.hpp>

namespace Platform {

// --- helpers

namespace {

using Kind = TweenRecord::Kind;
using Phase = TweenRecord::Phase;

// Rounding allowance when a step lands on a delay, loop or end boundary (see the class comment).
constexpr double Tolerance = 1e-6;

// Builds the rotation as the product Y * X * Z. EulerFromQuat takes angles apart in the same
// order, so the start angles captured for a Turn rebuild the rotation they were read from.
glm::quat QuatFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

// Many angle triples describe one rotation, and the extraction picks one: a rotation made with 270
// degrees about Y is read as -90, so a Turn from there to 360 covers 450 degrees.
glm::vec3 EulerFromQuat(glm::quat q) {
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

// The punch curve: half-sine swings at full height up to the first peak, then shrinking linearly to
// nothing at the end; swings to the far side of the start are scaled by the elasticity.
float PunchWave(float played, int vibrations, float elasticity) {
    // The negated test also sends a NaN here, since comparisons with it are false. From 1 on the
    // result is exactly zero, without the rounding residue of the sine.
    if (!(played > 0.0f) || played >= 1.0f)
        return 0.0f;
    // With 2 vibrations the first peak lies at 0.25. At played 0.75 the sine is -1, an elasticity
    // of 0.5 makes it -0.5, and the envelope is 0.25 / 0.75, so the result is about -0.167.
    const float halfSwings = static_cast<float>(vibrations);
    const float firstPeak = 0.5f / halfSwings;
    float wave = std::sin(played * halfSwings * std::numbers::pi_v<float>);
    if (wave < 0.0f)
        wave *= elasticity;
    const float envelope = played <= firstPeak ? 1.0f : (1.0f - played) / (1.0f - firstPeak);
    return wave * envelope;
}

// Loop counts are whole and >= 0; doubles past 2^53 hold only even numbers anyway. Plain integer
// conversions rather than floor and fmod, which are library calls on the baseline x86-64 target.
bool IsOdd(double loop) {
    // The bound also keeps the conversion inside the range of a 64-bit integer.
    return loop < 9.0e15 && (static_cast<std::int64_t>(loop) & 1) != 0;
}

// Truncating equals rounding down only because the callers pass values >= 0. Past the bound a
// double has no fraction left, so it is returned as it is.
double WholePart(double value) {
    return value < 9.0e15 ? static_cast<double>(static_cast<std::int64_t>(value)) : value;
}

// The eased fraction of an armed tween at active seconds after its delay, inside its current loop.
float ArmedEase(const TweenStepState& state, double active) {
    // Subtracted as doubles and only then narrowed, so a tween many loops in keeps its precision.
    // With a duration of 2, a loop begun at 4 and active 4.5, played is 0.25, or 0.75 when the
    // loop runs backward.
    float played = static_cast<float>(active - state.loopBegin) * state.inverseDuration;
    if (state.backward)
        played = 1.0f - played;
    return Ease::Evaluate(static_cast<Ease::Type>(state.ease), played);
}

// A NaN would slip past the comparison with zero, hence the separate finite test.
void CheckSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw Error(
            fmt::format("TweenEngine: {} must be a finite number of seconds >= 0, got {}", what, seconds));
}

} // namespace

// --- pool and frame

TweenEngine::TweenEngine(std::size_t capacity) : m_Targets(capacity) {
    // Rounds up to whole chunks and makes at least one, so one record more than ChunkSize takes
    // two chunks. The chunk tables get room for twice that many before they must grow.
    const std::size_t chunks = std::max<std::size_t>(1, (capacity + ChunkSize - 1) / ChunkSize);
    m_Chunks.reserve(chunks * 2);
    m_StepChunks.reserve(chunks * 2);
    for (std::size_t i = 0; i < chunks; ++i)
        AddChunk();
    m_Active.reserve(chunks * ChunkSize);
}

// Walks the listed tweens and compacts the list in place: i reads, kept writes and never passes i.
// A callback that stops a tween only marks it; the record is freed when the walk meets its entry,
// so code still working on the record further up the stack does not lose it.
void TweenEngine::Update(float deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f)
        throw Error(fmt::format(
            "TweenEngine::Update: the step must be a finite number of seconds >= 0, got {}", deltaSeconds));
    // A nested update would compact the same list while this walk holds positions in it.
    if (m_Updating)
        throw Error("TweenEngine::Update: called from inside a tween callback");
    m_Updating = true;
    // Taken once, because callbacks may append tweens. The list may also move as it grows, so
    // entries are read by index and copied.
    const std::size_t count = m_Active.size();
    std::size_t kept = 0;
    std::size_t i = 0;
    try {
        const double delta = deltaSeconds;
        for (; i < count; ++i) {
            const TweenHandle handle = m_Active[i];
            TweenStepState& state = StepState(handle.index);
            // The common case: a running tween that stays inside its current loop. Its setter may control
            // it, which disarms it; then only the checks below run.
            bool stepped = false;
            // In both fast paths the new time is stored only when the step is taken there. When
            // the boundary is reached or the target is gone, the clock is left alone and Step adds
            // the delta, so it counts once.
            if (state.waiting && state.generation == handle.generation) {
                const double elapsed = state.elapsed + delta;
                if (elapsed < state.boundary && (state.life == nullptr || state.life->alive)) {
                    state.elapsed = elapsed;
                    m_Active[kept++] = handle;
                    continue;
                }
            } else if (state.armed && state.generation == handle.generation) {
                const double elapsed = state.elapsed + delta;
                // An armed tween's boundary is measured after the delay, while a waiting tween's
                // boundary above is on the clock itself.
                const double active = elapsed - state.delay;
                if (active < state.boundary && (state.life == nullptr || state.life->alive)) {
                    // Stored before the setter runs: a setter that rewinds the tween sets the
                    // clock to zero, and a later store would undo that.
                    state.elapsed = elapsed;
                    const float eased = ArmedEase(state, active);
                    // A float tween is written from the step state alone, without touching its
                    // record. Other kinds have no floatSetter and blend from the record.
                    if (state.floatSetter)
                        (*static_cast<const Tween::Setter<float>*>(state.floatSetter))(state.from +
                                                                                       state.change * eased);
                    else
                        Blend(Rec(handle.index), eased);
                    if (state.armed) {
                        m_Active[kept++] = handle;
                        continue;
                    }
                    // This step's time is spent and its value written, so Step must not run again
                    // below; the phase still has to be checked, as the setter may have ended the
                    // tween.
                    stepped = true;
                }
            }
            TweenRecord& record = Rec(handle.index);
            // Entries of records freed with their sequence, or now owned by one, drop out.
            if (state.generation != handle.generation || record.phase == Phase::Free || record.parent != None)
                continue;
            if (record.phase == Phase::Live && !stepped)
                Step(handle.index, delta);
            if (record.phase != Phase::Live) {
                Free(handle.index);
                continue;
            }
            m_Active[kept++] = handle;
        }
    } catch (...) {
        // Closes the gap between kept and i. The entries from i on stay listed, the tween that
        // threw included, and the cleared flag lets the next update run.
        m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(kept),
                       m_Active.begin() + static_cast<std::ptrdiff_t>(i));
        m_Updating = false;
        throw;
    }
    // Tweens made by callbacks wait at the end of the list for the next update.
    m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(kept),
                   m_Active.begin() + static_cast<std::ptrdiff_t>(count));
    m_Updating = false;
}

// Frees every listed top-level tween without running callbacks. Entries of sequence items are
// passed over, since freeing a sequence frees its items and changes their generation.
void TweenEngine::Clear() {
    if (m_Updating)
        throw Error("TweenEngine::Clear: called from inside a tween callback");
    for (const TweenHandle handle : m_Active) {
        const TweenRecord& record = Rec(handle.index);
        if (StepState(handle.index).generation == handle.generation && record.phase != Phase::Free &&
            record.parent == None)
            Free(handle.index);
    }
    m_Active.clear();
}

// --- making

Tween TweenEngine::Rotate(Tween::Getter<glm::quat> get, Tween::Setter<glm::quat> set,
                          glm::vec3 endEulerDegrees, float duration, RotateMode mode) {
    // Shortest keeps its end as a quaternion and blends by slerp. The other mode keeps the angles
    // themselves, so an end of 720 degrees from a start of zero makes two full turns instead of
    // none.
    const Kind kind = mode == RotateMode::Shortest ? Kind::Rotation : Kind::Turn;
    const std::uint32_t index = Create(kind, duration, static_cast<bool>(get), static_cast<bool>(set),
                                       TweenRecord::Source::ReadsStart, "Rotate");
    TweenRecord& record = Rec(index);
    record.set.emplace<TweenRecord::Setter<glm::quat>>(std::move(set));
    record.get.emplace<TweenRecord::Getter<glm::quat>>(std::move(get));
    record.end = mode == RotateMode::Shortest ? TweenRecord::Pack(QuatFromEuler(endEulerDegrees))
                                              : glm::vec4(endEulerDegrees, 0.0f);
    return Tween(this, HandleOf(index));
}

TweenSequence TweenEngine::Sequence() {
    // No length is given here: Place and AddWait add it up as the sequence is filled.
    const std::uint32_t index = Allocate(Kind::Sequence);
    m_Active.push_back(HandleOf(index));
    return TweenSequence(this, HandleOf(index));
}

// --- by target

// Tweens that callbacks make on the same target go to the head of its chain, so this walk never meets
// them.
template <typename Act> std::size_t TweenEngine::ActOnAll(const Object* target, Act act) {
    std::size_t reached = 0;
    for (std::uint32_t i = m_Targets.Head(target); i != None;) {
        TweenRecord& record = Rec(i);
        // Read before act, because a callback run by act may give this record another target and
        // so rewrite its links.
        const std::uint32_t next = record.nextOnTarget;
        // The chain also holds sequence items and ended records that have not been freed yet;
        // neither may be acted on.
        if (record.phase == Phase::Live && record.parent == None && record.target.Get() == target) {
            act(HandleOf(i));
            ++reached;
        }
        i = next;
    }
    return reached;
}

std::size_t TweenEngine::StopAllOn(const Object* target) {
    return ActOnAll(target, [this](TweenHandle handle) { Stop(handle); });
}

std::size_t TweenEngine::FinishAllOn(const Object* target) {
    return ActOnAll(target, [this](TweenHandle handle) { Finish(handle); });
}

std::size_t TweenEngine::RewindAllOn(const Object* target) {
    return ActOnAll(target, [this](TweenHandle handle) { Rewind(handle); });
}

// Uses the same test as ActOnAll, so the result is the number of tweens StopAllOn would reach at
// this moment.
std::size_t TweenEngine::CountOn(const Object* target) const {
    std::size_t count = 0;
    for (std::uint32_t i = m_Targets.Head(target); i != None; i = Rec(i).nextOnTarget) {
        const TweenRecord& record = Rec(i);
        if (record.phase == Phase::Live && record.parent == None && record.target.Get() == target)
            ++count;
    }
    return count;
}

// --- handles

bool TweenEngine::IsAlive(TweenHandle handle) const {
    const TweenRecord* record = Find(handle);
    // The phase alone is not enough: a sequence item that has completed keeps a live record,
    // because a later loop or a rewind may play it again.
    return record && !record->done;
}

bool TweenEngine::IsPlaying(TweenHandle handle) const {
    const TweenRecord* record = Find(handle);
    if (!record || record->done || !record->started)
        return false;
    // Items cannot be paused on their own, so the pause of their sequence decides.
    const TweenRecord& owner = record->parent == None ? *record : Rec(record->parent);
    return !owner.paused;
}

void TweenEngine::SetEase(TweenHandle handle, Ease::Type type) {
    TweenRecord* record = FindForControl(handle, "set the easing of");
    if (!record)
        return;
    if (record->kind == Kind::Sequence)
        throw Error("TweenEngine: a sequence has no easing of its own; its items keep theirs");
    record->ease = type;
}

void TweenEngine::SetDelay(TweenHandle handle, float seconds) {
    // Checked before the lookup, so a bad number throws even when the tween has already ended.
    CheckSeconds(seconds, "a delay");
    TweenRecord* record = FindForControl(handle, "set the delay of");
    if (record)
        record->delay = seconds;
}

void TweenEngine::SetLoops(TweenHandle handle, int count, Tween::LoopMode mode) {
    if (count < 1 && count != Tween::Endless)
        throw Error(fmt::format("TweenEngine: loops must be at least 1 or Endless (-1), got {}", count));
    TweenRecord* record = FindForControl(handle, "set the loops of");
    if (!record)
        return;
    // Loop positions come from dividing by the duration, which needs it above zero. A sequence is
    // exempt because its length may still grow as items are added.
    if (count == Tween::Endless && record->kind != Kind::Sequence && record->duration <= 0.0)
        throw Error("TweenEngine: an endless tween needs a duration above 0");
    record->loops = count;
    record->loopMode = mode;
}

void TweenEngine::SetTarget(TweenHandle handle, const Object* target) {
    TweenRecord* record = FindForControl(handle, "set the target of");
    if (!record)
        return;
    // Must run while the record still names the old target, since that is how Unlink finds the
    // chain. Link then files the record under the new one, or nowhere for null.
    Unlink(handle.index);
    record->target = Ref<const Object>(target);
    record->hasTarget = target != nullptr;
    Link(handle.index);
    ++m_TargetingCount;
}

void TweenEngine::SetOnStarted(TweenHandle handle, Tween::Callback callback) {
    SetCallback(handle, &TweenRecord::onStarted, std::move(callback));
}

void TweenEngine::SetOnUpdated(TweenHandle handle, Tween::Callback callback) {
    SetCallback(handle, &TweenRecord::onUpdated, std::move(callback));
}

void TweenEngine::SetOnCompleted(TweenHandle handle, Tween::Callback callback) {
    SetCallback(handle, &TweenRecord::onCompleted, std::move(callback));
}

void TweenEngine::Stop(TweenHandle handle) {
    TweenRecord* record = FindForControl(handle, "stop");
    if (!record)
        return;
    record->phase = Phase::Ended;
    // A changed epoch tells a step further up the stack, whose callback led here, to drop the rest
    // of its work. Finish and Rewind raise it for the same reason.
    ++record->epoch;
}

void TweenEngine::Finish(TweenHandle handle) {
    TweenRecord* record = FindForControl(handle, "finish");
    if (!record)
        return;
    // Raised before the work starts: the steps inside FinishRecord take their own snapshot of the
    // epoch afterwards and are not cut short by this change.
    ++record->epoch;
    FinishRecord(handle.index);
    // FinishRecord returns early when a callback stops or rewinds the tween; it ends in that case
    // too.
    Rec(handle.index).phase = Phase::Ended;
}

void TweenEngine::Rewind(TweenHandle handle) {
    TweenRecord* record = FindForControl(handle, "rewind");
    if (!record)
        return;
    // A rewind leaves the phase live, so only the epoch shows a sequence in the middle of its
    // items that they were reset under it.
    ++record->epoch;
    RewindRecord(handle.index);
    record->paused = true;
}

void TweenEngine::SetPaused(TweenHandle handle, bool paused) {
    TweenRecord* record = FindForControl(handle, paused ? "pause" : "resume");
    if (record)
        record->paused = paused;
}

// Puts the tween at the sequence's end or, withPrevious, at the start of the last item that was
// appended. In an empty sequence, 1 s appended, 2 s joined to it and 0.5 s appended get the
// positions 0, 0 and 2, for a length of 2.5.
void TweenEngine::Place(TweenHandle sequence, TweenHandle tween, bool withPrevious) {
    TweenRecord* owner = Find(sequence);
    TweenRecord* item = Find(tween);
    if (!owner || owner->kind != Kind::Sequence)
        throw Error("TweenSequence: the sequence has ended or is not a sequence");
    // The layout closes once time has run, because stepping relies on positions and length staying
    // put.
    if (owner->started || StepState(sequence.index).elapsed > 0.0)
        throw Error("TweenSequence: items can only be added before the sequence's first update");
    if (!item || item->done)
        throw Error("TweenSequence: the tween to add has ended");
    if (item->kind == Kind::Sequence)
        throw Error("TweenSequence: a sequence cannot hold another sequence");
    if (item->parent != None)
        throw Error("TweenSequence: the tween already belongs to a sequence");
    // Inside a sequence the item's time comes from the sequence's clock, so time already counted
    // on its own clock would be lost.
    if (item->started || StepState(tween.index).elapsed > 0.0 || item->paused)
        throw Error("TweenSequence: the tween to add has already run or was paused");
    if (owner->endless && !withPrevious)
        throw Error("TweenSequence: nothing can follow an item without end");
    const double position = withPrevious ? owner->lastPlaced : owner->duration;
    if (!withPrevious)
        owner->lastPlaced = position;
    // An item without end adds nothing to the length. The flag instead refuses anything appended
    // later and keeps SeekSequence from dividing the time into loops.
    if (item->loops == Tween::Endless)
        owner->endless = true;
    else
        owner->duration = std::max(owner->duration, position + Span(*item));
    // From here on the sequence steps the item. The item's own entry in m_Active drops out when
    // the update's full checks see a parent.
    item->parent = sequence.index;
    item->position = position;
    item->prevSibling = owner->lastChild;
    if (owner->lastChild != None)
        Rec(owner->lastChild).nextSibling = tween.index;
    else
        owner->firstChild = tween.index;
    owner->lastChild = tween.index;
}

void TweenEngine::AddWait(TweenHandle sequence, float seconds) {
    CheckSeconds(seconds, "a wait");
    TweenRecord* owner = Find(sequence);
    if (!owner || owner->kind != Kind::Sequence)
        throw Error("TweenSequence: the sequence has ended or is not a sequence");
    if (owner->started || StepState(sequence.index).elapsed > 0.0)
        throw Error("TweenSequence: items can only be added before the sequence's first update");
    if (owner->endless)
        throw Error("TweenSequence: nothing can follow an item without end");
    // A wait has no record; it only moves the point where the next item is appended. lastPlaced
    // stays, so an item joined with the previous one still starts beside that item, not after the
    // wait.
    owner->duration += seconds;
}

void TweenEngine::AddCall(TweenHandle sequence, Tween::Callback callback) {
    {
        const TweenRecord* owner = Find(sequence);
        if (!owner || owner->kind != Kind::Sequence)
            throw Error("TweenSequence: the sequence has ended or is not a sequence");
    }
    // A call keeps its function as its completion, which Complete runs. It is not listed in
    // m_Active, so when Place refuses it nothing else would free the record; Place throws before
    // linking anything, so freeing it here is enough.
    const std::uint32_t index = Allocate(Kind::Call);
    Rec(index).onCompleted = std::move(callback);
    try {
        Place(sequence, HandleOf(index), false);
    } catch (...) {
        Free(index);
        throw;
    }
}

// --- records

TweenRecord* TweenEngine::Find(TweenHandle handle) {
    return const_cast<TweenRecord*>(static_cast<const TweenEngine*>(this)->Find(handle));
}

// Returns null for an index out of range, for a handle whose record has been freed since, and for
// an ended tween. An item counts as ended as soon as its sequence has, although its own phase
// stays live until both are freed.
const TweenRecord* TweenEngine::Find(TweenHandle handle) const {
    if (handle.index >= Capacity())
        return nullptr;
    const TweenRecord& record = Rec(handle.index);
    if (StepState(handle.index).generation != handle.generation || record.phase != Phase::Live)
        return nullptr;
    if (record.parent != None && Rec(record.parent).phase != Phase::Live)
        return nullptr;
    return &record;
}

// Items of a sequence are run by their sequence: controlling one alone is a mistake worth a loud stop.
// Any control may change what a step does, so the tween's next step takes the full path.
TweenRecord* TweenEngine::FindForControl(TweenHandle handle, const char* operation) {
    TweenRecord* record = Find(handle);
    if (record && record->parent != None)
        throw Error(fmt::format("TweenEngine: cannot {} a tween that belongs to a sequence; use the sequence",
                                operation));
    if (record) {
        StepState(handle.index).armed = false;
        StepState(handle.index).waiting = false;
        record->quick = false;
    }
    return record;
}

// AddChunk refills the free list or throws, so a head is there afterwards. Only kind and phase
// need setting, as records on the list are in their default state, from AddChunk or from Free.
std::uint32_t TweenEngine::Allocate(Kind kind) {
    if (m_FreeHead == None)
        AddChunk();
    const std::uint32_t index = m_FreeHead;
    TweenRecord& record = Rec(index);
    m_FreeHead = record.nextFree;
    record.nextFree = None;
    record.kind = kind;
    record.phase = Phase::Live;
    ++m_InUse;
    return index;
}

// The flags stand for callables the caller stores afterwards. All checks come before Allocate, so
// a refused tween leaves no record behind.
std::uint32_t TweenEngine::Create(Kind kind, float duration, bool hasGetter, bool hasSetter,
                                  TweenRecord::Source source, const char* what) {
    if (!std::isfinite(duration) || duration < 0.0f)
        throw Error(fmt::format(
            "TweenEngine::{}: the duration must be a finite number of seconds >= 0, got {}", what, duration));
    if (!hasSetter)
        throw Error(fmt::format("TweenEngine::{}: a tween needs a setter", what));
    if (!hasGetter && source != TweenRecord::Source::Given)
        throw Error(fmt::format("TweenEngine::{}: a tween needs a getter", what));
    const std::uint32_t index = Allocate(kind);
    TweenRecord& record = Rec(index);
    record.duration = duration;
    record.source = source;
    m_Active.push_back(HandleOf(index));
    return index;
}

void TweenEngine::AddChunk() {
    // Keeps every record index below None, which marks the end of the chains.
    if (m_Chunks.size() >= (std::size_t{None} >> ChunkShift))
        throw Error("TweenEngine: out of tween records");
    // Chunks are separate heap arrays that stay where they are when the tables grow. References to
    // records and step states therefore survive a callback that makes new tweens.
    m_StepChunks.push_back(std::make_unique<TweenStepState[]>(ChunkSize));
    m_Chunks.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    const std::uint32_t first = static_cast<std::uint32_t>((m_Chunks.size() - 1) * ChunkSize);
    // Link from the back so the lowest index is handed out first.
    for (std::uint32_t i = ChunkSize; i-- > 0;) {
        Rec(first + i).nextFree = m_FreeHead;
        m_FreeHead = first + i;
    }
}

void TweenEngine::Free(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    // Items are freed with their sequence. The next link is read first, because Free wipes it.
    for (std::uint32_t child = record.firstChild; child != None;) {
        const std::uint32_t next = Rec(child).nextSibling;
        Free(child);
        child = next;
    }
    // Comes before the reset below, which erases the target and the neighbours it needs.
    Unlink(index);
    TweenStepState& state = StepState(index);
    // The new generation makes every handle to the old tween stale. When the counter wraps around
    // to 0 it is moved on to 1.
    std::uint32_t generation = state.generation + 1;
    if (generation == 0)
        generation = 1;
    // Ended and made afresh in place: assigning a fresh record would build one and move it over this
    // one member by member.
    record.~TweenRecord();
    new (&record) TweenRecord{};
    state = TweenStepState{};
    // Put back after the reset, which would otherwise forget how many times the record has been
    // used.
    state.generation = generation;
    record.nextFree = m_FreeHead;
    m_FreeHead = index;
    --m_InUse;
}

// New tweens go to the head of their target's chain.
void TweenEngine::Link(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    // Link and Unlink both take the key from Raw, so a record leaves the chain it was filed under.
    const Object* const target = record.target.Raw();
    if (!target)
        return;
    const std::uint32_t head = m_Targets.Head(target);
    record.prevOnTarget = None;
    record.nextOnTarget = head;
    if (head != None)
        Rec(head).prevOnTarget = index;
    m_Targets.SetHead(target, index);
}

void TweenEngine::Unlink(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    const Object* const target = record.target.Raw();
    if (!target)
        return;
    // Without a previous neighbour the record is the head, so the head moves on to the next one;
    // None there leaves the chain empty.
    if (record.prevOnTarget != None)
        Rec(record.prevOnTarget).nextOnTarget = record.nextOnTarget;
    else
        m_Targets.SetHead(target, record.nextOnTarget);
    if (record.nextOnTarget != None)
        Rec(record.nextOnTarget).prevOnTarget = record.prevOnTarget;
    record.prevOnTarget = None;
    record.nextOnTarget = None;
}

// --- stepping

void TweenEngine::Step(std::uint32_t index, double delta) {
    TweenRecord& record = Rec(index);
    // Tested before the pause, so a paused tween whose target is destroyed still ends.
    if (TargetGone(record)) {
        Silence(record);
        return;
    }
    if (record.paused)
        return;
    TweenStepState& state = StepState(index);
    state.elapsed += delta;
    // Still in its delay: a seek would find nothing to play (a call has no delay of its own). The next
    // steps only count the time while they stay in it (the same test, on the update's fast path).
    if (record.kind != Kind::Call && state.elapsed < record.delay - Tolerance) {
        state.armed = false;
        state.waiting = true;
        // With a delay of 0.5 the fast path counts time up to 0.499999; the step that reaches it
        // comes back here and starts the tween.
        state.boundary = record.delay - Tolerance;
        // Null means there is no target, and the fast path then skips the life test.
        state.life = record.hasTarget ? record.target.LifeToken().get() : nullptr;
        return;
    }
    state.waiting = false;
    // Only ArmSequence sets quick, so this branch is for sequences.
    if (record.quick && state.elapsed < record.quickUntil) {
        PlaySequenceQuickly(index, state.elapsed);
        return;
    }
    // Seek comes first: Arm copies the start value and the loop that Seek has just settled.
    Seek(index, state.elapsed, true);
    Arm(index);
}

void TweenEngine::Arm(std::uint32_t index) {
    const TweenRecord& record = Rec(index);
    TweenStepState& state = StepState(index);
    state.armed = false;
    if (record.kind == Kind::Sequence) {
        ArmSequence(index);
        return;
    }
    // Relies on the order of the kinds: those after Vec4 are refused. The fast path only eases
    // between start and end and runs no callbacks, which rules out punches and tweens with an
    // update callback; items are moved by their sequence.
    if (record.kind > Kind::Vec4 || record.punch || record.parent != None || record.phase != Phase::Live ||
        !record.started || record.done || record.paused || record.hasOnUpdated || !(record.duration > 0.0) ||
        TargetGone(record))
        return;
    // A delay set after the start holds the tween again until the clock reaches it.
    const double active = state.elapsed - record.delay;
    if (!(active >= -Tolerance))
        return;
    // With a duration of 2 and active 5 the loop is 2: it began at 4 and the fast path may run
    // until just short of 6.
    const double loop = LoopAt(record, std::max(0.0, active));
    // Twice the rounding allowance short of the loop's end: a step past it could end the loop.
    const double boundary = (loop + 1.0) * record.duration - 2.0 * Tolerance;
    if (!(active < boundary))
        return;
    // These are copies, so any change to the settings must disarm the tween, as FindForControl
    // does.
    state.loopBegin = loop * record.duration;
    state.boundary = boundary;
    state.life = record.hasTarget ? record.target.LifeToken().get() : nullptr;
    state.floatSetter =
        record.kind == Kind::Float ? std::get_if<TweenRecord::Setter<float>>(&record.set) : nullptr;
    state.delay = record.delay;
    state.inverseDuration = static_cast<float>(1.0 / record.duration);
    state.from = record.start.x;
    state.change = record.end.x - record.start.x;
    state.ease = static_cast<std::uint8_t>(record.ease);
    state.backward = record.loopMode == Tween::LoopMode::BackAndForth && IsOdd(loop);
    state.armed = true;
}

// Finds out until when a sequence that plays once needs no walk over its items. Until that moment
// at most one item is playing, and none starts, ends or is called.
void TweenEngine::ArmSequence(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    record.quick = false;
    if (record.phase != Phase::Live || !record.started || record.done || record.paused || record.endless ||
        record.loops != 1 || record.loopIndex != 0.0 || !(record.duration > 0.0) || TargetGone(record))
        return;
    // Bounds on the sequence's time, each twice the rounding allowance short of the moment: the end of its
    // loop, and for each item not yet done the moment it starts (a call: is made) or, playing, ends.
    double until = record.duration - 2.0 * Tolerance;
    std::uint32_t playing = None;
    for (std::uint32_t item = record.firstChild; item != None; item = Rec(item).nextSibling) {
        const TweenRecord& entry = Rec(item);
        if (entry.done)
            continue;
        // A target may go at any time, which silences the item at the next step.
        if (entry.hasTarget)
            return;
        if (entry.kind == Kind::Call) {
            until = std::min(until, entry.position - 2.0 * Tolerance);
        } else if (!entry.started) {
            // The item starts when its own delay is over, not at its position.
            until = std::min(until, entry.position + entry.delay - 2.0 * Tolerance);
        } else {
            // The quick path moves a single item, so a second one playing at the same time needs
            // the full walk.
            if (playing != None || entry.loops == Tween::Endless)
                return;
            playing = item;
            until = std::min(until, entry.position + Span(entry) - 2.0 * Tolerance);
        }
    }
    // Turns sequence time into clock time. With a delay of 1, a length of 4, an item playing from
    // 0 to 2 and the next one at 2 with a delay of 0.5, until is 2 and quickUntil 3, less the
    // allowance.
    const double quickUntil = record.delay + until;
    if (!(StepState(index).elapsed < quickUntil))
        return;
    record.quick = true;
    record.playingItem = playing;
    record.quickUntil = quickUntil;
}

// Inside its only loop the sequence's time is its clock less its delay, and the items other than the
// playing one find nothing to do (SeekSequence, PlayItems and SeekValue by the same arithmetic).
void TweenEngine::PlaySequenceQuickly(std::uint32_t index, double time) {
    TweenRecord& record = Rec(index);
    const double local = std::max(0.0, time - record.delay);
    if (record.playingItem != None) {
        // Taken before the value is written, because the setter or the update callback may stop or
        // rewind the sequence. The test below then leaves prevLocal as the rewind set it.
        const std::uint32_t epoch = record.epoch;
        TweenRecord& item = Rec(record.playingItem);
        // At a local time of 2.5, an item at position 2 with a delay of 0.25 has been active for
        // 0.25.
        const double itemTime = local - item.position;
        const double active = std::max(0.0, itemTime - item.delay);
        // A plain item playing once eases straight to its value, as WriteAt and WriteProgress would.
        if (item.loops == 1 && !item.punch && item.duration > 0.0)
            Blend(item, Ease::Evaluate(item.ease,
                                       static_cast<float>(std::clamp(active / item.duration, 0.0, 1.0))));
        else
            WriteAt(item, active);
        if (item.hasOnUpdated)
            Notify(record.playingItem, &TweenRecord::onUpdated);
        if (record.phase != Phase::Live || record.epoch != epoch)
            return;
    }
    record.prevLocal = local;
}

// The time is counted on the record's own terms: from its first update for a top-level tween, from
// its position for an item. It is therefore negative for items whose turn has not come.
void TweenEngine::Seek(std::uint32_t index, double time, bool notify) {
    switch (Rec(index).kind) {
    case Kind::Sequence:
        SeekSequence(index, time, notify);
        break;
    case Kind::Call:
        SeekCall(index, time, notify);
        break;
    default:
        SeekValue(index, time, notify);
        break;
    }
}

// The opening both kinds of step share: false when the item does not play at this time (done, its
// target gone, still in its delay, or stopped by its own start callback).
bool TweenEngine::Enter(std::uint32_t index, double time, bool notify) {
    TweenRecord& record = Rec(index);
    if (record.done)
        return false;
    if (TargetGone(record)) {
        Silence(record);
        return false;
    }
    if (time < record.delay - Tolerance)
        return false;
    if (!record.started) {
        record.started = true;
        // Resets and rewinds keep hasStart, so a replay runs from the value first captured instead
        // of reading again.
        if (record.kind != Kind::Sequence && !record.hasStart)
            CaptureStart(record);
        if (notify && record.onStarted && !Notify(index, &TweenRecord::onStarted))
            return false;
    }
    return true;
}

void TweenEngine::SeekValue(std::uint32_t index, double time, bool notify) {
    if (!Enter(index, time, notify))
        return;
    TweenRecord& record = Rec(index);
    const double active = std::max(0.0, time - record.delay);
    // Span less the delay is the time all loops take. With a duration of 0.5 and 3 loops, active
    // 1.4999995 already counts as the end. A zero duration ends on the first step past the delay.
    const bool last = record.loops != Tween::Endless && active >= Span(record) - record.delay - Tolerance;
    if (last)
        WriteExact(record, EndsAtEnd(record));
    else
        WriteAt(record, active);
    if (notify && record.hasOnUpdated && !Notify(index, &TweenRecord::onUpdated))
        return;
    if (last)
        Complete(index, notify);
}

// Runs the call at the first time that reaches its position, however far past it. The done flag
// then holds it back until the items are reset.
void TweenEngine::SeekCall(std::uint32_t index, double time, bool notify) {
    if (Rec(index).done || time < -Tolerance)
        return;
    Complete(index, notify);
}

// Splits the time into a loop and a local time in it, then moves the items there. With a length of
// 2, back and forth, an active time of 2.5 is loop 1 at local 0.5, played backward, so the items
// go to 1.5.
void TweenEngine::SeekSequence(std::uint32_t index, double time, bool notify) {
    if (!Enter(index, time, notify))
        return;
    TweenRecord& record = Rec(index);
    const double active = std::max(0.0, time - record.delay);
    const double length = record.duration;
    const bool last =
        !record.endless && record.loops != Tween::Endless && active >= length * record.loops - Tolerance;
    double loop = 0.0;
    double local = active;
    if (!record.endless) {
        // The end belongs to the last loop: three loops of 2 seconds at time 6 would divide to
        // loop 3, but the last one is loop 2, at its local end.
        if (last || length <= 0.0) {
            loop = record.loops == Tween::Endless ? 0.0 : record.loops - 1.0;
            local = length;
        } else {
            loop = WholePart((active + Tolerance) / length);
            // The allowance above can enter a loop a hair early, which makes the difference
            // slightly negative; the clamp takes it to 0.
            local = std::clamp(active - loop * length, 0.0, length);
        }
    }
    const bool backAndForth = record.loopMode == Tween::LoopMode::BackAndForth;
    // A step that spans several loops goes straight from the loop it was in to the one it lands
    // in.
    if (loop != record.loopIndex) {
        // Play the loop that ended to its end, then set the items up for the new one.
        const bool wasBackward = backAndForth && IsOdd(record.loopIndex);
        if (!PlayItems(index, wasBackward ? 0.0 : length, wasBackward, notify))
            return;
        // A restarting loop puts the start values back. Going back and forth, the next loop begins
        // where the last one ended, so only the flags are cleared.
        ResetItems(index, !backAndForth);
        record.loopIndex = loop;
        // A reverse loop enters from the far end, and SeekBack needs that as its previous time.
        record.prevLocal = backAndForth && IsOdd(loop) ? length : 0.0;
    }
    const bool backward = backAndForth && IsOdd(loop);
    if (!PlayItems(index, backward ? length - local : local, backward, notify))
        return;
    if (last)
        Complete(index, notify);
}

// Moves every item to the sequence time local; false when a callback stopped, finished or rewound the
// sequence.
bool TweenEngine::PlayItems(std::uint32_t sequence, double local, bool backward, bool notify) {
    TweenRecord& owner = Rec(sequence);
    const std::uint32_t epoch = owner.epoch;
    for (std::uint32_t item = owner.firstChild; item != None; item = Rec(item).nextSibling) {
        const double position = Rec(item).position;
        // Going backward also passes the time of the last step, which tells SeekBack whether the
        // item's stretch has been left already.
        if (backward)
            SeekBack(item, local - position, owner.prevLocal - position);
        else
            Seek(item, local - position, notify);
        if (owner.phase != Phase::Live || owner.epoch != epoch)
            return false;
    }
    owner.prevLocal = local;
    return true;
}

// A sequence playing in reverse moves its items through the values they showed, without callbacks.
void TweenEngine::SeekBack(std::uint32_t item, double time, double previousTime) {
    TweenRecord& record = Rec(item);
    // Without a captured start the item never played, and there is nothing to take back.
    if (record.kind == Kind::Call || !record.hasStart)
        return;
    if (TargetGone(record))
        return;
    const double span = Span(record);
    // Skips an item whose start was already passed and one whose end is not reached yet. For an
    // item at 1 lasting 1, a step from 1.2 to 0.8 still writes its start, as active is clamped to
    // 0; the step after that is skipped.
    if (previousTime < -Tolerance || (record.loops != Tween::Endless && time > span + Tolerance))
        return;
    const double active = std::max(0.0, time - record.delay);
    if (record.loops != Tween::Endless && active >= span - record.delay - Tolerance)
        WriteExact(record, EndsAtEnd(record));
    else
        WriteAt(record, active);
}

void TweenEngine::ResetItems(std::uint32_t sequence, bool writeStart) {
    // Goes from last to first, so when several items animate the same value, the start of the
    // earliest is written last and remains.
    for (std::uint32_t item = Rec(sequence).lastChild; item != None; item = Rec(item).prevSibling) {
        TweenRecord& record = Rec(item);
        // Only items that ran have changed anything that needs putting back.
        if (writeStart && record.kind != Kind::Call && record.hasStart && record.started &&
            !TargetGone(record))
            WriteExact(record, false);
        record.started = false;
        record.done = false;
    }
}

// --- ending

void TweenEngine::FinishRecord(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    if (record.done)
        return;
    if (TargetGone(record)) {
        Silence(record);
        return;
    }
    // A call not made yet is made now, so finishing an endless sequence skips none of its calls.
    if (record.kind == Kind::Call) {
        Complete(index, true);
        return;
    }
    if (record.kind == Kind::Sequence) {
        if (!record.endless && record.loops != Tween::Endless) {
            TweenStepState& state = StepState(index);
            // The finish is a seek to the end of the last loop: a delay of 1 with three loops of 2
            // gives 7.
            state.elapsed = record.delay + record.duration * record.loops;
            SeekSequence(index, state.elapsed, true);
            return;
        }
        // Without an end there is no time to seek to, so each item is finished once, in order, and
        // then the sequence completes.
        if (!record.started) {
            record.started = true;
            if (record.onStarted && !Notify(index, &TweenRecord::onStarted))
                return;
        }
        const std::uint32_t epoch = record.epoch;
        for (std::uint32_t item = record.firstChild; item != None; item = Rec(item).nextSibling) {
            FinishRecord(item);
            if (record.phase != Phase::Live || record.epoch != epoch)
                return;
        }
        Complete(index, true);
        return;
    }
    // A tween finished before its first step still captures its start: when the getter supplies
    // the end value, there would be no end to write without it.
    if (!record.started) {
        record.started = true;
        if (!record.hasStart)
            CaptureStart(record);
        if (record.onStarted && !Notify(index, &TweenRecord::onStarted))
            return;
    }
    WriteExact(record, record.loops == Tween::Endless || EndsAtEnd(record));
    if (record.onUpdated && !Notify(index, &TweenRecord::onUpdated))
        return;
    Complete(index, true);
}

void TweenEngine::RewindRecord(std::uint32_t index) {
    TweenRecord& record = Rec(index);
    if (record.kind == Kind::Sequence)
        ResetItems(index, true);
    else if (record.hasStart && record.started && !TargetGone(record))
        WriteExact(record, false);
    StepState(index).elapsed = 0.0;
    record.started = false;
    record.done = false;
    record.loopIndex = 0.0;
    record.prevLocal = 0.0;
}

// Top-level records end here, before the completion runs, so the completion sees them as ended.
void TweenEngine::Complete(std::uint32_t index, bool notify) {
    TweenRecord& record = Rec(index);
    record.done = true;
    // An item is only marked done. Its record lives on with the sequence, which may play it again.
    if (record.parent == None)
        record.phase = Phase::Ended;
    if (notify && record.onCompleted)
        Notify(index, &TweenRecord::onCompleted);
}

// Runs a callback the caller has found to be set. Returns true when the tween, or for an item its
// sequence, was neither ended nor rewound meanwhile, so the caller may go on with its step.
bool TweenEngine::Notify(std::uint32_t index, Tween::Callback TweenRecord::*which) {
    TweenRecord& record = Rec(index);
    const std::uint32_t ownerIndex = record.parent == None ? index : record.parent;
    const TweenRecord& owner = Rec(ownerIndex);
    const std::uint32_t epoch = owner.epoch;
    // Complete ends a top-level tween before its completion runs, so the result is false there;
    // Complete does not use it.
    const bool wasLive = owner.phase == Phase::Live;
    record.calling = true;
    try {
        (record.*which)();
    } catch (...) {
        // Cleared on this way out too, or SetCallback would refuse this tween from then on.
        record.calling = false;
        throw;
    }
    record.calling = false;
    return wasLive && owner.phase == Phase::Live && owner.epoch == epoch;
}

void TweenEngine::SetCallback(TweenHandle handle, Tween::Callback TweenRecord::*which,
                              Tween::Callback callback) {
    TweenRecord* record = FindForControl(handle, "set a callback of");
    if (!record)
        return;
    // Replacing a callable would destroy it while its own code is still running.
    if (record->calling)
        throw Error("TweenEngine: a tween's callbacks cannot be replaced while one of them runs");
    (record->*which) = std::move(callback);
    // Stepping tests this flag instead of the callable, so the two must change together.
    record->hasOnUpdated = static_cast<bool>(record->onUpdated);
}

// --- values

bool TweenEngine::TargetGone(const TweenRecord& record) const {
    // hasTarget tells a tween whose target was destroyed from one that never had any.
    return record.hasTarget && !record.target;
}

// Ends the tween without a write or a callback. An item is only marked done, so the rest of its
// sequence plays on.
void TweenEngine::Silence(TweenRecord& record) {
    if (record.parent == None)
        record.phase = Phase::Ended;
    else
        record.done = true;
}

// Reads the value through the getter of the record's kind. The value is packed into four floats
// whatever its type, so the blending can share one form; a Turn stores angles in degrees.
void TweenEngine::CaptureStart(TweenRecord& record) {
    glm::vec4 value{0.0f};
    switch (record.kind) {
    case Kind::Float:
        value = TweenRecord::Pack(std::get<TweenRecord::Getter<float>>(record.get)());
        break;
    case Kind::Vec2:
        value = TweenRecord::Pack(std::get<TweenRecord::Getter<glm::vec2>>(record.get)());
        break;
    case Kind::Vec3:
        value = TweenRecord::Pack(std::get<TweenRecord::Getter<glm::vec3>>(record.get)());
        break;
    case Kind::Vec4:
        value = TweenRecord::Pack(std::get<TweenRecord::Getter<glm::vec4>>(record.get)());
        break;
    case Kind::Rotation:
        value = TweenRecord::Pack(std::get<TweenRecord::Getter<glm::quat>>(record.get)());
        break;
    case Kind::Turn:
        value = glm::vec4(EulerFromQuat(std::get<TweenRecord::Getter<glm::quat>>(record.get)()), 0.0f);
        break;
    case Kind::Sequence:
    case Kind::Call:
        return;
    }
    // With ReadsEnd the value found is where the tween arrives, and the start is left as it was
    // given.
    if (record.source == TweenRecord::Source::ReadsEnd)
        record.end = value;
    else
        record.start = value;
    record.hasStart = true;
}

void TweenEngine::WriteAt(TweenRecord& record, double active) {
    const double length = record.duration;
    // A zero duration has no fraction to ease, and dividing by it must be avoided.
    if (length <= 0.0) {
        WriteExact(record, true);
        return;
    }
    const double loops = active / length;
    if (record.loops == 1) {
        WriteProgress(record, static_cast<float>(std::clamp(loops, 0.0, 1.0)));
        return;
    }
    const double loop = LoopAt(record, active);
    // LoopAt may round up to the next loop a hair early, which the clamp absorbs. With a duration
    // of 2 and active 2.5, loop 1 has played 0.25, or 0.75 when it runs in reverse.
    double played = std::clamp(loops - loop, 0.0, 1.0);
    if (record.loopMode == Tween::LoopMode::BackAndForth && IsOdd(loop))
        played = 1.0 - played;
    WriteProgress(record, static_cast<float>(played));
}

double TweenEngine::LoopAt(const TweenRecord& record, double active) const {
    if (record.loops == 1)
        return 0.0;
    // The allowance is in seconds, so it is divided by the duration to become a share of a loop.
    // Callers make sure the duration is above zero.
    const double loop = WholePart(active / record.duration + Tolerance / record.duration);
    // Capped at the last loop: at its very end a tween of 3 loops is still in loop 2.
    return record.loops == Tween::Endless ? loop : std::min(loop, record.loops - 1.0);
}

void TweenEngine::WriteExact(TweenRecord& record, bool atEnd) {
    // A punch swings around its start and comes back to it, so both of its ends are the start
    // value.
    if (record.punch)
        Apply(record, record.start);
    else if (record.kind == Kind::Turn)
        Apply(record, TweenRecord::Pack(QuatFromEuler(glm::vec3(atEnd ? record.end : record.start))));
    else
        Apply(record, atEnd ? record.end : record.start);
}

void TweenEngine::WriteProgress(TweenRecord& record, float played) {
    if (record.punch) {
        // For a punch, end holds the size of the swing, not a value to arrive at, and the easing
        // is not used.
        Apply(record, record.start + record.end * PunchWave(played, record.vibrations, record.elasticity));
        return;
    }
    Blend(record, Ease::Evaluate(record.ease, played));
}

// Nothing clamps eased here, so a value outside 0 to 1 carries a number or vector past its start
// or end.
void TweenEngine::Blend(TweenRecord& record, float eased) {
    switch (record.kind) {
    case Kind::Rotation:
        Apply(record, TweenRecord::Pack(glm::slerp(TweenRecord::UnpackQuat(record.start),
                                                   TweenRecord::UnpackQuat(record.end), eased)));
        break;
    case Kind::Turn:
        Apply(record,
              TweenRecord::Pack(QuatFromEuler(glm::vec3(record.start) +
                                              (glm::vec3(record.end) - glm::vec3(record.start)) * eased)));
        break;
    case Kind::Float:
        (*std::get_if<TweenRecord::Setter<float>>(&record.set))(record.start.x +
                                                                (record.end.x - record.start.x) * eased);
        break;
    default:
        Apply(record, record.start + (record.end - record.start) * eased);
        break;
    }
}

// The setter stored must match the kind, since the pointer is used without a test. Rotation and
// Turn both hold a quaternion setter, so a Turn's angles are converted before they get here.
void TweenEngine::Apply(TweenRecord& record, glm::vec4 value) {
    switch (record.kind) {
    case Kind::Float:
        (*std::get_if<TweenRecord::Setter<float>>(&record.set))(value.x);
        break;
    case Kind::Vec2:
        (*std::get_if<TweenRecord::Setter<glm::vec2>>(&record.set))(glm::vec2(value));
        break;
    case Kind::Vec3:
        (*std::get_if<TweenRecord::Setter<glm::vec3>>(&record.set))(glm::vec3(value));
        break;
    case Kind::Vec4:
        (*std::get_if<TweenRecord::Setter<glm::vec4>>(&record.set))(value);
        break;
    case Kind::Rotation:
    case Kind::Turn:
        (*std::get_if<TweenRecord::Setter<glm::quat>>(&record.set))(TweenRecord::UnpackQuat(value));
        break;
    case Kind::Sequence:
    case Kind::Call:
        break;
    }
}

// Whether the last loop leaves the value at the end (or, played in reverse, back at the start).
bool TweenEngine::EndsAtEnd(const TweenRecord& record) const {
    // Loops count from 0: back and forth, 2 loops end with loop 1, which is odd and finishes at
    // the start, while 3 loops finish at the end.
    return record.loopMode == Tween::LoopMode::Restart || record.loops == Tween::Endless ||
           !IsOdd(record.loops - 1.0);
}

// Delay plus every loop; for an endless record only the delay and one loop.
double TweenEngine::Span(const TweenRecord& record) const {
    const double loops = record.loops == Tween::Endless ? 1.0 : record.loops;
    return record.delay + record.duration * loops;
}

} // namespace Platform

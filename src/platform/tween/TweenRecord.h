#pragma once

#include <cstdint>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

// One pooled tween, sequence or sequence call, as the tween engine keeps it. Values of every kind are
// held as four floats: x for a float, xy, xyz, xyzw for the vectors, a quaternion as (x, y, z, w), Euler
// angles in degrees as xyz. Its clock and generation live in its TweenStepState. Engine-internal: the game
// goes through Tween and TweenSequence.
struct alignas(64) TweenRecord {
    static constexpr std::uint32_t None = TweenHandle::NoIndex;

    enum class Kind : std::uint8_t { Float, Vec2, Vec3, Vec4, Rotation, Turn, Sequence, Call };
    enum class Phase : std::uint8_t { Free, Live, Ended };
    // Which value the getter gives when the tween starts.
    enum class Source : std::uint8_t { ReadsStart, ReadsEnd, Given };

    template <typename T> using Setter = Tween::Setter<T>;
    template <typename T> using Getter = Tween::Getter<T>;
    using Setters = std::variant<std::monostate, Setter<float>, Setter<glm::vec2>, Setter<glm::vec3>,
                                 Setter<glm::vec4>, Setter<glm::quat>>;
    using Getters = std::variant<std::monostate, Getter<float>, Getter<glm::vec2>, Getter<glm::vec3>,
                                 Getter<glm::vec4>, Getter<glm::quat>>;

    // First, on a cache line of its own: an armed float tween reads only the setter here, the rest of
    // its step comes from its TweenStepState.
    alignas(64) Setters set;

    // Read by a full step: when a tween starts, changes loop, completes, or plays in a sequence.
    double duration = 0.0; // one loop; for a sequence the length of its laid-out items
    float delay = 0.0f;
    int loops = 1;               // Tween::Endless for no end
    std::uint32_t parent = None; // the sequence holding it
    Kind kind = Kind::Float;
    Phase phase = Phase::Free;
    Source source = Source::ReadsStart;
    Ease::Type ease = Ease::Default;
    Tween::LoopMode loopMode = Tween::LoopMode::Restart;
    bool paused = false;
    bool started = false;  // in the current play (for a sequence item: in the sequence's current loop)
    bool done = false;     // a sequence item that has completed in the sequence's current loop
    bool hasStart = false; // start (or, for a "from" tween, end) has been read from the getter
    bool punch = false;
    bool hasTarget = false;
    bool hasOnUpdated = false;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f}; // for a punch: the amount

    // Cold: read when a tween starts, calls back, ends or is looked up by target.
    bool calling = false;    // one of its callbacks is running
    bool endless = false;    // a sequence holding an item without end
    std::uint32_t epoch = 0; // changes when the game stops, finishes or rewinds it
    Getters get;
    Ref<const Object> target;
    Tween::Callback onStarted;
    Tween::Callback onUpdated;
    Tween::Callback onCompleted; // for a call item: the call

    int vibrations = 0;
    float elasticity = 0.0f;

    // Sequence layout: items chained in the order they were added, each at a position on the timeline.
    std::uint32_t firstChild = None;
    std::uint32_t lastChild = None;
    std::uint32_t nextSibling = None;
    std::uint32_t prevSibling = None;
    double position = 0.0;
    double lastPlaced = 0.0; // where the item added last by Then or ThenCall sits
    double loopIndex = 0.0;
    double prevLocal = 0.0; // the sequence's time within its loop at the previous step
    // A sequence on its quick path: while its clock stays below quickUntil, a step moves only playingItem
    // (None when no item plays), every other item doing nothing until then. Off once it is controlled.
    bool quick = false;
    std::uint32_t playingItem = None;
    double quickUntil = 0.0;

    // The chain of tweens on one target.
    std::uint32_t prevOnTarget = None;
    std::uint32_t nextOnTarget = None;

    std::uint32_t nextFree = None;

    template <typename T> static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, float>)
            return Kind::Float;
        else if constexpr (std::is_same_v<T, glm::vec2>)
            return Kind::Vec2;
        else if constexpr (std::is_same_v<T, glm::vec3>)
            return Kind::Vec3;
        else
            return Kind::Vec4;
    }
    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static glm::vec4 Pack(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
    static glm::vec4 Pack(glm::vec3 v) { return {v, 0.0f}; }
    static glm::vec4 Pack(glm::vec4 v) { return v; }
    static glm::vec4 Pack(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat UnpackQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

} // namespace Platform

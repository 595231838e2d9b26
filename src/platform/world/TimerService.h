#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/base/Object.h"

namespace Platform {

// One-shot timers in game time. A timer fires in the first frame in which its duration has passed; one
// bound to an owner never fires once the owner is destroyed (and is dropped by the next update that looks
// at the timers, which is one at or after the earliest due time).
class TimerService {
public:
    using Id = std::uint64_t;

    Id After(double now, float seconds, std::function<void()> callback, Ref<Object> owner = {});
    void Cancel(Id id);
    std::size_t PendingCount() const;
    // Fires every due timer; timers registered by a callback are first checked in the next frame.
    void Update(double now);

private:
    struct Entry {
        Id id = 0;
        double dueAt = 0.0;
        std::function<void()> callback;
        Ref<Object> owner;
        bool bound = false;
        bool cancelled = false;
    };
    // Makes due the earliest time at which Update has a timer to fire or to drop (a time that is not a
    // number counts as due at once, as such a timer fires at the next update).
    void NoteDue(double dueAt);

    std::vector<Entry> m_Entries;
    Id m_NextId = 1;
    // Before this time no timer is due, so Update has nothing to look at.
    double m_NextDueAt = std::numeric_limits<double>::infinity();
};

} // namespace Platform

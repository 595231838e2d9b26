#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Object.h"

namespace Platform {

// One-shot timers in game time. A timer fires in the first frame in which its duration has passed; one
// bound to an owner is dropped once the owner is destroyed.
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
    std::vector<Entry> m_Entries;
    Id m_NextId = 1;
};

} // namespace Platform

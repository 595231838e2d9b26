/*
 * Holds one-shot timers in a list and runs their callbacks once game time reaches their due time.
 * After appends an entry and keeps m_NextDueAt at the earliest due time, which lets Update return
 * at once before then. Fired, cancelled and ownerless bound entries are only flagged during the
 * pass and erased together at its end.
 */
#include "platform/world/TimerService.h"

#include <algorithm>

namespace Platform {

TimerService::Id TimerService::After(double now, float seconds, std::function<void()> callback,
                                     Ref<Object> owner) {
    const Id id = m_NextId++;
    // Recorded now, because later an empty owner could mean either that none was given or that it
    // was destroyed.
    const bool bound = static_cast<bool>(owner);
    const double dueAt = now + static_cast<double>(seconds);
    m_Entries.push_back({id, dueAt, std::move(callback), std::move(owner), bound, false});
    NoteDue(dueAt);
    return id;
}

void TimerService::NoteDue(double dueAt) {
    if (!(dueAt >= m_NextDueAt))
        m_NextDueAt = dueAt;
}

// Only flags the entry, so a callback may cancel timers while Update walks the list; an unknown or
// already fired id has no effect.
void TimerService::Cancel(Id id) {
    for (Entry& entry : m_Entries)
        if (entry.id == id)
            entry.cancelled = true;
}

std::size_t TimerService::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) {
        return !e.cancelled && !(e.bound && !e.owner);
    }));
}

void TimerService::Update(double now) {
    if (now < m_NextDueAt)
        return;
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_Entries[i].cancelled)
            continue;
        if (m_Entries[i].bound && !m_Entries[i].owner) {
            m_Entries[i].cancelled = true;
            continue;
        }
        if (now < m_Entries[i].dueAt)
            continue;
        m_Entries[i].cancelled = true;
        // The callback may add timers, which can move the entries: take it out first.
        std::function<void()> callback = std::move(m_Entries[i].callback);
        if (callback)
            callback();
    }
    m_Entries.erase(
        std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return e.cancelled; }),
        m_Entries.end());
    // NoteDue keeps the earlier time, so the search restarts from infinity; otherwise a fired
    // timer's time would remain and Update would scan the list every frame.
    m_NextDueAt = std::numeric_limits<double>::infinity();
    for (const Entry& entry : m_Entries)
        NoteDue(entry.dueAt);
}

} // namespace Platform

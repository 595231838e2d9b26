/*
 * Gives the held time when one is set, otherwise the system clock cut to whole seconds; Advance
 * shifts the held time and throws when there is none.
 */
#include "platform/base/WallClock.h"

#include <chrono>

#include "platform/base/Error.h"

namespace Platform {

std::int64_t WallClock::Now() const {
    if (m_Fake)
        return *m_Fake;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WallClock::Advance(std::int64_t seconds) {
    if (!m_Fake)
        throw Error("Only a fake wall clock can be moved: set it with SetFake first");
    *m_Fake += seconds;
}

} // namespace Platform

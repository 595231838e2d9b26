#pragma once

#include <cstdint>
#include <optional>

namespace Platform {

// The calendar time the player lives in, in whole seconds since 1970 (UTC): what a save is stamped with
// and what time away is measured against. It reads the system's clock unless a test holds it at a time of
// its own (SetFake), which then moves only when told (Advance), so time away is tested without waiting.
class WallClock {
public:
    std::int64_t Now() const;
    // From now on Now() is `seconds`, until UseSystem.
    void SetFake(std::int64_t seconds) { m_Fake = seconds; }
    // Moves a fake clock by `seconds` (either way); a clock that is not fake fails loudly.
    void Advance(std::int64_t seconds);
    void UseSystem() { m_Fake.reset(); }
    bool IsFake() const { return m_Fake.has_value(); }

private:
    std::optional<std::int64_t> m_Fake;
};

} // namespace Platform

#pragma once

#include <cstdint>

namespace Platform {

// Names one pooled tween record. The generation changes whenever the record is reused, so a handle
// kept after its tween ended matches nothing and every operation through it does nothing.
struct TweenHandle {
    static constexpr std::uint32_t NoIndex = 0xFFFFFFFFu;

    std::uint32_t index = NoIndex;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == NoIndex; }
    bool operator==(const TweenHandle&) const = default;
};

} // namespace Platform

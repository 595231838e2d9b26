#pragma once

#include <cstddef>
#include <new>

#include "platform/base/ObjectMemory.h"

namespace Platform {

// Hands out the blocks that objects' lives are kept in (a life with its counts) from the objects' own
// recycled memory (ObjectMemory): every object made takes one and every object gone gives one back.
template <typename T> class LifeAllocator {
public:
    using value_type = T;

    LifeAllocator() = default;
    template <typename U> LifeAllocator(const LifeAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
        if (count > MaxCount)
            throw std::bad_array_new_length();
        return static_cast<T*>(ObjectMemory::Take(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { ObjectMemory::Give(memory, count * sizeof(T)); }
    template <typename U> bool operator==(const LifeAllocator<U>& /*other*/) const noexcept { return true; }

private:
    static constexpr std::size_t MaxCount = static_cast<std::size_t>(-1) / sizeof(T);
};

} // namespace Platform

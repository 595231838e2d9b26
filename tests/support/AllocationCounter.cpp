/*
 * Counts heap allocations by replacing the global operator new, so that a test can measure the
 * code between Start() and Stop(). The operators raise a running total per thread, and the counter
 * takes the difference, so both calls must come from the same thread.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// With AddressSanitizer the operators are not replaced, the count stays 0 and Available() returns
// false.
#define STREAKLINE_COUNT_ALLOCATIONS 0
#else
#define STREAKLINE_COUNT_ALLOCATIONS 1
#endif

namespace {
// Each thread's own count: a frame's allocations are those of the thread that steps it, not of the
// save writer's thread working at the same time.
thread_local std::size_t t_Allocations = 0;
} // namespace

namespace Testing {

bool AllocationCounter::Available() {
    return STREAKLINE_COUNT_ALLOCATIONS != 0;
}

void AllocationCounter::Start() {
    m_Count = 0;
    m_StartTotal = t_Allocations;
}

void AllocationCounter::Stop() {
    m_Count = t_Allocations - m_StartTotal;
}

} // namespace Testing

#if STREAKLINE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    ++t_Allocations;
    // malloc(0) may return null, which would look like a failure, so one byte is requested
    // instead.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++t_Allocations;
    const std::size_t alignment = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 become 32.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

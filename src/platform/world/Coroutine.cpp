/*
 * Recycles coroutine frames and records when a waiting sequence may go on. Frames freed by
 * operator delete go onto static per-size lists, from which operator new takes them first;
 * ReserveFrames fills those lists ahead of time. The awaiters only write the resume conditions
 * into the promise, which Engine::ResumeCoroutines compares with its clock and frame count.
 */
#include "platform/world/Coroutine.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/world/Engine.h"

namespace Platform {

namespace {

// Coroutine frames are recycled per size class of 64 bytes up to 2 KiB; larger ones use the heap.
constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 32;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, Classes>& FreeLists() {
    static std::array<FreeBlock*, Classes> lists{};
    return lists;
}

// How many blocks each free list holds.
std::array<std::size_t, Classes>& FreeCounts() {
    static std::array<std::size_t, Classes> counts{};
    return counts;
}

std::size_t ClassOf(std::size_t size) {
    // Rounds up: 64 bytes give class 1, 65 give class 2.
    return (size + Granule - 1) / Granule;
}

// Puts a block of a size class on its free list.
void Recycle(void* memory, std::size_t sizeClass) {
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = FreeLists()[sizeClass];
    FreeLists()[sizeClass] = block;
    ++FreeCounts()[sizeClass];
}

} // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    // Class 31, 1984 bytes, is the largest recycled; operator delete must make the same split.
    if (sizeClass >= Classes)
        return ::operator new(size);
    FreeBlock*& head = FreeLists()[sizeClass];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        --FreeCounts()[sizeClass];
        return block;
    }
    // Allocates the whole class size, so the block later fits any frame of its class: 130 bytes
    // take 192.
    return ::operator new(sizeClass* Granule);
}

void Coroutine::promise_type::operator delete(void* memory, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= Classes) {
        ::operator delete(memory);
        return;
    }
    Recycle(memory, sizeClass);
}

void Coroutine::ReserveFrames(std::size_t largest, std::size_t count) {
    // Clamped to the recycled classes; 200 bytes fill classes 1 to 4.
    const std::size_t last = std::min(ClassOf(largest), Classes - 1);
    for (std::size_t sizeClass = 1; sizeClass <= last; ++sizeClass)
        while (FreeCounts()[sizeClass] < count)
            Recycle(::operator new(sizeClass* Granule), sizeClass);
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = other.m_Handle;
        // Leaves one owner, or both destructors would destroy the same frame.
        other.m_Handle = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_Handle)
        m_Handle.destroy();
}

void WaitForSeconds::await_suspend(Coroutine::Handle handle) const noexcept {
    const Engine& engine = Engine::Current();
    auto& promise = handle.promise();
    promise.waitsForTime = true;
    promise.resumeAtTime = engine.TimeExact() + static_cast<double>(seconds);
    // Even a zero wait begun in Update skips this frame's resume pass, which runs later.
    promise.resumeAtFrame = engine.FrameCount() + 1;
}

void NextFrame::await_suspend(Coroutine::Handle handle) const noexcept {
    const Engine& engine = Engine::Current();
    auto& promise = handle.promise();
    // Makes the scheduler ignore a resumeAtTime left by an earlier wait.
    promise.waitsForTime = false;
    promise.resumeAtFrame = engine.FrameCount() + 1;
}

} // namespace Platform

/*
 * For sizes it recycles, Give pushes a block onto the free list its size picks and Take pops the
 * newest from there, so both must be passed the same size.
 */
#include "platform/base/ObjectMemory.h"

#include <array>
#include <new>

namespace Platform {

namespace {

constexpr std::size_t Granule = 16;
// One more than 128, so that sizes 2033 to 2048 have a valid index.
constexpr std::size_t Classes = 2048 / Granule + 1;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Recycles = false;
#else
constexpr bool Recycles = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Static, so the blocks waiting stay reachable until the program ends.
std::array<FreeBlock*, Classes>& FreeLists() {
    static std::array<FreeBlock*, Classes> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule;
}

} // namespace

void* ObjectMemory::Take(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (!Recycles || sizeClass >= Classes)
        return ::operator new(size);
    FreeBlock*& head = FreeLists()[sizeClass];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    // The whole class is allocated: a block made for 20 bytes has 32 and can later serve a 32-byte
    // object.
    return ::operator new(sizeClass* Granule);
}

void ObjectMemory::Give(void* memory, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (!Recycles || sizeClass >= Classes) {
        ::operator delete(memory);
        return;
    }
    // The link sits in the returned block itself, so keeping it allocates nothing.
    auto* block = ::new (memory) FreeBlock{FreeLists()[sizeClass]};
    FreeLists()[sizeClass] = block;
}

} // namespace Platform

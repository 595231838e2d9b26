#pragma once

#include <cstddef>

namespace Platform {

// The memory of the engine's objects (scene objects and their components): blocks of each size class of
// 16 bytes up to 2 KiB are kept when an object goes and handed to the next object of that class, so that
// spawning and destroying in play does not pay the heap's bookkeeping each time; larger objects use the
// heap. The engine's objects are made and go on one thread at a time. Under the address sanitizer every
// block goes back to the heap, which then sees every use of an object's memory after it went.
class ObjectMemory {
public:
    static void* Take(std::size_t size);
    static void Give(void* memory, std::size_t size) noexcept;
};

} // namespace Platform

#pragma once

#include <cstddef>
#include <new>

namespace Platform {

// Hands out the blocks that objects' lives are kept in (a life with its counts) and takes them back for
// the next: every object made takes one and every object gone gives one back, which cost the heap more
// than the rest of the life. The engine's objects are made and go on one thread at a time, as its
// sequences' frames, whose blocks are recycled alike. Blocks waiting stay reachable until the program
// ends.
template <typename T> class LifeAllocator {
public:
    using value_type = T;

    LifeAllocator() = default;
    template <typename U> LifeAllocator(const LifeAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
        if (count != 1)
            return static_cast<T*>(::operator new(count * sizeof(T)));
        Block*& head = Head();
        if (Block* block = head) {
            head = block->next;
            return reinterpret_cast<T*>(block->bytes);
        }
        return reinterpret_cast<T*>(::new Block);
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        if (count != 1) {
            ::operator delete(memory);
            return;
        }
        Block* block = ::new (static_cast<void*>(memory)) Block;
        block->next = Head();
        Head() = block;
    }
    template <typename U> bool operator==(const LifeAllocator<U>& /*other*/) const noexcept { return true; }

private:
    union Block {
        Block* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static Block*& Head() {
        static Block* head = nullptr;
        return head;
    }
};

} // namespace Platform

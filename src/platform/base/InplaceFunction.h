/*
 * Stores a callable of erased type in a byte buffer inside the object. The converting constructor
 * builds it there and records two function pointers made for its type: one calls it, the other
 * copies, moves or destroys it. Both pointers are null exactly when nothing is stored, and
 * copying, moving and Reset work through them because the type is no longer known by then.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/base/Error.h"

namespace Platform {

template <typename Signature, std::size_t Capacity = 56> class InplaceFunction;

// A callable kept inside the object itself: no heap, ever. Anything callable with the signature whose
// size fits the capacity (and whose alignment is at most 8) can be stored; a bigger capture fails to
// compile. Stored callables must be copyable and must not throw when moved. Calling an empty one throws
// Platform::Error.
template <typename R, typename... Args, std::size_t Capacity> class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t StorageSize = Capacity;

    InplaceFunction() noexcept {}
    InplaceFunction(std::nullptr_t) {}

    // Without the first condition, copying a non-const InplaceFunction would pick this template
    // over the copy constructor and try to store the function inside itself.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InplaceFunction(F&& callable) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "the callable's captures are bigger than InplaceFunction holds");
        static_assert(alignof(Stored) <= StorageAlign, "the callable needs a stricter alignment than 8");
        static_assert(std::is_copy_constructible_v<Stored>, "InplaceFunction keeps copyable callables only");
        // Moving is noexcept here, so an exception from the callable's move would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "the callable must not throw when moved");
        ::new (static_cast<void*>(m_Storage)) Stored(std::forward<F>(callable));
        m_Invoke = &Invoke<Stored>;
        m_Manage = &Manage<Stored>;
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return m_Invoke != nullptr; }

    R operator()(Args... args) const {
        if (!m_Invoke)
            throw Error("InplaceFunction: called while empty");
        return m_Invoke(m_Storage, std::forward<Args>(args)...);
    }

    // Destroys the stored callable, leaving the function empty.
    void Reset() {
        if (m_Manage)
            m_Manage(Operation::Destroy, m_Storage, nullptr);
        m_Invoke = nullptr;
        m_Manage = nullptr;
    }

private:
    static constexpr std::size_t StorageAlign = 8;
    enum class Operation { Copy, Move, Destroy };
    using InvokeFn = R (*)(void*, Args&&...);
    using ManageFn = void (*)(Operation, void*, void*);

    template <typename Stored> static R Invoke(void* storage, Args&&... args) {
        return std::invoke(*static_cast<Stored*>(storage), std::forward<Args>(args)...);
    }

    // Copy and Move build a new object in self, which must hold no live one: callers are either
    // constructing or have just called Reset. Destroy ignores other.
    template <typename Stored> static void Manage(Operation operation, void* self, void* other) {
        Stored* const stored = static_cast<Stored*>(self);
        switch (operation) {
        case Operation::Copy:
            ::new (self) Stored(*static_cast<const Stored*>(other));
            break;
        case Operation::Move:
            ::new (self) Stored(std::move(*static_cast<Stored*>(other)));
            break;
        case Operation::Destroy:
            stored->~Stored();
            break;
        }
    }

    void CopyFrom(const InplaceFunction& other) {
        if (!other.m_Manage)
            return;
        // The pointers are set only after the copy has succeeded. If it throws during an
        // assignment, the target stays empty and its destructor does not touch unbuilt storage.
        other.m_Manage(Operation::Copy, m_Storage, const_cast<std::byte*>(other.m_Storage));
        m_Invoke = other.m_Invoke;
        m_Manage = other.m_Manage;
    }

    void MoveFrom(InplaceFunction& other) noexcept {
        if (!other.m_Manage)
            return;
        other.m_Manage(Operation::Move, m_Storage, other.m_Storage);
        m_Invoke = other.m_Invoke;
        m_Manage = other.m_Manage;
        // A moved-from callable still needs its destructor; Reset runs it and leaves other empty.
        other.Reset();
    }

    // The call pointer comes first so a call touches the fewest cache lines.
    InvokeFn m_Invoke = nullptr;
    ManageFn m_Manage = nullptr;
    // Mutable because the const call operator hands out a non-const pointer, so a stored callable
    // may change its own captures.
    alignas(StorageAlign) mutable std::byte m_Storage[Capacity];
};

} // namespace Platform

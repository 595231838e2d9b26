#pragma once

#include <cstddef>
#include <exception>

#include "platform/base/CoroutineSupport.h"

namespace Platform {

// A timed sequence: a routine that waits across frames. Write it as a C++ coroutine returning Coroutine
// and start it on a component; inside, `co_await WaitForSeconds{s}` waits s seconds of game time and
// `co_await NextFrame{}` waits for the next frame. Coroutine frames come from a recycling allocator, so
// starting sequences in steady play does not touch the heap.
class Coroutine {
public:
    struct promise_type {
        // What the sequence waits for: a time in game seconds, or a frame number.
        double resumeAtTime = 0.0;
        long long resumeAtFrame = 0;
        bool waitsForTime = false;
        std::exception_ptr failure;

        Coroutine get_return_object() {
            return Coroutine(CoroutineHandle<promise_type>::from_promise(*this));
        }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* memory, std::size_t size) noexcept;
    };
    using Handle = CoroutineHandle<promise_type>;

    // Makes sure `count` recycled frames of every size up to `largest` bytes are waiting, so that the
    // coroutines started afterwards take them instead of allocating (frames of one size are recycled for
    // coroutines of that size only, so a size's first use would otherwise allocate).
    static void ReserveFrames(std::size_t largest, std::size_t count);

    Coroutine() = default;
    explicit Coroutine(Handle handle) : m_Handle(handle) {}
    Coroutine(Coroutine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = {}; }
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Hands the frame over to the scheduler.
    Handle Release() {
        Handle handle = m_Handle;
        m_Handle = {};
        return handle;
    }

private:
    Handle m_Handle;
};

// Waits the given seconds of game time, counted from the frame in which the wait began.
struct WaitForSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace Platform

#pragma once

// The coroutine types under one name on every toolchain: the standard's where the library has them, else
// the earlier experimental ones (the web's C++ library), which the compiler accepts the same way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Platform {
template <typename Promise = void> using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
} // namespace Platform
#else
#include <experimental/coroutine>
namespace Platform {
template <typename Promise = void> using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
} // namespace Platform
#endif

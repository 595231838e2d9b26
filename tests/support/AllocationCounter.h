#pragma once

#include <cstddef>

namespace Testing {

// Counts heap allocations made by the calling thread while armed. Under AddressSanitizer the sanitizer owns
// operator new, so counting is off there and Available() says so; tests then skip.
class AllocationCounter {
public:
    static bool Available();
    void Start();
    void Stop();
    std::size_t Count() const { return m_Count; }

private:
    std::size_t m_Count = 0;
    std::size_t m_StartTotal = 0;
};

} // namespace Testing

#define SKIP_WITHOUT_ALLOCATION_COUNTER()                                                                    \
    do {                                                                                                     \
        if (!::Testing::AllocationCounter::Available())                                                      \
            GTEST_SKIP() << "allocation counting is off in sanitizer builds";                                \
    } while (false)

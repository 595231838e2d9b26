#include <gtest/gtest.h>

#include <new>

#include "support/AllocationCounter.h"

TEST(AllocationCounter, CountsHeapAllocationsWhileArmed) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::AllocationCounter counter;
    counter.Start();
    // A direct call, which no compiler may fold away the way it can a new-expression.
    void* memory = ::operator new(16);
    counter.Stop();
    ::operator delete(memory);
    EXPECT_EQ(counter.Count(), 1u);
}

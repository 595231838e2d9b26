#include <gtest/gtest.h>

#include <memory>

#include "support/AllocationCounter.h"

TEST(AllocationCounter, CountsHeapAllocationsWhileArmed) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::AllocationCounter counter;
    counter.Start();
    auto value = std::make_unique<int>(3);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 1u);
    EXPECT_EQ(*value, 3);
}

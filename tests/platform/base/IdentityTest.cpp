#include <memory>

#include <gtest/gtest.h>

#include "platform/base/Identity.h"

using Platform::Identity;

// What a keeper of GPU copies relies on: a copy is someone else, and the life flag follows the holder.
TEST(Identity, ACopyIsANewObjectAndTheFlagFollowsTheHolder) {
    auto original = std::make_unique<Identity>();
    const auto life = original->Life();
    EXPECT_NE(original->Value(), 0u);

    Identity copy(*original);
    EXPECT_NE(copy.Value(), original->Value());
    const auto copyLife = copy.Life();

    Identity assigned;
    const std::uint64_t before = assigned.Value();
    const auto assignedLife = assigned.Life();
    assigned = *original;
    EXPECT_NE(assigned.Value(), before);
    EXPECT_NE(assigned.Value(), original->Value());
    EXPECT_FALSE(assignedLife->alive) << "assigned over: what was kept for the old content goes";
    EXPECT_TRUE(assigned.Life()->alive);

    EXPECT_TRUE(life->alive);
    original.reset();
    EXPECT_FALSE(life->alive);
    EXPECT_TRUE(copyLife->alive) << "a copy lives on its own";
}

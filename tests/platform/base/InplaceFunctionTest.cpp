/*
 * Checks a callable wrapper that keeps its capture in storage of fixed size: copying, moving,
 * destroying, filling it completely and calling it empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/base/Error.h"
#include "platform/base/InplaceFunction.h"

using Platform::InplaceFunction;

TEST(InplaceFunction, CallsCopiesAndMovesItsCallable) {
    int calls = 0;
    InplaceFunction<int(int)> add = [&calls, offset = 5](int x) {
        ++calls;
        return x + offset;
    };
    InplaceFunction<int(int)> copy = add;
    InplaceFunction<int(int)> moved = std::move(add);
    EXPECT_FALSE(add);
    EXPECT_EQ(copy(1), 6);
    EXPECT_EQ(moved(2), 7);
    EXPECT_EQ(calls, 2);
}

TEST(InplaceFunction, DestroysTheCaptureExactlyOnce) {
    const auto token = std::make_shared<int>(1);
    {
        InplaceFunction<void()> a = [token] {};
        InplaceFunction<void()> b = a;
        InplaceFunction<void()> c;
        c = std::move(b);
        // The three owners are token, a and c; b gave its capture up in the move, and a copy left
        // behind there would make it 4.
        EXPECT_EQ(token.use_count(), 3);
        a.Reset();
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InplaceFunction, HoldsCapturesUpToItsCapacity) {
    std::array<char, InplaceFunction<int()>::StorageSize> bytes{};
    // The last byte is the one set because a copy cut short would lose it first.
    bytes.back() = 7;
    const InplaceFunction<int()> full = [bytes] { return static_cast<int>(bytes.back()); };
    EXPECT_EQ(full(), 7);
}

TEST(InplaceFunction, CallingAnEmptyOneFailsLoudly) {
    const InplaceFunction<void()> empty;
    EXPECT_THROW(empty(), Platform::Error);
}

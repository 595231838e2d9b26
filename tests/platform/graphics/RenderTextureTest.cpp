/*
 * Checks that render textures have distinct ids, count real changes of size and refuse sizes that
 * are not positive.
 */
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/graphics/RenderTexture.h"

namespace {

using namespace Platform;

TEST(RenderTexture, HasAUniqueIdAndCountsResizes) {
    RenderTexture first(64, 64, "Avatar"), second(64, 64);
    EXPECT_NE(first.Id(), second.Id());
    const auto version = first.Version();
    // Asking for the current size is no change, so the version stays.
    first.Resize(64, 64);
    EXPECT_EQ(first.Version(), version);
    first.Resize(128, 64);
    EXPECT_EQ(first.Version(), version + 1);
    EXPECT_EQ(first.Width(), 128);
    EXPECT_THROW(first.Resize(0, 64), Error);
    EXPECT_THROW(RenderTexture(64, -1, "Bad"), Error);
}

} // namespace

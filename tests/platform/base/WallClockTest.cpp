#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/base/WallClock.h"
#include "platform/world/Engine.h"

// The engine's wall clock reads the system's until a test holds it; held, it moves only when told, so
// time away is tested without waiting.
TEST(WallClock, AHeldClockMovesOnlyWhenToldAndTheSystemOneCannotBeMoved) {
    Platform::Engine engine;
    Platform::WallClock& clock = engine.Wall();
    EXPECT_FALSE(clock.IsFake());
    EXPECT_GT(clock.Now(), 1'600'000'000); // a real calendar time, in seconds
    EXPECT_THROW(clock.Advance(60), Platform::Error);

    clock.SetFake(1'000'000);
    engine.Step(1.0f);
    EXPECT_EQ(clock.Now(), 1'000'000);
    clock.Advance(-7200);
    EXPECT_EQ(clock.Now(), 1'000'000 - 7200);
    clock.UseSystem();
    EXPECT_GT(clock.Now(), 1'600'000'000);
}

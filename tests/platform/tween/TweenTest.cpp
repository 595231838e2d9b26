// The tween engine's tests, in sections (each opens with a "// ---" line):
//   fixture                a target, a float with a count of its writes, an engine stepped by hand
//   timing and values      completion, delays, easing, ends, vectors, loops
//   control                stop, finish, rewind, pause, overlapping tweens, callbacks
//   targets and handles    destroyed targets, stale handles, lookups by target
//   punch and rotations    punches, the ways round
//   misuse and allocation  loud failures, steady play allocates nothing
//   the fast path          armed floats play as the full step, control and setters

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/tween/TweenEngine.h"
#include "support/AllocationCounter.h"

using Platform::Ease;
using Platform::Tween;
using Platform::TweenEngine;

// --- fixture

namespace {

// 1/60 has no exact float value, so a sum of such steps is slightly off; the tests below still
// expect 30 of them to reach 0.5 s.
constexpr float Frame = 1.0f / 60.0f;

struct Thing : Platform::Object {};

// One float the tweens animate, with a count of the setter's writes.
class TweenTest : public ::testing::Test {
protected:
    Tween::Getter<float> Get() {
        return [this] { return value; };
    }
    Tween::Setter<float> Set() {
        // The count tells a write of an unchanged value from no write at all, which value alone
        // cannot show.
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    // Leaves the easing at Ease::Default. The start is read from value when the tween begins, not
    // when it is made, so a test can still change value after this call.
    Tween FloatTo(float end, float duration) { return engine.To<float>(Get(), Set(), end, duration); }
    void Run(int frames, float delta = Frame) {
        for (int i = 0; i < frames; ++i)
            engine.Update(delta);
    }

    TweenEngine engine{64};
    float value = 0.0f;
    int writes = 0;
};

} // namespace

// --- timing and values

// A tween completes in the update whose clock reaches delay + duration, and writes the end value
// itself, never a value from the curve.
TEST_F(TweenTest, CompletesInTheUpdateThatReachesItsEnd) {
    struct Case {
        float duration;
        float delay;
        float step;
        int completingUpdate;
    };
    // completingUpdate is (delay + duration) / step, but at least 1: 0.75 s in steps of 1/60 s
    // takes 45 updates, and a tween of no length still needs one update to end.
    const Case cases[] = {
        {0.5f, 0.0f, Frame, 30}, {0.5f, 0.25f, Frame, 45}, {0.3f, 0.0f, 0.1f, 3},
        {0.1f, 0.0f, 0.1f, 1},   {0.0f, 0.0f, Frame, 1},   {0.0f, 0.5f, 0.25f, 2},
    };
    for (const Case& c : cases) {
        value = 0.1f;
        int completions = 0;
        const Tween tween = FloatTo(0.7f, c.duration).Delayed(c.delay).OnCompleted([&] { ++completions; });
        // Stops one update short of the end. For the rows that complete in update 1 this runs
        // nothing and the checks below see the tween as it was just made.
        Run(c.completingUpdate - 1, c.step);
        EXPECT_TRUE(tween.IsAlive()) << c.duration << " " << c.delay << " " << c.step;
        EXPECT_NE(value, 0.7f);
        Run(1, c.step);
        EXPECT_FALSE(tween.IsAlive());
        EXPECT_EQ(value, 0.7f) << c.duration << " " << c.delay << " " << c.step;
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(engine.RecordsInUse(), 0u);
    }
}

TEST_F(TweenTest, ReadsItsStartWhenTheDelayIsOverAndWritesNothingBefore) {
    FloatTo(10.0f, 1.0f).Delayed(0.5f).Eased(Ease::Type::Linear);
    Run(1, 0.25f);
    value = 4.0f; // someone else moves the value during the delay
    Run(1, 0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(value, 4.0f); // started at the delay's end, with no time played yet
    // Half of the way from 4 to 10 is 7; a start read when the tween was made would give 5 here.
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

// Whatever happens to a tween while it waits out its delay counts at the next update: it starts, ends
// or holds exactly as a tween met there for the first time would.
TEST_F(TweenTest, WhatHappensDuringTheDelayCountsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Tween&, std::unique_ptr<Thing>&)> during;
        int writesAfter; // once the original delay (0.5 s) and a further 0.25 s have passed
        bool aliveAfter;
    };
    // Each row acts after ten updates (0.25 s) and then gets twenty more. Left alone, the tween
    // starts in the tenth of those, at 0.5 s, and writes in it and in the ten after: 11. With the
    // delay cut to 0.1 s the clock is already past it, so all twenty write. Finish writes the end
    // value once.
    const Case cases[] = {
        {"nothing", [](Tween&, std::unique_ptr<Thing>&) {}, 11, true},
        {"the target goes", [](Tween&, std::unique_ptr<Thing>& thing) { thing.reset(); }, 0, false},
        {"the delay grows", [](Tween& t, std::unique_ptr<Thing>&) { t.Delayed(5.0f); }, 0, true},
        {"the delay shrinks", [](Tween& t, std::unique_ptr<Thing>&) { t.Delayed(0.1f); }, 20, true},
        {"paused", [](Tween& t, std::unique_ptr<Thing>&) { t.Pause(); }, 0, true},
        {"finished", [](Tween& t, std::unique_ptr<Thing>&) { t.Finish(); }, 1, false},
        {"stopped", [](Tween& t, std::unique_ptr<Thing>&) { t.Stop(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto thing = std::make_unique<Thing>();
        value = 0.0f;
        writes = 0;
        Tween tween = FloatTo(1.0f, 1.0f).Delayed(0.5f).Targeting(thing.get());
        Run(10, 0.025f); // a quarter of a second in
        EXPECT_EQ(writes, 0);
        c.during(tween, thing);
        Run(20, 0.025f);
        EXPECT_EQ(writes, c.writesAfter);
        EXPECT_EQ(tween.IsAlive(), c.aliveAfter);
        tween.Stop();
        Run(1);
    }
}

TEST_F(TweenTest, FollowsItsEasingBetweenTheEnds) {
    struct Case {
        Ease::Type ease;
        float expectedAtHalf;
    };
    // Halfway in time, Ease::Default has covered three quarters of the way. OutBack has already
    // run past the end value, so it shows more than 10 before it comes back.
    for (const Case c : {Case{Ease::Default, 7.5f}, Case{Ease::Type::Linear, 5.0f},
                         Case{Ease::Type::InOutQuad, 5.0f}, Case{Ease::Type::OutBack, 10.876975f}}) {
        value = 0.0f;
        const Tween tween = FloatTo(10.0f, 1.0f).Eased(c.ease);
        Run(1, 0.5f);
        EXPECT_NEAR(value, c.expectedAtHalf, 1e-5f);
        // const covers just the handle; Stop still acts on the tween in the engine. Without it,
        // this tween would go on writing value while the next case plays.
        tween.Stop();
        Run(1);
    }
}

TEST_F(TweenTest, FromAndBetweenTweensTakeTheirGivenEnds) {
    value = 8.0f;
    // From starts at the given 2 and takes the value it reads, 8, as its end, so halfway is 5.
    engine.From<float>(Get(), Set(), 2.0f, 1.0f).Eased(Ease::Type::Linear);
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Run(1, 0.5f);
    EXPECT_EQ(value, 8.0f);

    std::vector<float> seen;
    engine.Between<float>(0.0f, 1.0f, 0.5f, [&](float v) { seen.push_back(v); }).Eased(Ease::Type::Linear);
    // The first update already plays its 0.25 s, so the start value 0 is never seen.
    Run(2, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(TweenTest, VectorsMoveComponentWise) {
    glm::vec3 position{1.0f, 2.0f, 3.0f};
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.0f};
    engine
        .To<glm::vec3>([&] { return position; }, [&](glm::vec3 v) { position = v; },
                       glm::vec3(3.0f, 2.0f, -1.0f), 1.0f)
        .Eased(Ease::Type::Linear);
    engine
        .To<glm::vec4>([&] { return colour; }, [&](glm::vec4 v) { colour = v; },
                       glm::vec4(0.0f, 1.0f, 1.0f, 1.0f), 1.0f)
        .Eased(Ease::Type::Linear);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(position.x, 1.5f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 2.0f);
    EXPECT_FLOAT_EQ(colour.r, 0.75f);
    EXPECT_FLOAT_EQ(colour.a, 0.25f);
    Run(1, 0.75f);
    EXPECT_EQ(position, glm::vec3(3.0f, 2.0f, -1.0f));
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(TweenTest, LoopsRestartOrPlayBackAndForth) {
    struct Case {
        int loops;
        Tween::LoopMode mode;
        std::vector<float> expected; // after each 0.25 s step
    };
    // A step onto the end of a loop shows the start of the next, so the fourth Restart entry is 0,
    // while the end of the last loop stays at 1. An even number of loops back and forth finishes
    // at the start, an odd number at the end.
    const Case cases[] = {
        {2, Tween::LoopMode::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {2, Tween::LoopMode::BackAndForth, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {3, Tween::LoopMode::BackAndForth, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        int completions = 0;
        // The three-loop row has six entries for 3 s, the others eight for 2 s; this step makes
        // the last entry fall on the tween's end.
        const float step = c.loops == 3 ? 0.5f : 0.25f;
        const Tween tween =
            FloatTo(1.0f, 1.0f).Eased(Ease::Type::Linear).Looped(c.loops, c.mode).OnCompleted([&] {
                ++completions;
            });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(completions, 0);
            Run(1, step);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << c.loops << " loops, mode " << static_cast<int>(c.mode);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsAlive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    const Tween tween = FloatTo(1.25f, 0.2f)
                            .Eased(Ease::Type::Linear)
                            .Looped(Tween::Endless, Tween::LoopMode::BackAndForth)
                            .OnCompleted([&] { completed = true; });
    // 6000 frames are 100 s, about 500 loops of 0.2 s, long enough for an error that builds up to
    // push the value outside its ends.
    Run(6000);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FALSE(completed);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.25f);
}

// --- control

TEST_F(TweenTest, StopLeavesTheValueAndFinishJumpsToTheEnd) {
    int completions = 0;
    Tween stopped = FloatTo(10.0f, 1.0f).OnCompleted([&] { ++completions; });
    Run(1, 0.5f);
    stopped.Stop();
    const float heldAt = value;
    const int writesBefore = writes;
    Run(3, 0.5f);
    EXPECT_EQ(value, heldAt);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completions, 0);

    value = 0.0f;
    Tween finished =
        FloatTo(10.0f, 1.0f).Looped(3, Tween::LoopMode::Restart).OnCompleted([&] { ++completions; });
    Run(1, 0.5f);
    finished.Finish();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // The tween has already ended, so a second Finish must neither write nor run the completion
    // again. The count is still 1 because the stopped tween above added nothing to it.
    finished.Finish();
    Run(2, 0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FinishingBeforeTheStartReadsTheStartAndRunsEveryCallback) {
    value = 3.0f;
    std::vector<std::string> order;
    // A From tween ends at the value it finds, and during the 2 s delay it has not read it yet.
    // Finish has to read it first, so 3 is kept, and it runs the callbacks itself, without an
    // update.
    Tween tween = engine.From<float>(Get(), Set(), 0.0f, 1.0f)
                      .Delayed(2.0f)
                      .OnStarted([&] { order.push_back("start"); })
                      .OnUpdated([&] { order.push_back("update"); })
                      .OnCompleted([&] { order.push_back("complete"); });
    tween.Finish();
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "complete"}));
}

TEST_F(TweenTest, RewindRestoresTheStartPausesAndReplaysTheDelay) {
    value = 1.0f;
    Tween tween = FloatTo(5.0f, 1.0f).Delayed(0.2f).Eased(Ease::Type::Linear);
    // 0.7 s less the 0.2 s delay is half of the move from 1 to 5.
    Run(1, 0.7f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    tween.Rewind();
    EXPECT_EQ(value, 1.0f);
    Run(4, 0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsAlive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Resume();
    Run(1, 0.1f);
    EXPECT_EQ(value, 1.0f); // still in its delay
    // 0.1 s and 0.6 s repeat the first 0.7 s, delay included, and so land on 3 again.
    Run(1, 0.6f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, PauseHoldsTheClock) {
    Tween tween = FloatTo(1.0f, 1.0f).Eased(Ease::Type::Linear);
    Run(1, 0.25f);
    tween.Pause();
    Run(10, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Resume();
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// Both write every update in the order they were made; the later one starts from what the earlier one
// wrote in that same update and, ending last, leaves its own end value.
TEST_F(TweenTest, OverlappingTweensOnOneValueWriteInTheOrderTheyWereMade) {
    FloatTo(10.0f, 1.0f).Eased(Ease::Type::Linear);
    Run(1, 0.5f);
    // Made while value is 5, but first stepped after the other tween has written 7.5, and that is
    // the start it reads. The other tween keeps the start it read earlier, so the writes of this
    // one do not bend its course.
    FloatTo(0.0f, 1.0f).Eased(Ease::Type::Linear);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f * 0.75f); // started at 7.5, a quarter of the way down
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f * 0.5f); // the first ended at 10 this update, then the second wrote
    Run(2, 0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenTest, CallbacksRunInOrderAndAnUpdateFollowsEveryWrite) {
    std::vector<std::string> order;
    FloatTo(1.0f, 0.5f)
        .Delayed(0.25f)
        .OnStarted([&] { order.push_back("start@" + std::to_string(writes)); })
        .OnUpdated([&] { order.push_back("update@" + std::to_string(writes)); })
        .OnCompleted([&] { order.push_back("complete@" + std::to_string(writes)); });
    // The first three updates reach 0.25, 0.5 and 0.75 s. The first of them ends the delay, so it
    // starts the tween and makes a write as well. The fourth finds nothing left to play and must
    // log nothing.
    Run(4, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"start@0", "update@1", "update@2", "update@3", "complete@3"}));
}

TEST_F(TweenTest, ATweenMadeDuringAnUpdateFirstMovesInTheNextOne) {
    float other = 0.0f;
    Tween second;
    FloatTo(1.0f, 0.5f).OnCompleted([&] {
        second = engine.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f)
                     .Eased(Ease::Type::Linear);
    });
    Run(1, 0.5f);
    // The update that made the second tween lasted 0.5 s, its whole duration; had that update also
    // played it, it would be over by now with other at 1.
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(other, 0.0f);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST_F(TweenTest, CallbacksMayStopTheirOwnTween) {
    int updates = 0;
    // Declared before it is assigned because the callback holds it by reference and needs the
    // handle when it runs, which is after the assignment.
    Tween tween;
    tween = FloatTo(1.0f, 1.0f).OnUpdated([&] {
        if (++updates == 2)
            tween.Stop();
    });
    tween.OnCompleted([] { FAIL() << "a stopped tween completed"; });
    Run(5, 0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(tween.IsAlive());
}

// --- targets and handles

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutTouchingIt) {
    auto thing = std::make_unique<Thing>();
    bool called = false;
    const Tween tween = FloatTo(1.0f, 1.0f).Targeting(thing.get()).OnUpdated([&] { called = true; });
    Run(1, 0.25f);
    EXPECT_EQ(engine.CountOn(thing.get()), 1u);
    const int writesBefore = writes;
    called = false;
    thing.reset();
    Run(1, 0.25f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenTest, AStaleHandleLeavesTheRecordsNextTweenAlone) {
    Tween old = FloatTo(1.0f, 0.1f);
    Run(1, 0.1f);
    Tween reused = FloatTo(2.0f, 1.0f).Eased(Ease::Type::Linear);
    // Without the same index the test would prove nothing: the calls through old have to be turned
    // away although they name the record that now plays the other tween.
    ASSERT_EQ(reused.Handle().index, old.Handle().index);
    old.Stop();
    old.Finish();
    old.Rewind();
    old.Pause();
    // Each of these would show if it reached the new tween: OutBack or a 3 s delay would change
    // the 1.5 expected at half time.
    old.Eased(Ease::Type::OutBack).Delayed(3.0f).OnCompleted([] { FAIL(); });
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_FALSE(Tween().IsAlive());
}

TEST_F(TweenTest, TweensAreFoundByTheirTarget) {
    Thing button;
    Thing label;
    float other = 0.0f;
    int completions = 0;
    FloatTo(1.0f, 0.5f).Targeting(&button).OnCompleted([&] { ++completions; });
    // An endless tween has no last loop to jump to. Here it is 0.1 s into its first loop, and
    // FinishAllOn is expected to leave it at that loop's end, 1.1.
    engine.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.1f, 0.5f)
        .Targeting(&button)
        .Looped(Tween::Endless, Tween::LoopMode::BackAndForth);
    const Tween onLabel = engine.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).Targeting(&label);
    Run(1, 0.1f);
    EXPECT_EQ(engine.CountOn(&button), 2u);

    EXPECT_EQ(engine.FinishAllOn(&button), 2u);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(other, 1.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.CountOn(&button), 0u);
    EXPECT_TRUE(onLabel.IsAlive());

    EXPECT_EQ(engine.StopAllOn(&label), 1u);
    EXPECT_FALSE(onLabel.IsAlive());
    Run(1);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

// --- punch and rotations

TEST_F(TweenTest, RewindingATargetRestartsAPunchFromItsRest) {
    Thing widget;
    glm::vec3 scale{1.0f};
    const auto punch = [&] {
        engine
            .Punch<glm::vec3>([&] { return scale; }, [&](glm::vec3 v) { scale = v; }, glm::vec3(1.0f), 0.25f,
                              10, 1.0f)
            .Targeting(&widget);
    };
    punch();
    Run(2);
    EXPECT_NE(scale, glm::vec3(1.0f));
    // Rewinding also pauses the first punch, so it holds still and does not write against the
    // second one.
    EXPECT_EQ(engine.RewindAllOn(&widget), 1u);
    EXPECT_EQ(scale, glm::vec3(1.0f));
    punch(); // the second punch reads the rest scale, not a swollen one
    Run(15);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST_F(TweenTest, PunchSpringsOutByItsAmountAndSettlesExactlyAtTheStart) {
    struct Case {
        int vibrations;
        float elasticity;
    };
    for (const Case c : {Case{10, 1.0f}, Case{10, 0.0f}, Case{1, 0.5f}}) {
        value = 2.0f;
        engine.Punch<float>(Get(), Set(), 1.0f, 1.0f, c.vibrations, c.elasticity);
        // The first peak comes half a vibration in: after 0.05 s for ten vibrations, after 0.5 s
        // for one. There the full amount is added to the rest value, 2 + 1 = 3.
        const float firstPeak = 0.5f / static_cast<float>(c.vibrations);
        Run(1, firstPeak);
        EXPECT_NEAR(value, 3.0f, 1e-5f);
        float lowest = value;
        // 200 steps of 5 ms cover the whole second, and the loop leaves as soon as the tween has
        // ended. A step is a tenth of the 0.05 s to the first peak, fine enough to catch a swing
        // below the rest value.
        for (int i = 0; i < 200 && engine.RecordsInUse() > 0; ++i) {
            Run(1, 0.005f);
            lowest = std::min(lowest, value);
        }
        EXPECT_EQ(value, 2.0f) << c.vibrations << " " << c.elasticity;
        // With elasticity 0 the value stays on the punch's side of the rest; with ten vibrations
        // and elasticity 1 it has to swing well past it.
        if (c.elasticity == 0.0f) {
            EXPECT_GE(lowest, 2.0f);
        } else if (c.vibrations > 1) {
            EXPECT_LT(lowest, 1.9f);
        }
    }
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrTurnFully) {
    // The angles come back between -180 and 180 degrees, so 270 about y reads as -90. Axis 1
    // selects y, other values z.
    const auto angleOf = [](glm::quat q, int axis) {
        float y = 0.0f;
        float x = 0.0f;
        float z = 0.0f;
        glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
        return glm::degrees(axis == 1 ? y : z);
    };
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    const auto get = [&] { return rotation; };
    const auto set = [&](glm::quat q) { rotation = q; };

    // 270 degrees about y is reached the short way, through -45.
    engine.Rotate(get, set, glm::vec3(0.0f, 270.0f, 0.0f), 1.0f).Eased(Ease::Type::Linear);
    Run(1, 0.5f);
    EXPECT_NEAR(angleOf(rotation, 1), -45.0f, 1e-3f);
    Run(1, 0.5f);
    EXPECT_NEAR(angleOf(rotation, 1), -90.0f, 1e-3f);

    // A full turn about z passes 180 and comes back to where it started.
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // As an orientation 360 degrees equals 0, so the shortest way would not move at all. FullTurn
    // has to follow the angle itself: 2.5 s of 10 s give a quarter turn, 90.
    engine.Rotate(get, set, glm::vec3(0.0f, 0.0f, 360.0f), 10.0f, TweenEngine::RotateMode::FullTurn)
        .Eased(Ease::Type::Linear);
    Run(1, 2.5f);
    EXPECT_NEAR(angleOf(rotation, 2), 90.0f, 1e-3f);
    Run(1, 2.5f);
    // 180 and -180 are the same angle and rounding decides which one comes back, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(angleOf(rotation, 2)), 180.0f, 1e-3f);
    Run(1, 5.0f);
    // A quaternion and its negative are the same rotation and a full turn may end on either, so
    // the dot product is compared without its sign.
    EXPECT_NEAR(std::abs(glm::dot(rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-6f);
}

// --- misuse and allocation

TEST_F(TweenTest, BadSettingsAndMisuseFailLoudly) {
    // NaN fails every ordered comparison, so a check written as "less than zero" would let it
    // through; durations and deltas need one that refuses it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(FloatTo(1.0f, -1.0f), Platform::Error);
    EXPECT_THROW(FloatTo(1.0f, nan), Platform::Error);
    EXPECT_THROW(engine.To<float>(Get(), nullptr, 1.0f, 1.0f), Platform::Error);
    EXPECT_THROW(engine.To<float>(nullptr, Set(), 1.0f, 1.0f), Platform::Error);
    EXPECT_THROW(engine.Punch<float>(Get(), Set(), 1.0f, 1.0f, 0, 1.0f), Platform::Error);
    EXPECT_THROW(engine.Punch<float>(Get(), Set(), 1.0f, 1.0f, 5, 1.5f), Platform::Error);
    Tween tween = FloatTo(1.0f, 1.0f);
    EXPECT_THROW(tween.Delayed(-0.1f), Platform::Error);
    EXPECT_THROW(tween.Looped(0), Platform::Error);
    EXPECT_THROW(FloatTo(1.0f, 0.0f).Looped(Tween::Endless), Platform::Error);
    EXPECT_THROW(engine.Update(-Frame), Platform::Error);
    EXPECT_THROW(engine.Update(nan), Platform::Error);
    // The nested Update throws inside the callback, and the Error travels out through the outer
    // Update, where the next line catches it.
    tween.OnUpdated([&] { engine.Update(Frame); });
    EXPECT_THROW(engine.Update(Frame), Platform::Error);
    tween.Stop();
    // After an update cut short by an exception the engine still has to take the next one and
    // release whatever the refused calls left behind.
    Run(1);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenTest, SteadyPlayAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Thing target;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int completions = 0;
    const auto wave = [&] {
        // Each round counts twice, once for the float's completion and once for the sequence's
        // call, so six waves of ten rounds make the 120 checked below.
        for (int i = 0; i < 10; ++i) {
            FloatTo(1.0f, 0.2f).Targeting(&target).OnCompleted([&completions] { ++completions; });
            engine.Punch<glm::vec3>([&] { return position; }, [&](glm::vec3 v) { position = v; },
                                    glm::vec3(1.0f), 0.25f, 10, 1.0f);
            engine.Rotate([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, glm::vec3(0, 180, 0),
                          0.3f);
            engine.Sequence()
                .Then(engine.Between<float>(0.0f, 1.0f, 0.1f, [&](float v) { value = v; }))
                .Wait(0.05f)
                .ThenCall([&completions] { ++completions; })
                .Delayed(0.05f);
        }
        // 30 frames are 0.5 s, beyond the longest tween of 0.3 s, so the wave's records are free
        // again before the next one starts.
        Run(30);
    };
    wave(); // the first wave may size the pool; later ones must reuse it
    Testing::AllocationCounter counter;
    // The counted stretch makes, plays and ends tweens, so creating one must not allocate either.
    counter.Start();
    for (int i = 0; i < 5; ++i)
        wave();
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(completions, 120);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

namespace {

// --- the fast path

// Two equal tweens on two floats: the plain one takes the update's shortcut while it plays inside a
// loop, its twin has an update callback and so takes the full step every time. They must agree.
class ShortcutTest : public ::testing::Test {
protected:
    struct Pair {
        Tween plain;
        Tween twin;
    };
    Pair Make(float end, float duration) {
        Pair pair{engine.To<float>([this] { return plain; }, [this](float v) { plain = v; }, end, duration),
                  engine.To<float>([this] { return twin; }, [this](float v) { twin = v; }, end, duration)};
        // The body is empty because its presence is all that counts; without it the tests would
        // compare the shortcut with itself.
        pair.twin.OnUpdated([] {});
        return pair;
    }
    // Steps both, checking after every update that they show the same value and are alive alike.
    void RunAlike(const Pair& pair, int frames, float delta, const std::string& what) {
        for (int i = 0; i < frames; ++i) {
            engine.Update(delta);
            // The two paths may round differently, so values are held to a tolerance. A failed
            // ASSERT leaves this helper but not the test that called it, which goes on to its next
            // step.
            ASSERT_NEAR(plain, twin, 1e-5f) << what << ", update " << i;
            ASSERT_EQ(pair.plain.IsAlive(), pair.twin.IsAlive()) << what << ", update " << i;
        }
    }

    TweenEngine engine{64};
    float plain = 0.0f;
    float twin = 0.0f;
};

} // namespace

TEST_F(ShortcutTest, PlaysExactlyLikeTheFullStepThroughLoopsAndEnds) {
    struct Case {
        Ease::Type ease;
        float duration;
        float delay;
        int loops;
        Tween::LoopMode mode;
        float step;
    };
    // 200 updates outlast each finite row: the longest of them needs 1 s, and the smallest step
    // already gives 3.3 s. In the row with 0.125 s steps every second update lands exactly on the
    // end of a 0.25 s loop.
    const Case cases[] = {
        {Ease::Default, 0.5f, 0.0f, 1, Tween::LoopMode::Restart, Frame},
        {Ease::Type::OutBack, 0.3f, 0.25f, 1, Tween::LoopMode::Restart, 0.1f},
        {Ease::Type::Linear, 0.3f, 0.1f, 3, Tween::LoopMode::Restart, Frame},
        {Ease::Type::InOutQuad, 0.25f, 0.0f, 4, Tween::LoopMode::BackAndForth, 0.125f},
        {Ease::Type::InSine, 0.2f, 0.05f, Tween::Endless, Tween::LoopMode::BackAndForth, Frame},
        {Ease::Type::OutSine, 0.7f, 0.0f, Tween::Endless, Tween::LoopMode::Restart, 0.05f},
    };
    for (const Case& c : cases) {
        plain = twin = -2.0f;
        const Pair pair = Make(3.0f, c.duration);
        // The elements of the list are const, so Tween(tween) makes a copy that can be changed.
        // The copy is a handle to the same tween, so the settings reach the one in the engine.
        for (const Tween& tween : {pair.plain, pair.twin})
            Tween(tween).Eased(c.ease).Delayed(c.delay).Looped(c.loops, c.mode);
        const std::string what = std::to_string(c.duration) + " s x " + std::to_string(c.loops);
        RunAlike(pair, 200, c.step, what);
        EXPECT_EQ(pair.plain.IsAlive(), c.loops == Tween::Endless) << what;
        if (c.loops != Tween::Endless) {
            EXPECT_EQ(plain, c.mode == Tween::LoopMode::BackAndForth && c.loops % 2 == 0 ? -2.0f : 3.0f)
                << what;
        }
        pair.plain.Stop();
        pair.twin.Stop();
        engine.Update(0.0f);
    }
}

// Every control of a tween that is playing takes effect from its next update, as it does on the full path.
TEST_F(ShortcutTest, ControllingAPlayingTweenTakesEffectInTheNextUpdate) {
    Thing target;
    auto doomed = std::make_unique<Thing>();
    struct Case {
        const char* what;
        std::function<void(Tween)> control;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"eased", [](Tween t) { t.Eased(Ease::Type::OutBack); }, nullptr},
        {"delayed", [](Tween t) { t.Delayed(0.4f); }, nullptr},
        {"looped", [](Tween t) { t.Looped(3, Tween::LoopMode::BackAndForth); }, nullptr},
        {"targeted", [&](Tween t) { t.Targeting(&target); }, nullptr},
        {"paused", [](Tween t) { t.Pause(); }, nullptr},
        {"rewound",
         [](Tween t) {
             t.Rewind();
             t.Resume();
         },
         nullptr},
        {"target destroyed", [&](Tween t) { t.Targeting(doomed.get()); }, [&] { doomed.reset(); }},
    };
    for (const Case& c : cases) {
        plain = twin = 1.0f;
        const Pair pair = Make(5.0f, 1.0f);
        RunAlike(pair, 10, Frame, c.what);
        c.control(pair.plain);
        c.control(pair.twin);
        if (c.after)
            c.after();
        // 100 frames are about 1.67 s, past the end of the 1 s tween unless the control holds it
        // back, so the ending is compared too.
        RunAlike(pair, 100, Frame, c.what);
        pair.plain.Stop();
        pair.twin.Stop();
        engine.Update(0.0f);
        EXPECT_EQ(engine.RecordsInUse(), 0u) << c.what;
    }
}

TEST_F(ShortcutTest, ASetterMayStopItsOwnTween) {
    int writes = 0;
    Tween tween;
    tween = engine.To<float>([this] { return plain; },
                             [&](float v) {
                                 plain = v;
                                 // Stop arrives in the middle of the tween's own write. Once the
                                 // setter returns, the engine has to take note of it and neither
                                 // write again nor complete.
                                 if (++writes == 5)
                                     tween.Stop();
                             },
                             1.0f, 1.0f);
    tween.OnCompleted([] { FAIL() << "a stopped tween completed"; });
    for (int i = 0; i < 10; ++i)
        engine.Update(Frame);
    EXPECT_EQ(writes, 5);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

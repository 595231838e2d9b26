/*
 * Checks how a tween sequence lays out its items in time and keeps to that layout while an engine
 * is stepped by hand. The tests chain items onto engine.Sequence(), call Update with chosen deltas
 * and compare the animated floats, the logged callbacks and the engine's count of records in use
 * with values worked out from the layout. Items have to be added before the sequence first plays,
 * as later additions throw. One test plays two equal sequences on separate engines side by side
 * and compares them after each frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/tween/TweenEngine.h"

using Platform::Ease;
using Platform::Tween;
using Platform::TweenEngine;
using Platform::TweenSequence;

namespace {

struct Thing : Platform::Object {};

// Two floats, a and b, that sequence items animate; every call item logs into the journal.
class TweenSequenceTest : public ::testing::Test {
protected:
    // Both lambdas hold v by reference, so it has to outlive the tween. Linear easing lets
    // expected values be worked out by hand: 0.15 s into a 0.3 s move from 0 to 1 gives 0.5. A
    // caller can still set another easing on the result.
    Tween Move(float& v, float end, float duration) {
        return engine.To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .Eased(Ease::Type::Linear);
    }
    void Run(int frames, float delta) {
        for (int i = 0; i < frames; ++i)
            engine.Update(delta);
    }

    // gtest builds a new fixture for each test, so RecordsInUse counts the tweens of that test
    // alone.
    TweenEngine engine{64};
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> journal;
};

} // namespace

// Then goes after everything so far, With alongside the last Then, Wait adds time, ThenCall calls at the
// end so far.
TEST_F(TweenSequenceTest, ItemsPlayWhereTheyWereLaidOut) {
    TweenSequence sequence = engine.Sequence();
    // On the clock, both moves take 0 to 0.3 s and the wait reaches 0.6 s, where the call sits;
    // then a moves until 1.2 s and b until 0.9 s.
    sequence.Then(Move(a, 1.0f, 0.3f))
        .With(Move(b, 1.0f, 0.3f))
        .Wait(0.3f)
        .ThenCall([this] { journal.push_back("shine"); })
        .Then(Move(a, 2.0f, 0.6f))
        .With(Move(b, 0.0f, 0.3f));
    sequence.OnCompleted([this] { journal.push_back("done"); });

    Run(1, 0.15f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(2, 0.15f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(journal.empty());
    Run(1, 0.15f); // 0.6 s: the end of the wait
    EXPECT_EQ(journal, (std::vector<std::string>{"shine"}));
    Run(1, 0.15f);
    EXPECT_FLOAT_EQ(a, 1.0f + 0.15f / 0.6f); // the second move of a starts where the first left it
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(1, 0.15f);
    EXPECT_EQ(b, 0.0f);
    Run(1, 0.15f);
    EXPECT_EQ(journal.size(), 1u);
    Run(1, 0.15f); // 1.2 s: the longest item ends the sequence
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"shine", "done"}));
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenSequenceTest, TheSequenceDelayComesFirstAndItemsReadTheirStartWhenReached) {
    a = 0.0f;
    engine.Sequence()
        .Then(Move(a, 1.0f, 0.25f))
        .Then(Move(a, 0.2f, 0.25f).Eased(Ease::Type::OutBack))
        .Delayed(0.5f);
    Run(2, 0.25f);
    EXPECT_EQ(a, 0.0f);
    // 0.75 s is both the first move's end and the second's start. The second finds 1 as its start,
    // so a is 1 whichever of the two wrote last.
    Run(1, 0.25f);
    EXPECT_EQ(a, 1.0f);
    Run(1, 0.25f);
    EXPECT_EQ(a, 0.2f);
}

TEST_F(TweenSequenceTest, LoopsRestartFromTheStartOrPlayBackAndForth) {
    struct Case {
        Tween::LoopMode mode;
        std::vector<float> a;
        std::vector<float> b;
    };
    // One loop lasts 2 s: a moves in the first second, b in the second. With Restart the step to 2
    // s shows both at 0 again; with BackAndForth it shows both at 1, and the step to 3 s has taken
    // b back to 0. The sixth step is the final end, both at 1 in either mode.
    const Case cases[] = {
        // Landing exactly on a loop's end shows the next loop's start.
        {Tween::LoopMode::Restart, {1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 1}},
        {Tween::LoopMode::BackAndForth, {1, 1, 1, 0, 1, 1}, {0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        a = 0.0f;
        b = 0.0f;
        journal.clear();
        engine.Sequence()
            .Then(Move(a, 1.0f, 1.0f))
            .ThenCall([this] { journal.push_back("half"); })
            .Then(Move(b, 1.0f, 1.0f))
            .Looped(3, c.mode)
            .OnCompleted([this] { journal.push_back("done"); });
        std::vector<float> seenA;
        std::vector<float> seenB;
        for (int i = 0; i < 6; ++i) {
            Run(1, 1.0f);
            seenA.push_back(a);
            seenB.push_back(b);
        }
        EXPECT_EQ(seenA, c.a) << static_cast<int>(c.mode);
        EXPECT_EQ(seenB, c.b) << static_cast<int>(c.mode);
        // Calls run while the sequence plays forward: every loop, or every other one.
        const std::size_t halves = c.mode == Tween::LoopMode::Restart ? 3u : 2u;
        EXPECT_EQ(journal.size(), halves + 1);
        EXPECT_EQ(journal.back(), "done");
        EXPECT_EQ(engine.RecordsInUse(), 0u);
    }
}

TEST_F(TweenSequenceTest, AnEndlessItemKeepsTheSequenceGoingUntilItIsStopped) {
    float shine = 0.0f;
    bool completed = false;
    TweenSequence sequence = engine.Sequence();
    sequence.Then(Move(a, 1.0f, 0.5f))
        .Then(Move(b, 1.0f, 0.5f))
        .With(engine.Between<float>(0.0f, 360.0f, 10.0f, [&](float v) { shine = v; })
                  .Eased(Ease::Type::Linear)
                  .Looped(Tween::Endless));
    sequence.OnCompleted([&] { completed = true; });
    Run(1, 0.5f);
    // At 5.5 s the endless item, begun at 0.5 s, has played half of its 10 s turn, hence 180; at
    // 15.5 s it has played a turn and a half.
    Run(1, 5.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(shine, 180.0f);
    Run(1, 10.0f);
    EXPECT_FLOAT_EQ(shine, 180.0f); // a whole turn later, restarted from the start
    EXPECT_FALSE(completed);
    // Then refuses because the sequence has started. The move built for this call lasts 1 s, so
    // the 1 s update below is long enough for it to end as well before the records are counted.
    EXPECT_THROW(sequence.Then(Move(a, 0.0f, 1.0f)), Platform::Error);
    sequence.Stop();
    Run(1, 1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenSequenceTest, FinishRunsEveryItemToItsEndAndEveryCallOnce) {
    Tween first = Move(a, 1.0f, 1.0f).OnCompleted([this] { journal.push_back("a"); });
    TweenSequence sequence = engine.Sequence();
    sequence.Then(first).ThenCall([this] { journal.push_back("call"); }).Then(Move(b, 2.0f, 1.0f));
    sequence.OnCompleted([this] { journal.push_back("done"); });
    Run(1, 0.5f);
    // Finish does its work without an update: the half-played move jumps to 1, the call runs, and
    // the move of b, not yet reached, still goes to its end.
    sequence.Finish();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "call", "done"}));
    EXPECT_FALSE(first.IsAlive());
}

TEST_F(TweenSequenceTest, RewindPutsEveryPlayedItemBack) {
    a = 5.0f;
    b = 7.0f;
    TweenSequence sequence = engine.Sequence();
    sequence.Then(Move(a, 1.0f, 1.0f)).Then(Move(b, 1.0f, 1.0f)).Delayed(0.25f);
    Run(1, 1.75f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    sequence.Rewind();
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(b, 7.0f);
    Run(3, 1.0f);
    EXPECT_EQ(a, 5.0f);
    sequence.Resume();
    // The delay is played again: 0.25 s of it plus 1 s brings a to its end and b no further than
    // its start.
    Run(1, 1.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 7.0f);
}

TEST_F(TweenSequenceTest, ItsCompletionMayDestroyTheTargetItAnimated) {
    auto label = std::make_unique<Thing>();
    TweenSequence sequence = engine.Sequence();
    sequence.Then(Move(a, 0.0f, 1.0f)).With(Move(b, 5.0f, 1.0f)).Delayed(0.5f);
    // The target is destroyed from inside the update that completes the sequence, at 1.5 s, so
    // neither the rest of that update nor the next one may touch it.
    sequence.Targeting(label.get()).OnCompleted([&] { label.reset(); });
    Run(3, 0.5f);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(b, 5.0f);
    Run(1, 0.5f);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

TEST_F(TweenSequenceTest, AnItemOnADestroyedTargetFallsSilentWhileTheRestPlays) {
    auto gone = std::make_unique<Thing>();
    int writesOnGone = 0;
    engine.Sequence()
        .Then(engine.Between<float>(0.0f, 1.0f, 1.0f, [&](float) { ++writesOnGone; }).Targeting(gone.get()))
        .With(Move(b, 1.0f, 1.0f));
    Run(1, 0.25f);
    gone.reset();
    Run(3, 0.25f);
    EXPECT_EQ(writesOnGone, 1);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, MisuseFailsLoudly) {
    TweenSequence started = engine.Sequence();
    started.Then(Move(a, 1.0f, 1.0f));
    Run(1, 0.1f);
    EXPECT_THROW(started.Then(Move(b, 1.0f, 1.0f)), Platform::Error);
    EXPECT_THROW(started.Wait(1.0f), Platform::Error);

    Tween running = Move(b, 1.0f, 1.0f);
    Run(1, 0.1f);
    // No update runs after fresh is made, so its refusals come from what it is given and not from
    // having started: a playing tween, a nested sequence, a negative wait, an easing.
    TweenSequence fresh = engine.Sequence();
    EXPECT_THROW(fresh.Then(running), Platform::Error);
    EXPECT_THROW(fresh.Then(engine.Sequence()), Platform::Error);
    EXPECT_THROW(fresh.Wait(-1.0f), Platform::Error);
    EXPECT_THROW(fresh.Eased(Ease::Type::Linear), Platform::Error);
    Tween item = Move(a, 2.0f, 1.0f);
    // Once taken, the item is under the control of fresh: it cannot join a second sequence, and
    // changing its delay or stopping it directly is refused.
    fresh.Then(item);
    EXPECT_THROW(engine.Sequence().Then(item), Platform::Error);
    EXPECT_THROW(item.Delayed(1.0f), Platform::Error);
    EXPECT_THROW(item.Stop(), Platform::Error);
    TweenEngine other{16};
    EXPECT_THROW(fresh.Then(other.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)), Platform::Error);
}

// Frame by frame, a sequence writes the very values, and calls back at the very steps, that it does when
// every one of its steps is made to take the full path (a Resume before each step sends it there).
TEST(TweenSequenceSteps, EveryStepWritesWhatAFullStepWrites) {
    // The lambdas hold this and references to members, so a Played has to be built in place and
    // never copied or moved.
    struct Played {
        TweenEngine engine{64};
        float a = 0.0f;
        float b = 0.0f;
        std::vector<std::string> journal;
        TweenSequence sequence;

        Played() {
            const auto move = [this](float& v, float end, float duration, Ease::Type ease) {
                return engine.To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
                    .Eased(ease);
            };
            sequence = engine.Sequence();
            // After the 0.2 s delay, a moves for 0.4 s, the wait adds 0.1 s, b takes 0.35 s with
            // its own delay, and a goes out and back in 0.4 s: 1.45 s in all.
            sequence.Then(move(a, 1.0f, 0.4f, Ease::Type::OutBack))
                .Wait(0.1f)
                .ThenCall([this] { journal.push_back("call"); })
                .Then(move(b, 3.0f, 0.3f, Ease::Type::InSine)
                          .Delayed(0.05f)
                          .OnStarted([this] { journal.push_back("b starts"); })
                          .OnUpdated([this] { journal.push_back("b moved"); }))
                .Then(move(a, -1.0f, 0.2f, Ease::Type::Linear).Looped(2, Tween::LoopMode::BackAndForth))
                .With(move(b, 0.0f, 0.1f, Ease::Type::OutSine))
                .Delayed(0.2f);
            sequence.OnCompleted([this] { journal.push_back("done"); });
        }
    };
    Played quick;
    Played full;
    // 100 frames are about 1.67 s, so the comparison runs past the end.
    for (int frame = 0; frame < 100; ++frame) {
        SCOPED_TRACE(frame);
        full.sequence.Resume();
        quick.engine.Update(1.0f / 60.0f);
        full.engine.Update(1.0f / 60.0f);
        ASSERT_EQ(quick.a, full.a);
        ASSERT_EQ(quick.b, full.b);
        ASSERT_EQ(quick.journal, full.journal);
    }
    EXPECT_EQ(quick.journal.back(), "done");
    EXPECT_EQ(quick.engine.RecordsInUse(), 0u);
}

// A sequence rewound in the middle of an item and resumed starts that item over, its start callback
// included; paused, it holds; its target gone, it writes no more.
TEST_F(TweenSequenceTest, ControlInTheMiddleOfAnItemTakesHoldAtOnce) {
    auto target = std::make_unique<Thing>();
    TweenSequence sequence = engine.Sequence();
    sequence.Then(Move(a, 1.0f, 1.0f).OnStarted([this] { journal.push_back("started"); }))
        .Targeting(target.get());
    Run(10, 0.05f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Rewind puts a back at once and also pauses, hence the Resume; four steps of 0.05 s from the
    // start then give 0.2.
    sequence.Rewind();
    EXPECT_EQ(a, 0.0f);
    sequence.Resume();
    Run(4, 0.05f);
    EXPECT_FLOAT_EQ(a, 0.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "started"}));
    sequence.Pause();
    Run(4, 0.05f);
    EXPECT_FLOAT_EQ(a, 0.2f);
    sequence.Resume();
    Run(2, 0.05f);
    EXPECT_FLOAT_EQ(a, 0.3f);
    target.reset();
    Run(2, 0.05f);
    EXPECT_FLOAT_EQ(a, 0.3f);
    EXPECT_EQ(engine.RecordsInUse(), 0u);
}

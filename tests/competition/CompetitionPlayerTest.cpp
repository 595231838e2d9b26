/*
 * Checks a racer through its whole race and the things attached to it: rewards by rank, podium
 * camera, trail ribbon and the figure's animations. The tests drive it by hand: OnAreaEntered with
 * an area name moves it to the rush or the flight, Engine::Step lets time pass, and state,
 * position and animator are read back. CanMove turning false is the sign of landing that the
 * stepping loops wait for. Since a landed racer does not start again, each test, and each speed in
 * the flight tables, builds a new LoneRacer.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "competition/CompetitionPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/TrailData.h"
#include "run/Character.h"
#include "run/Trail.h"

namespace {

using MyGame::CompetitionPlayer;
using States = CompetitionPlayer::States;

// Sixty steps make one second, so the loop limits below divide by 60: 600 steps are 10 s, 300 are
// 5 s and 200 are about 3.3 s.
constexpr float Frame = 1.0f / 60.0f;

// A racer alone in a bare engine, past its first frame, standing at the origin.
struct LoneRacer {
    LoneRacer() : racer(engine.CreateObject("Racer").AddComponent<CompetitionPlayer>()) {
        engine.Step(Frame);
    }
    // Declared before racer because members are initialised in this order and racer's initialiser
    // already creates its object in the engine.
    Platform::Engine engine;
    CompetitionPlayer& racer;
};

// What one flight measured: time from take-off to landing, the highest y seen at the end of a
// frame, and the racer's own Distance() once the loop is over.
struct Flight {
    float seconds = 0.0f;
    float height = 0.0f;
    float distance = 0.0f;
};

// Sets the speed, takes off and steps until the racer can no longer move. The racer must not have
// landed before: CanMove would be false at once, no frame would run, and time and height would
// stay 0.
Flight Fly(LoneRacer& lone, float flySpeed) {
    lone.racer.SetCompetitionBaseFlySpeed(flySpeed);
    lone.racer.OnAreaEntered("JumpArea");
    // Taken after take-off but before the first step, so the whole flight is counted. The
    // subtraction is done in double and only the difference is narrowed to float.
    const double start = lone.engine.TimeExact();
    Flight flight;
    // The 600 steps only stop a flight that never lands from hanging the test. The longest flight
    // expected here is 3 s, or 180 steps.
    for (int i = 0; i < 600 && lone.racer.CanMove(); ++i) {
        lone.engine.Step(Frame);
        flight.height = std::max(flight.height, lone.racer.GetTransform().Position().y);
    }
    flight.seconds = static_cast<float>(lone.engine.TimeExact() - start);
    flight.distance = lone.racer.Distance();
    return flight;
}

TEST(CompetitionPlayerTest, FlightFiguresFollowTheFlyingSpeed) {
    struct Case {
        float fly;
        float seconds;
        float height;
        float metres;
        float estimate;
    };
    // Metres by the continuous figures: 20 F up to 40, 30 F from 60 to 100, 15 F + 1500 beyond.
    for (const Case c : {Case{8, 2, 5, 160, 240}, Case{80, 3, 8, 2400, 2400}, Case{200, 3, 20, 4500, 6000},
                         Case{500, 3, 40, 9000, 15000}}) {
        SCOPED_TRACE(c.fly);
        LoneRacer lone;
        EXPECT_EQ(lone.racer.Distance(), 0.0f) << "nothing flown before take-off";
        const Flight flight = Fly(lone, c.fly);
        // Landing is noticed only at the end of a step, so the measured time may be off by up to a
        // frame; the small extra absorbs rounding.
        EXPECT_NEAR(flight.seconds, c.seconds, Frame + 1e-4f);
        EXPECT_NEAR(flight.height, c.height, c.height * 0.01f);
        EXPECT_NEAR(flight.distance, c.metres, c.metres * 0.015f);
        // In all four cases the estimate is 30 times the flying speed, whatever was really flown:
        // 8 gives 240 against 160 m, and only at 80 do both give 2400.
        EXPECT_FLOAT_EQ(lone.racer.EstimateDistance(), c.estimate);
        EXPECT_EQ(lone.racer.State(), States::End);
    }
}

// The figure leaps at take-off, starts its landing pose 0.56 s before the landing (even in the shortest
// flight), and takes its after-jump pose when the half-second turn to face -z is done.
TEST(CompetitionPlayerTest, TheJumpPosesComeAtTakeOffBeforeLandingAndAfterTheTurn) {
    struct Case {
        float fly;
        float seconds;
    };
    // Speed 50 lies between the 2 s and 3 s flights, where the duration is expected halfway, at
    // 2.5 s.
    for (const Case c : {Case{8, 2}, Case{50, 2.5f}, Case{80, 3}}) {
        SCOPED_TRACE(c.fly);
        LoneRacer lone;
        Platform::GameObject& object = lone.engine.CreateObject("Figure");
        Platform::Animator& animator = object.AddComponent<Platform::Animator>();
        for (const char* trigger : {"JumpUp", "JumpDown", "AfterJump"})
            animator.AddParameter(trigger, Platform::Animator::ParameterType::Trigger);
        lone.racer.SetUpCharacter(object.AddComponent<MyGame::Character>());
        lone.racer.SetCompetitionBaseFlySpeed(c.fly);
        lone.racer.OnAreaEntered("JumpArea");
        const double start = lone.engine.TimeExact();
        // Checked before any step, so entering the area must itself fire the leap.
        EXPECT_EQ(animator.TriggerCount("JumpUp"), 1);
        // -1 means not seen yet. An event that never comes keeps it and fails the time checks
        // below.
        double jumpDown = -1.0, landed = -1.0, afterJump = -1.0;
        // Runs on past the landing until the after-jump pose. The slowest case needs about 3 + 0.5
        // s, or 210 of the 300 steps.
        for (int i = 0; i < 300 && afterJump < 0.0; ++i) {
            lone.engine.Step(Frame);
            const double at = lone.engine.TimeExact() - start;
            if (jumpDown < 0.0 && animator.TriggerCount("JumpDown") > 0)
                jumpDown = at;
            if (landed < 0.0 && !lone.racer.CanMove())
                landed = at;
            if (afterJump < 0.0 && animator.TriggerCount("AfterJump") > 0)
                afterJump = at;
        }
        // An event is noted at the end of the step in which it came, so it may be up to one frame
        // late but not early. For the 2 s flight the window runs from 1.44 s to about 1.457 s.
        EXPECT_GE(jumpDown, c.seconds - 0.56 - 1e-4);
        EXPECT_LT(jumpDown, c.seconds - 0.56 + Frame + 1e-4);
        EXPECT_GE(landed, c.seconds - 1e-4);
        EXPECT_LT(landed, c.seconds + Frame + 1e-4);
        EXPECT_NEAR(afterJump - landed, 0.5, Frame + 1e-4);
        EXPECT_EQ(animator.TriggerCount("JumpUp"), 1);
        EXPECT_EQ(animator.TriggerCount("JumpDown"), 1);
        EXPECT_EQ(animator.TriggerCount("AfterJump"), 1);
    }
}

TEST(CompetitionPlayerTest, EnergyMultipliesTheFlyingSpeed) {
    LoneRacer lone;
    lone.racer.AddEnergy(1.0f);
    EXPECT_FLOAT_EQ(lone.racer.FlySpeed(), 2.0f * lone.racer.CompetitionBaseFlySpeed());
    // Energy was added before Fly sets a new base speed, so it has to apply to that one as well:
    // 20 doubled is 40, and 20 x 40 is 800 m, give or take 12.
    const Flight flight = Fly(lone, 20.0f);
    EXPECT_NEAR(flight.distance, 20.0f * 40.0f, 20.0f * 40.0f * 0.015f);
}

TEST(CompetitionPlayerTest, RewardByRankForIncomes10And5) {
    // The figures fit income x 30 x a factor falling by 0.175 a rank, from 2.4 to 1.175, with
    // halves rounded to the even number: for income 10, rank 2 gives 667.5 and 668, rank 8 gives
    // 352.5 and 352.
    const std::int64_t income10[] = {720, 668, 615, 562, 510, 458, 405, 352};
    const std::int64_t income5[] = {360, 334, 308, 281, 255, 229, 202, 176};
    for (int rank = 1; rank <= 8; ++rank) {
        EXPECT_EQ(CompetitionPlayer::RewardFor(rank, 10), income10[rank - 1]) << "rank " << rank;
        EXPECT_EQ(CompetitionPlayer::RewardFor(rank, 5), income5[rank - 1]) << "rank " << rank;
    }
    EXPECT_EQ(CompetitionPlayer::RewardFor(12, 10), 352) << "ranks past 8 earn the last place's reward";
    LoneRacer lone;
    EXPECT_EQ(lone.racer.CompetitionRank(), 8) << "before the ranking every racer stands last";
    EXPECT_EQ(lone.racer.Reward(), 0) << "a racer without a trail earns nothing";
    // A racer whose trail template could not be made still earns by its trail's row.
    MyGame::TrailData row;
    row.Income = 10;
    lone.racer.SetTrailData(&row);
    lone.racer.SetCompetitionRank(2);
    EXPECT_EQ(lone.racer.Reward(), 668);
}

TEST(CompetitionPlayerTest, ARewardBeyondThe32BitRangeStopsAtItsLimit) {
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    // 30 000 000 x 30 x 2.4 = 2.16e9 is past 2^31 - 1; so is any income up to the 64-bit limit.
    EXPECT_EQ(CompetitionPlayer::RewardFor(1, 30'000'000), top);
    // This income times 30 does not even fit in 64 bits, so a product that wrapped round would
    // show here.
    EXPECT_EQ(CompetitionPlayer::RewardFor(1, std::numeric_limits<std::int64_t>::max()), top);
    // Inside the range it is the single-precision product, 1.175 x 8.7e8.
    EXPECT_EQ(CompetitionPlayer::RewardFor(8, 29'000'000), 1022249984);
    // The same limit at the negative end: -2.16e9 lies below -2^31.
    EXPECT_EQ(CompetitionPlayer::RewardFor(1, -30'000'000), std::numeric_limits<std::int32_t>::min());
}

TEST(CompetitionPlayerTest, AreasMoveTheRaceOnOneWayOnly) {
    LoneRacer lone;
    std::vector<const char*> events;
    // The three listeners write to one list, which keeps the order of the events as well as their
    // number.
    lone.racer.OnRushEvent().AddListener([&](CompetitionPlayer&) { events.push_back("rush"); });
    lone.racer.OnJumpEvent().AddListener([&](CompetitionPlayer&) { events.push_back("jump"); });
    lone.racer.OnEndEvent().AddListener([&](CompetitionPlayer&) { events.push_back("end"); });
    lone.racer.OnAreaEntered("Untagged");
    EXPECT_TRUE(lone.racer.CanFreeMove());
    lone.racer.OnAreaEntered("RushArea");
    lone.racer.OnAreaEntered("RushArea");
    EXPECT_EQ(lone.racer.State(), States::Rushing);
    // The rush runs straight along +z at the rush speed.
    const float z = lone.racer.GetTransform().Position().z;
    lone.engine.Step(Frame);
    EXPECT_NEAR(lone.racer.GetTransform().Position().z - z, lone.racer.CompetitionRushSpeed() * Frame, 1e-5f);
    lone.racer.OnAreaEntered("JumpArea");
    EXPECT_TRUE(lone.racer.IsFlying());
    // Neither a rush area nor a jump area met in flight or after landing starts anything again.
    lone.racer.OnAreaEntered("RushArea");
    lone.racer.OnAreaEntered("JumpArea");
    EXPECT_TRUE(lone.racer.IsFlying());
    for (int i = 0; i < 200 && lone.racer.CanMove(); ++i)
        lone.engine.Step(Frame);
    lone.racer.OnAreaEntered("RushArea");
    lone.racer.OnAreaEntered("JumpArea");
    EXPECT_EQ(lone.racer.State(), States::End);
    EXPECT_EQ(events, (std::vector<const char*>{"rush", "jump", "end"}));
    // Landed, it turns to face -z.
    lone.engine.Step(0.6f);
    // The turn takes half a second, so the single 0.6 s step goes past its end.
    EXPECT_NEAR(lone.racer.GetTransform().Forward().z, -1.0f, 1e-4f);
}

TEST(CompetitionPlayerTest, ForceLandCountsAWalkingRacerAsLandedWhereItStands) {
    LoneRacer lone;
    int ends = 0;
    lone.racer.OnEndEvent().AddListener([&](CompetitionPlayer&) { ++ends; });
    // Standing at z = 9 without having flown: the distance must still be 0, because it counts
    // flight and not position.
    lone.racer.GetTransform().SetPosition({2.0f, 0.0f, 9.0f});
    lone.racer.ForceLand();
    lone.racer.ForceLand();
    EXPECT_FALSE(lone.racer.CanMove());
    EXPECT_EQ(lone.racer.Distance(), 0.0f);
    EXPECT_EQ(ends, 1);
}

TEST(CompetitionPlayerTest, APodiumCameraFilmsOnlyItsOwnRacerFromTheFront) {
    LoneRacer lone;
    Platform::GameObject& figure = lone.engine.CreateObject("Figure");
    Platform::GameObject& body = lone.engine.CreateObject("Body", &figure.GetTransform());
    // The mesh sits on a child of the figure, so the podium layer has to be passed down the
    // hierarchy to reach it.
    body.AddComponent<Platform::MeshRenderer>();
    MyGame::Character& character = figure.AddComponent<MyGame::Character>();
    lone.racer.SetUpCharacter(character);
    EXPECT_EQ(figure.GetTransform().Parent(), &lone.racer.GetTransform());
    Platform::RenderTexture texture(256, 256, "Podium1");
    lone.racer.SetUpRenderTexture(texture, 10);
    const Platform::Camera* camera = lone.racer.PodiumCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->targetTexture, &texture);
    // A mask with only bit 10 set draws layer 10 alone, which keeps racers on other layers out of
    // the picture.
    EXPECT_EQ(camera->cullingMask, 1 << 10);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    const Platform::Transform& at = camera->GetTransform();
    EXPECT_EQ(at.Parent(), &lone.racer.GetTransform());
    EXPECT_EQ(at.LocalPosition(), glm::vec3(0.0f, 1.15f, 2.97f));
    EXPECT_NEAR(at.Forward().z, -1.0f, 1e-5f) << "it looks back at the racer";
    EXPECT_EQ(body.Layer(), 10);
}

// The ribbon widens for the flight so the fliers' streaks read from the chase camera, and is back to its
// own width once the racer has landed, ready for the next time the trail is worn.
TEST(CompetitionPlayerTest, TheTrailWidensInFlightAndTakesItsOwnWidthBackOnLanding) {
    LoneRacer lone;
    Platform::GameObject& figure = lone.engine.CreateObject("Figure");
    MyGame::Character& character = figure.AddComponent<MyGame::Character>();
    Platform::GameObject& trailObject = lone.engine.CreateObject("Trail");
    MyGame::Trail& trail = trailObject.AddComponent<MyGame::Trail>();
    Platform::TrailRenderer& ribbon = trailObject.AddComponent<Platform::TrailRenderer>();
    ribbon.SetWidth(0.2f);
    // The racer is never handed the ribbon itself, only the figure that wears the trail holding
    // it.
    trail.SetTrailRenderer(&ribbon);
    character.SetUpTrail(&trail);
    lone.racer.SetUpCharacter(character);

    lone.racer.OnAreaEntered("RushArea");
    lone.engine.Step(Frame);
    EXPECT_FLOAT_EQ(ribbon.Width(), 0.2f) << "the rush keeps the trail's own width";
    lone.racer.OnAreaEntered("JumpArea");
    lone.engine.Step(Frame);
    EXPECT_FLOAT_EQ(ribbon.Width(), 0.2f * CompetitionPlayer::FlightTrailWidthScale);
    for (int i = 0; i < 600 && lone.racer.CanMove(); ++i)
        lone.engine.Step(Frame);
    EXPECT_EQ(lone.racer.State(), States::End);
    // No step follows the landing frame, so the width must be back by the time CanMove turns
    // false.
    EXPECT_FLOAT_EQ(ribbon.Width(), 0.2f);
}

} // namespace

namespace {

// A figure that runs or stands as its animator says.
MyGame::Character& Figure(Platform::Engine& engine, const char* name) {
    Platform::GameObject& object = engine.CreateObject(name);
    object.AddComponent<Platform::Animator>().AddParameter("isRunning",
                                                           Platform::Animator::ParameterType::Bool);
    return object.AddComponent<MyGame::Character>();
}

// Reads the animator, not the racer, to show what really reached the figure. The figure must come
// from Figure, since the Animator is used without a null check.
bool Runs(const MyGame::Character& figure) {
    return figure.GetGameObject().GetComponent<Platform::Animator>()->GetBool("isRunning");
}

// The racer is told to run or stand every frame and passes only changes on to its figure; whatever it
// told an earlier figure, a new one hears the next word, and the rush's start counts as one.
TEST(CompetitionPlayerTest, TheFigureRunsAndStandsAsTheRacerIsTold) {
    LoneRacer lone;
    MyGame::Character& first = Figure(lone.engine, "First");
    lone.racer.SetUpCharacter(first);
    // Holds repeats as well as changes both ways, and ends on true so that the next figure arrives
    // while the racer is already running.
    for (const bool running : {true, true, false, false, true}) {
        lone.racer.SetIsRunning(running);
        EXPECT_EQ(Runs(first), running);
        EXPECT_EQ(lone.racer.IsRunning(), running);
    }
    MyGame::Character& second = Figure(lone.engine, "Second");
    lone.racer.SetUpCharacter(second);
    // No change for the racer, which was last told true, yet the new figure has not heard it and
    // must be told.
    lone.racer.SetIsRunning(true);
    EXPECT_TRUE(Runs(second));
    lone.racer.SetIsRunning(false);
    EXPECT_FALSE(Runs(second));
    lone.racer.OnAreaEntered("RushArea");
    EXPECT_TRUE(Runs(second)) << "the rush sets the figure running";
    // Had the rush set the figure running without the racer noting it, this false would look like
    // a repeat of the last one and the figure would run on.
    lone.racer.SetIsRunning(false);
    EXPECT_FALSE(Runs(second));
}

} // namespace

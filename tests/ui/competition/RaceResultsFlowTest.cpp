/*
 * Drives whole races through a MainHudSession, from a written save to the main mode and on into
 * the competition. The on-screen joystick is steered from inside the conditions given to RunUntil,
 * so waiting for a moment in the race also plays it. One test follows the money from the results
 * screen through the claim; the other counts allocations during flight.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "app/RaceAutopilot.h"
#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "flow/GameMain.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "run/Player.h"
#include "services/Utils.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionReward.h"
#include "ui/main/MainHudSession.h"

namespace {

using MyGame::CompetitionManager;
using MyGame::GameMain;
using Testing::MainHudSession;

std::int64_t Money() {
    return MyGame::Player::Instance().GetPlayerData().Money();
}

// HasState is asked first, so State is not read while the controller has none yet.
bool InState(GameMain::States state) {
    return GameMain::Instance().HasState() && GameMain::Instance().State() == state;
}

// A whole race, steered as a keen player steers: the balance stays as it was through the race, the
// results and the claim, and grows by the reward the screen showed when the results screen finishes,
// 2 s after the claim; the game is back in the main mode then.
TEST(RaceResultsFlowTest, TheRewardShownIsPaidOnlyAfterTheClaim) {
    // Declared before the session, so the folder outlives it.
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.trailLevel = 3, .selectedTrail = 3, .money = 1000});
    MainHudSession game(data);
    ASSERT_TRUE(game.RunUntil([] { return InState(GameMain::States::Main); }, 5.0));
    GameMain::Instance().StartCompetition();
    ASSERT_TRUE(game.RunUntil([] { return InState(GameMain::States::Competition); }, 5.0));
    const std::int64_t before = Money();

    MyGame::UICompetitionResult* result = nullptr;
    // Besides testing for the end of the wait, each call steers and checks that the balance hasn't
    // moved. The results screen is looked up until found, then its pointer is kept.
    const auto claimable = [&] {
        if (glm::vec2 axes; RaceAutopilot::Steer(axes))
            if (Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick"))
                stick->SetAxes(axes);
        EXPECT_EQ(Money(), before);
        if (!result && game.Find("CompetitionResult"))
            result =
                game.Find("CompetitionResult")->GetGameObject().GetComponent<MyGame::UICompetitionResult>();
        // An alpha of exactly 1 means the claim group has fully faded in, so the tap comes only
        // after that.
        return result && result->ClaimGroup()->Alpha() == 1.0f;
    };
    ASSERT_TRUE(game.RunUntil(claimable, 120.0)) << "the race never showed its results";
    // Read before the claim, while the race and its player still exist; the later checks use this
    // copy.
    const std::int64_t reward = CompetitionManager::Instance().GetPlayer()->Reward();
    EXPECT_GT(reward, 0);
    EXPECT_EQ(result->OldMoney(), before);
    EXPECT_EQ(result->AddMoney(), reward);
    EXPECT_EQ(result->CompetitionReward()->MoneyText()->GetText(),
              MyGame::Utils::ScoreRollingText(static_cast<float>(reward)));

    game.Tap("ClaimButton");
    // At 1.9 s the label already shows the new total, but the balance is still the old one.
    // Another 0.2 s makes 2.1 s, just past the payment at 2 s.
    game.Run(1.9);
    EXPECT_EQ(Money(), before);
    EXPECT_TRUE(InState(GameMain::States::Competition));
    EXPECT_EQ(result->MoneyText()->GetText(),
              MyGame::Utils::ScoreRollingText(static_cast<float>(before + reward)));
    game.Run(0.2);
    EXPECT_EQ(Money(), before + reward);
    ASSERT_TRUE(game.RunUntil([] { return InState(GameMain::States::Main); }, 5.0));
    EXPECT_EQ(Money(), before + reward);
}

// The frames of the player's flight, with the mini-map, the markers' rank and the distance widget
// refreshed every frame.
TEST(RaceResultsFlowTest, SteadyFlightFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.trailLevel = 3, .selectedTrail = 3});
    MainHudSession game(data);
    ASSERT_TRUE(game.RunUntil([] { return InState(GameMain::States::Main); }, 5.0));
    GameMain::Instance().StartCompetition();
    ASSERT_TRUE(game.RunUntil([] { return InState(GameMain::States::Competition); }, 5.0));
    const auto flying = [] {
        if (glm::vec2 axes; RaceAutopilot::Steer(axes))
            if (Platform::OnScreenJoystick* stick = Platform::OnScreenControls::FindJoystick("Joystick"))
                stick->SetAxes(axes);
        // The instance is checked first because the condition may run when no race manager exists;
        // a null player counts as not flying.
        const MyGame::CompetitionPlayer* racer =
            CompetitionManager::HasInstance() ? CompetitionManager::Instance().GetPlayer() : nullptr;
        return racer && racer->IsFlying();
    };
    ASSERT_TRUE(game.RunUntil(flying, 120.0));
    // Leaves the first moments of the flight out of the count. With the counted second this makes
    // about 1.3 s, inside the 2 s minimum flight, so landing work stays out too.
    game.Run(0.3);
    ASSERT_TRUE(CompetitionManager::Instance().GetPlayer()->IsFlying());
    Testing::AllocationCounter counter;
    counter.Start();
    game.Run(1.0);
    counter.Stop();
    EXPECT_TRUE(CompetitionManager::Instance().GetPlayer()->IsFlying()); // a flight lasts 2 s at least
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace

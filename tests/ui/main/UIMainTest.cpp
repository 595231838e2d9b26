#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/world/Engine.h"
#include "platform/world/TransformTweens.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/Player.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"
#include "ui/main/UIMain.h"
#include "ui/main/UITrailItem.h"

namespace {

using MyGame::UIMain;
using Testing::MainHudSession;

MyGame::PlayerData& Record() {
    return MyGame::Player::Instance().GetPlayerData();
}

bool InMain() {
    return MyGame::GameMain::Instance().HasState() &&
           MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
}

void StartMain(MainHudSession& game) {
    ASSERT_TRUE(game.RunUntil(InMain, 5.0));
    game.Run(0.05);
}

bool Interactable(MainHudSession& game, std::string_view name) {
    const Platform::Button* button = game.Find(name)->GetGameObject().GetComponent<Platform::Button>();
    return button && button->IsInteractable();
}

// The point appears when the balance reaches the next price, not only past it; with every trail
// owned, the next-trail button goes and the point keeps whatever it showed.
TEST(UIMainTest, NotificationPointAndNextTrailFollowTheBalance) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {});
    MainHudSession game(data);
    StartMain(game);
    struct Case {
        long long money;
        bool point;
    };
    for (const Case c : {Case{330, true}, Case{329, false}, Case{331, true}}) {
        SCOPED_TRACE(c.money);
        Record().SetMoney(c.money);
        UIMain::Instance().UpdateMoney(false);
        UIMain::Instance().UpdateBagButtonNotification();
        EXPECT_EQ(game.Shown("NotificationPoint"), c.point);
        EXPECT_EQ(Interactable(game, "NextTrailBuyButton"), c.point);
        EXPECT_TRUE(game.Shown("NextTrailBuyButton"));
    }

    const int all = MyGame::DBManager::Instance().TrailsCount();
    Record().SetMoney(330);
    UIMain::Instance().UpdateBagButtonNotification();
    Record().SetTrailLevel(all);
    Record().SetMoney(0);
    UIMain::Instance().UpdateMainTrailItems();
    EXPECT_FALSE(game.Shown("NextTrailItem"));
    EXPECT_TRUE(game.Shown("NotificationPoint"));
}

// A trail the money does not cover is neither bought nor worn, whichever way the buy is asked for.
TEST(UIMainTest, AnUnaffordableBuyChangesNothing) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.money = 100});
    MainHudSession game(data);
    StartMain(game);
    game.session->Input().ClickElement("NextTrailBuyButton");
    MyGame::UITrailItem* next =
        game.Find("NextTrailItem")->GetGameObject().GetComponent<MyGame::UITrailItem>();
    next->ItemBuyAction();
    EXPECT_EQ(Record().TrailLevel(), 1);
    EXPECT_EQ(Record().SeletedTrailId(), 1);
    EXPECT_EQ(MyGame::Player::Instance().Speed(), 5.5f);
}

// The guide shows on the very first start only, even when the player quits without tapping; a tap
// hides it.
TEST(UIMainTest, ClickGuideShowsOncePerInstallation) {
    Testing::TempDir data;
    {
        MainHudSession first(data);
        StartMain(first);
        EXPECT_TRUE(first.Shown("ClickTips"));
        first.session->Quit();
    }
    {
        MainHudSession second(data);
        StartMain(second);
        EXPECT_FALSE(second.Shown("ClickTips"));
        second.TapBackground();
        second.Run(0.1);
        EXPECT_FALSE(second.Shown("ClickTips"));
    }
}

TEST(UIMainTest, ClickGuideGoesAtTheFirstTap) {
    Testing::TempDir data;
    MainHudSession game(data);
    StartMain(game);
    ASSERT_TRUE(game.Shown("ClickTips"));
    game.TapBackground();
    game.Run(0.05);
    EXPECT_FALSE(game.Shown("ClickTips"));
    EXPECT_TRUE(MyGame::Player::Instance().IsClicking());
}

// Locked while the 45 s countdown runs: "00:44" just under 45 s, "00:00" in the last second, then
// ready and popping in.
TEST(UIMainTest, CompetitionButtonCountsDownThenUnlocks) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.trailLevel = 3, .selectedTrail = 3});
    MainHudSession game(data);
    StartMain(game);
    ASSERT_TRUE(game.Shown("CompetitionButton"));
    MyGame::DataManager::Instance().ResetCompetitionCountdownTime();
    game.Run(1.0 / 60.0);
    EXPECT_EQ(game.TextOf("CountdownText"), "00:44");
    EXPECT_FALSE(Interactable(game, "CompetitionButton"));
    ASSERT_TRUE(
        game.RunUntil([] { return MyGame::DataManager::Instance().CompetitionRemainTime() < 1.0f; }, 50.0));
    game.Run(1.0 / 60.0);
    EXPECT_EQ(game.TextOf("CountdownText"), "00:00");
    ASSERT_TRUE(
        game.RunUntil([] { return MyGame::DataManager::Instance().CompetitionRemainTime() <= 0.0f; }, 2.0));
    game.Run(1.0 / 60.0);
    EXPECT_FALSE(game.Shown("CountdownText"));
    EXPECT_TRUE(Interactable(game, "CompetitionButton"));
    game.Run(0.5);
    EXPECT_NEAR(game.Find("CompetitionButton")->LocalScale().x, 1.0f, 0.11f);
}

// While locked the button finishes any animation put on it at its next frame, however long it has been
// locked, and keeps none: the completion runs once.
TEST(UIMainTest, TheLockedCompetitionButtonFinishesAnAnimationPutOnIt) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.trailLevel = 3, .selectedTrail = 3});
    MainHudSession game(data);
    StartMain(game);
    MyGame::DataManager::Instance().ResetCompetitionCountdownTime();
    game.Run(0.5);
    Platform::Transform& button = *game.Find("CompetitionButton");
    for (const float scale : {2.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        int completions = 0;
        Platform::TransformTweens::Scale(button, scale, 5.0f).OnCompleted([&completions] { ++completions; });
        game.Run(1.0 / 60.0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(button.LocalScale(), glm::vec3(scale));
        game.Run(0.25);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Platform::Engine::Current().Tweens().CountOn(&button), 0u);
    }
    EXPECT_FALSE(Interactable(game, "CompetitionButton"));
}

// Buying the third trail shows the hidden button, ready at once.
TEST(UIMainTest, TheThirdTrailUnlocksTheCompetitionButton) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.trailLevel = 2, .selectedTrail = 2, .money = 920});
    MainHudSession game(data);
    StartMain(game);
    EXPECT_FALSE(game.Shown("CompetitionButton"));
    game.Tap("NextTrailBuyButton");
    game.Run(0.1);
    EXPECT_TRUE(game.Shown("CompetitionButton"));
    EXPECT_FALSE(game.Shown("CountdownText"));
    EXPECT_TRUE(Interactable(game, "CompetitionButton"));
}

// After the level ends the faded HUD takes no taps, and the next button only works once it shows.
TEST(UIMainTest, LevelCompleteScreenTakesOverTheScreen) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data,
                              {.mapLevel = 8, .trailLevel = 3, .selectedTrail = 3, .characterLevel = 8});
    MainHudSession game(data);
    StartMain(game);
    UIMain::Instance().OnLevelComplete();
    game.Run(0.6);
    EXPECT_FALSE(game.Shown("Reward"));
    EXPECT_FALSE(game.session->Input().ClickElement("BagButton"));
    game.Tap("NextButton");
    game.Run(0.1);
    EXPECT_TRUE(game.Shown("LevelComplete"));
    game.Run(2.0);
    game.Tap("NextButton");
    game.Tap("NextButton");
    EXPECT_TRUE(game.RunUntil(InMain, 5.0));
}

// Off until two engine-side allocations per income tick are gone: activating an object with children
// copies its child list (GameObject::RefreshActivation), and every spawn inserts a node into the pool's
// lookup of live copies (PoolManager). The HUD's own work per tick allocates nothing.
TEST(UIMainTest, SteadyMainFramesWithoutTapsAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.money = 5000});
    MainHudSession game(data);
    StartMain(game);
    game.Run(3.0);
    Testing::AllocationCounter counter;
    counter.Start();
    game.Run(4.0); // five income ticks, each with its pop-up and a rolling money label
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

// The autoplay's main-mode frames in a run nobody draws: taps four times a second, the search for the
// next level's button twice a second, the money rolling and its pop-ups coming and going.
TEST(UIMainTest, TheAutoplaysFramesNobodyDrawsAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.money = 5000});
    Session::Options options;
    options.dataDir = data.Path();
    options.seed = 7;
    options.tapsPerSecond = 4.0;
    options.presenting = false;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    for (int frame = 0; frame < 60 * 5; ++frame)
        session.Step();
    ASSERT_TRUE(InMain());
    Testing::AllocationCounter counter;
    counter.Start();
    for (int frame = 0; frame < 60 * 4; ++frame)
        session.Step();
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace

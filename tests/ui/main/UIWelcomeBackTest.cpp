#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run/Player.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"
#include "ui/main/UIMain.h"
#include "ui/main/UIWelcomeBack.h"

namespace {

using MyGame::Player;
using MyGame::UIWelcomeBack;
using Testing::MainHudSession;
using Testing::TempDir;

constexpr std::int64_t SavedAt = 1'800'000'000;

// A game whose last save was stamped at SavedAt, started with the wall clock held `away` seconds later.
struct ReturningGame {
    ReturningGame(const TempDir& data, std::int64_t away, int width = 1280, int height = 720) {
        data.Write("Saves/Clock.json", fmt::format(R"({{"SavedAt":{}}})", SavedAt));
        hud = std::make_unique<MainHudSession>(data, width, height);
        hud->session->Engine().Wall().SetFake(SavedAt + away);
        hud->Run(2.0);
    }
    std::int64_t Money() { return Player::Instance().GetPlayerData().Money(); }
    std::unique_ptr<MainHudSession> hud;
};

// Trail 1 pays 5 a tick, 75 ticks a minute when idle: the panel offers that for the time away, counted
// from a minute on and at most for two hours; a clock set back offers nothing.
TEST(UIWelcomeBack, OffersTheWornTrailsIdleIncomeForTheTimeAwayUpToTwoHours) {
    const struct {
        std::int64_t away;
        std::int64_t offered;
        const char* told;
        const char* amount;
    } cases[] = {
        {-3600, 0, "", ""},                                  // the clock was set back
        {59, 0, "", ""},                                     // under a minute
        {60, 75 * 5, "Your trail ran on for 1 min", "+375"}, // exactly a minute
        {3900, 4875 * 5, "Your trail ran on for 1 h 05 min", "+24.37K"},
        {7200, 9000 * 5, "Your trail ran on for 2 h 00 min", "+45K"},       // exactly the cap
        {30 * 86400, 9000 * 5, "Your trail ran on for 2 h 00 min", "+45K"}, // set forward beyond it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        TempDir data;
        ReturningGame game(data, c.away);
        EXPECT_EQ(game.hud->Shown("WelcomeBack"), c.offered > 0);
        if (c.offered == 0)
            continue;
        EXPECT_EQ(UIWelcomeBack::Instance().Offered(), c.offered);
        EXPECT_EQ(game.hud->TextOf("WelcomeBackAway"), c.told);
        EXPECT_EQ(game.hud->TextOf("WelcomeBackAmount"), c.amount);
    }
}

// The take button pays the offer once, the money label rolls to the new balance, and the panel goes;
// taps after it, on the panel's place, pay nothing more.
TEST(UIWelcomeBack, CollectPaysTheOfferOnceAndTheMoneyRollsIn) {
    TempDir data;
    ReturningGame game(data, 600);
    ASSERT_TRUE(game.hud->Shown("WelcomeBack"));
    const std::int64_t before = game.Money();
    const glm::vec2 button = game.hud->Find("WelcomeBackCollectButton")->ScreenRect().Center();
    game.hud->Tap("WelcomeBackCollectButton");
    const std::int64_t after = game.Money();
    EXPECT_EQ(after - before, 3750);
    EXPECT_FALSE(game.hud->Shown("WelcomeBack"));
    EXPECT_EQ(UIWelcomeBack::Instance().Offered(), 0);
    EXPECT_EQ(MyGame::UIMain::Instance().ShownMoney(), after);
    game.hud->TapAt(button);
    EXPECT_LT(game.Money() - after, 3750); // only the idle ticks of the moment
    EXPECT_EQ(game.hud->session->Report()["welcomeBack"],
              nlohmann::ordered_json({{"collected", 1}, {"money", 3750}}));
}

// While the panel shows it covers the HUD: a tap on the background does not reach the runner.
TEST(UIWelcomeBack, ThePanelTakesTheTapsMeantForWhatLiesUnderIt) {
    TempDir data;
    ReturningGame game(data, 600);
    ASSERT_TRUE(game.hud->Shown("WelcomeBack"));
    game.hud->TapBackground();
    game.hud->Run(1.0 / 60.0);
    EXPECT_FALSE(Player::Instance().IsClicking());
    game.hud->Tap("WelcomeBackCollectButton");
    game.hud->Run(1.0);
    game.hud->TapBackground();
    game.hud->Run(1.0 / 60.0);
    EXPECT_TRUE(Player::Instance().IsClicking());
}

// A clock file that is missing or cannot be read earns nothing, says so once and never stops the game;
// the next save stamps a readable one beside the progress record, whose seven keys stay as they were. A new
// game, with no record yet, has no clock to miss and says nothing.
TEST(UIWelcomeBack, AMissingOrBrokenClockFileEarnsNothingAndSaysSoOnce) {
    struct Case {
        const char* clock;
        bool savedBefore;
        int told;
    };
    for (const Case c :
         {Case{nullptr, false, 0}, Case{nullptr, true, 1}, Case{"{\"SavedAt\":", true, 1},
          Case{"{\"SavedAt\":\"noon\"}", true, 1}, Case{"{\"Other\":1}", false, 1}, Case{"[]", true, 1}}) {
        SCOPED_TRACE(std::string(c.clock ? c.clock : "no file") + (c.savedBefore ? ", saved before" : ""));
        TempDir data;
        if (c.savedBefore)
            data.Write("Saves/Player.json",
                       R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,)"
                       R"("CharacterLevel":1,"SelectedCharacter":1,"Money":0})");
        if (c.clock)
            data.Write("Saves/Clock.json", c.clock);
        Testing::LogCapture log;
        MainHudSession hud(data);
        hud.session->Engine().Wall().SetFake(SavedAt);
        hud.Run(2.0);
        EXPECT_EQ(hud.session->Report()["state"], "Main");
        EXPECT_FALSE(hud.Shown("WelcomeBack"));
        int told = 0;
        for (const auto& line : log.Lines())
            told += line.text.find("nothing earned while away") != std::string::npos ? 1 : 0;
        EXPECT_EQ(told, c.told);
        hud.session->SaveNow();
        EXPECT_EQ(data.Read("Saves/Clock.json"), fmt::format(R"({{"SavedAt":{}}})", SavedAt));
        EXPECT_EQ(nlohmann::json::parse(data.Read("Saves/Player.json")).size(), 7u);
    }
}

// Back from the background: the time away counts from the save made on leaving, once.
TEST(UIWelcomeBack, AReturnFromTheBackgroundOffersTheTimeSinceTheSaveOnLeaving) {
    TempDir data;
    ReturningGame game(data, 0);
    ASSERT_FALSE(game.hud->Shown("WelcomeBack"));
    Session& session = *game.hud->session;
    session.Engine().Wall().SetFake(SavedAt + 5000);
    session.SaveNow();
    session.Engine().Wall().Advance(3600);
    session.Resume();
    game.hud->Run(0.5);
    EXPECT_TRUE(game.hud->Shown("WelcomeBack"));
    EXPECT_EQ(UIWelcomeBack::Instance().Offered(), 4500 * 5);
    game.hud->Tap("WelcomeBackCollectButton");
    // A second return with no time away in between offers nothing.
    session.SaveNow();
    session.Resume();
    game.hud->Run(0.5);
    EXPECT_FALSE(game.hud->Shown("WelcomeBack"));
}

} // namespace

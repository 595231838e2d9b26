#include <gtest/gtest.h>

#include <string_view>

#include "flow/GameMain.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIInput.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"

namespace {

using Testing::MainHudSession;

bool InMain() {
    return MyGame::GameMain::Instance().HasState() &&
           MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
}

// The mouse as a window reports it: it moves onto the element, presses and lets go, all handled before
// the frame is drawn and with no step of the game in between.
void ClickWithMouse(MainHudSession& game, std::string_view name) {
    const Platform::RectTransform* element = game.Find(name);
    ASSERT_NE(element, nullptr) << name;
    const glm::vec2 centre = element->ScreenRect().Center();
    Platform::UIInput& input = game.session->Input();
    input.PointerMove(0, centre + glm::vec2(30.0f, 20.0f));
    input.PointerMove(0, centre);
    input.PointerDown(0, centre);
    input.PointerMove(0, centre + glm::vec2(1.0f, 0.0f));
    input.PointerUp(0, centre + glm::vec2(1.0f, 0.0f));
}

// What a frame drawn now shows on the buy button: the state tint of the graphic on its object.
glm::vec4 DrawnTint(MainHudSession& game, std::string_view name) {
    return game.Find(name)->GetGameObject().GetComponent<Platform::Graphic>()->StateTint();
}

} // namespace

// The next trail's buy button is drawn green whenever the balance covers its price, from the very frame
// in which the bag opens, at the first opening and at every reopening, and after a purchase.
TEST(UIBagPanelTest, TheBuyButtonIsDrawnGreenFromTheFrameTheBagOpens) {
    const Testing::TempDir data;
    MainHudSession::WriteSave(data, {.money = 100000});
    MainHudSession game(data);
    ASSERT_TRUE(game.RunUntil(InMain, 5.0));
    game.Run(0.1);
    const glm::vec4 green =
        game.Find("NextTrailBuyButton")->GetGameObject().GetComponent<Platform::Button>()->NormalColor();

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ClickWithMouse(game, "BagButton");
        ASSERT_TRUE(game.Shown("TrailItem2/BuyButton"));
        EXPECT_EQ(DrawnTint(game, "TrailItem2/BuyButton"), green);
        game.Run(0.5);
        EXPECT_EQ(DrawnTint(game, "TrailItem2/BuyButton"), green);
        ClickWithMouse(game, "BagCloseButton");
        game.Run(0.5);
        ASSERT_FALSE(game.Shown("BagPanel"));
    }

    ClickWithMouse(game, "BagButton");
    game.Run(0.5);
    ClickWithMouse(game, "TrailItem2/BuyButton");
    ASSERT_TRUE(game.Shown("TrailItem3/BuyButton"));
    EXPECT_EQ(DrawnTint(game, "TrailItem3/BuyButton"), green);
}

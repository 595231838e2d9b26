#include "content/layouts/MainHudLayout.h"

#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/ui/Button.h"
#include "run/Player.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"

namespace {

using Testing::MainHudSession;

bool Inside(const Platform::Rect& inner, const Platform::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

glm::vec4 TintOf(MainHudSession& game, std::string_view name) {
    const Platform::RectTransform* element = game.Find(name);
    return element ? element->GetGameObject().GetComponent<Platform::Button>()->CurrentTint()
                   : glm::vec4(-1.0f);
}

// The bag's trails lie in a regular grid in either orientation, each trail on its own tile (its face), the
// next trail's price tag included; its buy button shows as the HUD's does, grey until the balance covers the
// price and green from then on, also when the money comes in while the bag is open.
TEST(MainHudLayoutTest, TheBagsTrailsFormARegularGridAndItsBuyButtonReadsAsTheHuds) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const Testing::TempDir data;
        MainHudSession::WriteSave(data, {.money = 300});
        MainHudSession game(data, width, height);
        ASSERT_TRUE(game.RunUntil(
            [] {
                return MyGame::GameMain::Instance().HasState() &&
                       MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
            },
            5.0));
        game.Tap("BagButton");
        game.Run(0.5);

        std::set<float> columns, rows;
        const Platform::Rect first = game.Find("TrailItem1/Face")->ScreenRect();
        for (int id = 1; game.Find(fmt::format("TrailItem{}", id)); ++id) {
            const Platform::Rect tile = game.Find(fmt::format("TrailItem{}/Face", id))->ScreenRect();
            EXPECT_EQ(tile.Size(), first.Size()) << id;
            columns.insert(tile.x);
            rows.insert(tile.y);
        }
        ASSERT_GE(rows.size(), 2u);
        // Every row one pitch below the last (to a hundredth of a point: a long list reaches far down, where
        // floats are coarser), and no wider gap than between the columns.
        const float columnPitch = *std::next(columns.begin()) - *columns.begin();
        const float rowPitch = *std::next(rows.begin()) - *rows.begin();
        for (auto row = rows.begin(); std::next(row) != rows.end(); ++row)
            EXPECT_NEAR(*std::next(row) - *row, rowPitch, 0.01f);
        EXPECT_LE(rowPitch - first.height, columnPitch - first.width + 0.5f);
        const Platform::Rect buy = game.Find("TrailItem2/BuyButton")->ScreenRect();
        EXPECT_TRUE(Inside(buy, game.Find("TrailItem2/Face")->ScreenRect()))
            << "the price tag stays on its tile";
        EXPECT_GE(std::min(buy.width, buy.height),
                  96.0f * static_cast<float>(std::min(width, height)) / 720.0f - 0.5f);

        const glm::vec4 grey = TintOf(game, "TrailItem2/BuyButton");
        EXPECT_EQ(grey, TintOf(game, "NextTrailBuyButton"));
        ASSERT_TRUE(
            game.RunUntil([] { return MyGame::Player::Instance().GetPlayerData().Money() >= 330; }, 60.0));
        game.Run(0.1);
        const glm::vec4 green = TintOf(game, "TrailItem2/BuyButton");
        EXPECT_NE(green, grey);
        EXPECT_EQ(green, TintOf(game, "NextTrailBuyButton"));
        EXPECT_GT(green.g, green.r + 0.3f);
    }
}

} // namespace

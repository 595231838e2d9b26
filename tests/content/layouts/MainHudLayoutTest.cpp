#include "content/layouts/MainHudLayout.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Button.h"
#include "run/CameraManager.h"
#include "run/Player.h"
#include "services/PoolManager.h"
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

bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Platform::Rect Union(const Platform::Rect& a, const Platform::Rect& b) {
    return Platform::Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

// Landscape, portrait and shapes between and beyond them.
constexpr std::pair<int, int> Screens[] = {{1280, 720},  {720, 1280},  {1920, 1080}, {2340, 1080},
                                           {1080, 2340}, {1000, 1000}, {1024, 768},  {900, 1200}};

bool InMain() {
    return MyGame::GameMain::Instance().HasState() &&
           MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
}

// Each named element's screen rectangle, inside the screen, and no two of them overlapping.
void ExpectApart(const std::vector<std::pair<std::string, Platform::Rect>>& rects, int width, int height) {
    const Platform::Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(Inside(rects[i].second, screen)) << rects[i].first;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(rects[i].second, rects[j].second))
                << rects[i].first << " and " << rects[j].first;
    }
}

// The main HUD on a first launch: the money, the level bar with its marker and label, the gear, the bag,
// the two trails and the race button lie apart on the screen, the tap guide's hand is clear of them and
// of the runner, and the income pop-ups rise clear of the level bar.
TEST(MainHudLayoutTest, NothingOnTheMainHudIsUnderSomethingElse) {
    for (const auto& [width, height] : Screens) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const Testing::TempDir data;
        MainHudSession::WriteSave(data, {.trailLevel = 3, .selectedTrail = 3, .money = 100});
        MainHudSession game(data, width, height);
        ASSERT_TRUE(game.RunUntil(InMain, 5.0));
        game.Run(1.0);
        ASSERT_TRUE(game.Shown("ClickTips"));
        ASSERT_TRUE(game.Shown("CompetitionButton"));
        const auto rect = [&](std::string_view name) { return game.Find(name)->ScreenRect(); };
        const Platform::Rect bar = Union(Union(rect("LevelProgress"), rect("LevelProgress/LevelText")),
                                         rect("LevelProgress/Avatar"));
        const Platform::Rect hand = rect("ClickTips/Hand");
        ExpectApart({{"MoneyPanel", rect("MoneyPanel")},
                     {"level bar", bar},
                     {"SettingsButton", rect("SettingsButton")},
                     {"BagButton", rect("BagButton")},
                     {"CurrentTrailItem", rect("CurrentTrailItem")},
                     {"NextTrailItem", rect("NextTrailItem")},
                     {"CompetitionButton", rect("CompetitionButton")},
                     {"tap guide", hand}},
                    width, height);

        // The runner from its feet to over its head, where the camera shows it.
        const Platform::Camera& camera = *MyGame::CameraManager::Instance().MainCamera;
        const glm::vec3 feet = MyGame::Player::Instance().GetTransform().Position();
        for (const float up : {0.0f, 0.9f, 1.8f}) {
            const glm::vec3 point = camera.WorldToScreenPoint(
                feet + glm::vec3(0.0f, up, 0.0f), static_cast<float>(width), static_cast<float>(height));
            EXPECT_FALSE(hand.Contains({point.x, point.y})) << "the hand hides the runner " << up << " up";
        }

        // Taps for three seconds; every pop-up stays under the level bar from its start to its end.
        int popups = 0;
        for (int frame = 0; frame < 180; ++frame) {
            if (frame % 15 == 0)
                game.TapBackground();
            game.Run(1.0 / 60.0);
            for (const Platform::GameObject* popup :
                 MyGame::PoolManager::Instance().FindPool("AddMoneyUI")->Items()) {
                if (!popup->ActiveInHierarchy())
                    continue;
                ++popups;
                const Platform::Transform& label = *popup->GetTransform().Find("Label");
                const Platform::Rect at =
                    Union(label.As<Platform::RectTransform>()->ScreenRect(),
                          label.Find("Coin")->As<Platform::RectTransform>()->ScreenRect());
                ASSERT_FALSE(Overlap(at, bar)) << "a pop-up over the level bar at frame " << frame;
            }
        }
        EXPECT_GT(popups, 0);
    }
}

// The bag, open, stands under the money, which its purchases change; the level-complete screen's heading
// comes in under the money too, and its parts lie apart.
TEST(MainHudLayoutTest, TheBagAndTheLevelCompleteScreenLeaveTheMoneyInView) {
    for (const auto& [width, height] : Screens) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        const Testing::TempDir data;
        MainHudSession::WriteSave(data, {.levelDistance = 545.0f, .money = 100});
        MainHudSession game(data, width, height);
        ASSERT_TRUE(game.RunUntil(InMain, 5.0));
        const auto rect = [&](std::string_view name) { return game.Find(name)->ScreenRect(); };
        game.Tap("BagButton");
        game.Run(0.6);
        ASSERT_TRUE(game.Shown("BagPanel"));
        ExpectApart({{"MoneyPanel", rect("MoneyPanel")}, {"BagPanel", rect("BagPanel")}}, width, height);
        game.Tap("BagCloseButton");
        game.Run(0.6);

        ASSERT_TRUE(game.RunUntil([] { return MyGame::GameMain::Instance().LevelComplete(); }, 60.0));
        ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelComplete"); }, 2.5));
        game.Run(1.2);
        ExpectApart({{"MoneyPanel", rect("MoneyPanel")},
                     {"Heading", rect("LevelComplete/Heading")},
                     {"RewardText", rect("Reward/RewardText")},
                     {"Avatar", rect("Reward/Avatar")},
                     {"NextGroup", rect("NextGroup")}},
                    width, height);
    }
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

// On a display with two pixels to the point the window's drawable has twice the pixels each way; the HUD
// keeps its physical size: every element covers twice the pixels each way, in the same place, in either
// orientation.
TEST(MainHudLayoutTest, AtTwoPixelsPerPointTheHudKeepsItsPhysicalSize) {
    const char* names[] = {"MoneyPanel", "MoneyText", "LevelProgress", "BagButton", "SettingsButton"};
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(fmt::format("{}x{} points", width, height));
        std::vector<Platform::Rect> rects[2];
        for (const int ratio : {1, 2}) {
            const Testing::TempDir data;
            MainHudSession game(data, width * ratio, height * ratio);
            ASSERT_TRUE(game.RunUntil(InMain, 5.0));
            for (const char* name : names)
                rects[ratio - 1].push_back(game.Find(name)->ScreenRect());
        }
        for (std::size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(names[i]);
            const Platform::Rect& single = rects[0][i];
            const Platform::Rect& twice = rects[1][i];
            EXPECT_NEAR(twice.x, single.x * 2.0f, 0.5f);
            EXPECT_NEAR(twice.y, single.y * 2.0f, 0.5f);
            EXPECT_NEAR(twice.width, single.width * 2.0f, 0.5f);
            EXPECT_NEAR(twice.height, single.height * 2.0f, 0.5f);
            EXPECT_GT(single.width, 0.0f);
        }
    }
}

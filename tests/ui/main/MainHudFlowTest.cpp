#include <gtest/gtest.h>

#include <vector>

#include "content/motion/PopupRise.h"

#include "flow/GameMain.h"
#include "platform/ui/Button.h"
#include "platform/world/Engine.h"
#include "progress/PlayerData.h"
#include "run/Player.h"
#include "services/PoolManager.h"
#include "services/Utils.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"
#include "ui/main/UIAddMoney.h"
#include "ui/main/UIMain.h"

namespace {

using Testing::MainHudSession;

const MyGame::PlayerData& Record() {
    return MyGame::Player::Instance().GetPlayerData();
}

std::size_t PopupsInUse() {
    return MyGame::PoolManager::Instance().FindPool("AddMoneyUI")->CountUsedItems();
}

// One sitting played only through taps on the screen: the money rolls and its pop-ups come and go, a
// trail bought from the HUD, the bag's shop and wardrobe, a finished level and the next one.
TEST(MainHudFlowTest, APlayerTapsThroughALevel) {
    Testing::TempDir data;
    MainHudSession::WriteSave(data, {.characterLevel = 2, .money = 1500});
    MainHudSession game(data);
    ASSERT_TRUE(game.RunUntil(
        [] {
            return MyGame::GameMain::Instance().HasState() &&
                   MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
        },
        5.0));
    game.Run(0.05);
    EXPECT_EQ(game.TextOf("LevelText"), "Level 1");
    // The next trail shows what it gives beside the worn one, before it is bought.
    EXPECT_EQ(game.TextOf("CurrentTrailItem/Face/SpeedText"), "5.5m/s");
    EXPECT_EQ(game.TextOf("CurrentTrailItem/Face/IncomeText"), "+5");
    EXPECT_TRUE(game.Shown("NextTrailItem/Face/SpeedText"));
    EXPECT_EQ(game.TextOf("NextTrailItem/Face/SpeedText"), "7m/s");
    EXPECT_EQ(game.TextOf("NextTrailItem/Face/IncomeText"), "+10");

    // The first tick rolls the label up from 0 in 0.4 s; its pop-up goes back to the pool after 1 s.
    game.TapBackground();
    ASSERT_TRUE(game.RunUntil([] { return PopupsInUse() > 0; }, 1.0));
    game.Run(0.1);
    EXPECT_NE(game.TextOf("MoneyText"), "0");
    // Rolls overlap while ticks keep coming; each ends on the newest balance.
    EXPECT_TRUE(game.RunUntil(
        [&] {
            return game.TextOf("MoneyText") ==
                   MyGame::Utils::FormatGameNumberString(MyGame::UIMain::Instance().ShownMoney());
        },
        2.0));
    EXPECT_EQ(MyGame::UIMain::Instance().ShownMoney(), Record().Money());
    EXPECT_TRUE(game.Shown("NotificationPoint"));

    // Bought from the HUD: worn at once, both buttons move on, the label keeps the old amount.
    const std::string shownBefore = game.TextOf("MoneyText");
    game.Tap("NextTrailBuyButton");
    EXPECT_EQ(Record().TrailLevel(), 2);
    EXPECT_EQ(Record().SeletedTrailId(), 2);
    EXPECT_EQ(game.TextOf("CurrentTrailItem/Face/SpeedText"), "7m/s");
    EXPECT_EQ(game.TextOf("NextTrailItem/Face/IncomeText"), "+18");
    EXPECT_EQ(game.TextOf("NextTrailBuyButton/PriceText"), "920");
    EXPECT_EQ(game.TextOf("MoneyText"), shownBefore);

    // The bag: buy trail 3, equip trail 1 again, choose the second character, close.
    game.Tap("BagButton");
    game.Run(0.5);
    ASSERT_TRUE(game.Shown("BagPanel"));
    EXPECT_EQ(game.TextOf("Title"), "TRAILS");
    const long long before = Record().Money();
    game.Tap("TrailItem3/BuyButton");
    EXPECT_EQ(Record().TrailLevel(), 3);
    EXPECT_EQ(Record().SeletedTrailId(), 3);
    EXPECT_EQ(Record().Money(), before - 920);
    EXPECT_TRUE(game.Shown("TrailItem4/BuyButton"));
    EXPECT_FALSE(game.Shown("TrailItem3/BuyButton"));
    game.Tap("TrailItem1");
    EXPECT_EQ(Record().SeletedTrailId(), 1);
    EXPECT_EQ(game.TextOf("CurrentTrailItem/Face/SpeedText"), "5.5m/s");
    EXPECT_EQ(game.TextOf("BagTabCharacters/Label"), "Characters") << "the tab is named as the panel";
    game.Tap("BagTabCharacters");
    EXPECT_EQ(game.TextOf("Title"), "CHARACTERS");
    // A locked character says which level's end brings it; an unlocked one shows no such line.
    EXPECT_TRUE(game.Shown("CharacterItem3/LockedBg/UnlockText"));
    EXPECT_EQ(game.TextOf("CharacterItem3/LockedBg/UnlockText"), "level 2");
    EXPECT_EQ(game.TextOf("CharacterItem8/LockedBg/UnlockText"), "level 7");
    EXPECT_FALSE(game.Shown("CharacterItem2/LockedBg/UnlockText"));
    game.Tap("CharacterItem3"); // locked: nothing happens
    EXPECT_EQ(Record().SeletedCharacter(), 1);
    game.Tap("CharacterItem2");
    EXPECT_EQ(Record().SeletedCharacter(), 2);
    game.Tap("BagCloseButton");
    game.Run(0.3);
    EXPECT_TRUE(game.Shown("BagPanel"));
    game.Run(0.15);
    EXPECT_FALSE(game.Shown("BagPanel"));

    // The end of the road: 2 s later the HUD fades out and the screen announces the next character.
    ASSERT_TRUE(game.RunUntil([] { return MyGame::GameMain::Instance().LevelComplete(); }, 300.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelComplete"); }, 2.5));
    game.Run(1.2);
    EXPECT_EQ(game.TextOf("RewardText"), "New Character!");
    game.Run(1.5);
    game.Tap("NextButton");
    ASSERT_TRUE(game.RunUntil(
        [] {
            return MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main &&
                   !MyGame::GameMain::Instance().LevelComplete();
        },
        5.0));
    game.Run(0.1);
    EXPECT_EQ(Record().MapLevel(), 2);
    EXPECT_EQ(game.TextOf("LevelText"), "Level 2");
    const std::string saved = data.Read("Saves/Player.json");
    EXPECT_NE(saved.find("\"MapLevel\":2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"TrailLevel\":3"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"CharacterLevel\":2"), std::string::npos) << saved;

    // Minutes of income later the pop-ups still come from the pool's first copies: each went back.
    EXPECT_EQ(MyGame::PoolManager::Instance().FindPool("AddMoneyUI")->Count(), 16u);
    EXPECT_LE(PopupsInUse(), 2u);
}

// A money pop-up is only seen: a run nobody draws hands it out and back at the same frames, without its
// rise or its label's pop, float and fade.
TEST(MainHudFlowTest, APopupInARunNobodyDrawsKeepsItsTimingWithoutItsLook) {
    struct Seen {
        std::vector<std::size_t> inUse;
        glm::vec3 riseEnd{0.0f};
        glm::vec3 labelScale{0.0f};
    };
    Seen seen[2];
    for (const bool presenting : {true, false}) {
        Testing::TempDir data;
        MainHudSession::WriteSave(data, {.money = 1500});
        MainHudSession game(data, 1280, 720, presenting);
        ASSERT_TRUE(game.RunUntil(
            [] {
                return MyGame::GameMain::Instance().HasState() &&
                       MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
            },
            5.0));
        game.TapBackground();
        Platform::GameObject* popup = nullptr;
        glm::vec3 spawnedAt{0.0f};
        int spawnedFrame = 0;
        for (int frame = 0; frame < 90; ++frame) {
            game.Run(1.0 / 60.0);
            seen[presenting].inUse.push_back(PopupsInUse());
            if (!popup && PopupsInUse() > 0) {
                std::vector<MyGame::UIAddMoney*> labels;
                game.session->Engine().FindObjectsOfType(labels);
                ASSERT_EQ(labels.size(), 1u);
                popup = &labels[0]->GetGameObject();
                spawnedAt = popup->GetTransform().Position();
                spawnedFrame = frame;
            }
            // Once the rise (0.5 s) is over; the pop-up stays out another 0.5 s.
            if (popup && frame == spawnedFrame + 31) {
                seen[presenting].riseEnd = popup->GetTransform().Position() - spawnedAt;
                seen[presenting].labelScale =
                    popup->GetComponent<MyGame::PopupRise>()->Label()->GetTransform().LocalScale();
            }
        }
        ASSERT_NE(popup, nullptr);
    }
    EXPECT_EQ(seen[0].inUse, seen[1].inUse);
    // Seen from its first frame, when the rise has made its first step.
    EXPECT_GT(seen[1].riseEnd.y, 0.5f * MyGame::UIAddMoney::RiseHeight);
    EXPECT_EQ(seen[1].labelScale, glm::vec3(1.0f));
    EXPECT_EQ(seen[0].riseEnd, glm::vec3(0.0f));
}

} // namespace

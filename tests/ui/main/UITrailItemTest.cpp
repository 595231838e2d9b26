#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "progress/TrailData.h"
#include "ui/main/UITrailItem.h"

namespace {

// The item's texts follow its row: another row, or a number of the same row changed in place.
TEST(UITrailItemTest, TheTextsFollowTheRowAndItsNumbers) {
    Platform::Engine engine;
    MyGame::UITrailItem& item = engine.CreateUIObject("Item").AddComponent<MyGame::UITrailItem>();
    Platform::Text& speed = engine.CreateUIObject("Speed").AddComponent<Platform::Text>();
    Platform::Text& income = engine.CreateUIObject("Income").AddComponent<Platform::Text>();
    item.SetParts({.speedText = &speed, .incomeText = &income});
    item.isUnlocked = true;
    MyGame::TrailData first;
    first.Income = 5;
    first.Speed = 2.5f;
    MyGame::TrailData second;
    second.Income = 12'345;
    second.Speed = 3.0f;

    item.SetTrailData(&first);
    item.UpdateState();
    EXPECT_EQ(speed.GetText(), "2.5m/s");
    EXPECT_EQ(income.GetText(), "+5");
    item.SetTrailData(&second);
    item.UpdateState();
    EXPECT_EQ(speed.GetText(), "3m/s");
    EXPECT_EQ(income.GetText(), "+12.34K");
    second.Speed = 3.5f;
    item.UpdateState();
    EXPECT_EQ(speed.GetText(), "3.5m/s");
    second.Income = 7;
    item.UpdateState();
    EXPECT_EQ(income.GetText(), "+7");
    // A label written over in between shows the row again.
    income.SetText("x");
    item.UpdateState();
    EXPECT_EQ(income.GetText(), "+7");
}

} // namespace

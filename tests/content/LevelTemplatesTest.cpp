#include "content/LevelTemplates.h"

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "progress/DBManager.h"
#include "run/Character.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "support/GameRig.h"
#include "ui/main/UILevelCompleteReward.h"

namespace {

// Every level up to the seventh has a template of its own, carrying its number; from the eighth on the
// default one carries 8. The level-complete screen reads that number to announce the character the level
// unlocks, so each of characters 2 to 8 is announced with its own avatar, and level 8 announces none.
TEST(LevelTemplatesTest, EachLevelUpToTheSeventhAnnouncesTheCharacterItUnlocks) {
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        Testing::GameRig rig;
        rig.WriteSave(
            fmt::format(R"({{"MapLevel":{},"LevelDistance":100000.0,"TrailLevel":1,"SelectedTrail":1,)"
                        R"("CharacterLevel":{},"SelectedCharacter":1,"Money":0}})",
                        level, std::min(level, 8)));
        rig.BootIntoMain();
        EXPECT_EQ(MyGame::MapManager::Instance().CurrentMap()->Level(), std::min(level, 8));
        rig.StepFrames(4 * 60); // the 2 s before the screen and its 0.8 s fade
        std::vector<MyGame::UILevelCompleteReward*> shown;
        rig.Engine().FindObjectsOfType(shown);
        if (level >= 8) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->RewardText()->GetText(), "New Character!");
        const Platform::Prefab* unlocked = MyGame::DBManager::Instance().FindCharacterPrefab(level + 1);
        ASSERT_NE(unlocked, nullptr);
        const auto& avatar = unlocked->Template(rig.Engine()).GetComponent<MyGame::Character>()->Avatar();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(shown[0]->RewardImage()->GetSprite().texture, avatar);
    }
}

} // namespace

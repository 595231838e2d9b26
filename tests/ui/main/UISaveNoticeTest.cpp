/*
 * Boots a whole game, makes writes to the save folder fail and follows the save notice through a
 * failed save, its timeout, a second failure and a successful save. The notice is looked up among
 * the start scene's root objects, and the file fault lasts as long as the replacement held in an
 * optional.
 */
#include "ui/main/UISaveNotice.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/ui/Text.h"
#include "support/FaultyFileSystem.h"
#include "support/GameRig.h"
#include "support/LogCapture.h"

namespace {

using MyGame::UISaveNotice;
using States = MyGame::GameMain::States;

UISaveNotice& Notice(Testing::GameRig& rig) {
    std::vector<Platform::GameObject*> roots;
    rig.Engine().StartScene().GetRootObjects(roots);
    for (Platform::GameObject* object : roots)
        if (UISaveNotice* notice = object->GetComponent<UISaveNotice>())
            return *notice;
    throw Platform::Error("The start scene has no save notice");
}

TEST(UISaveNoticeTest, AFailedSaveShowsTheNoticeForAWhileAndASuccessfulOneTakesItAway) {
    Testing::GameRig rig;
    rig.BootIntoMain();
    UISaveNotice& notice = Notice(rig);
    EXPECT_FALSE(notice.Shown());

    Testing::FaultyFileSystem faulty;
    // Held in an optional so the test can end the fault midway; declared after faulty, it is also
    // destroyed before it.
    std::optional<Platform::FileSystem::Replacement> layer(std::in_place, faulty);
    faulty.SetReadOnlyFolder(rig.SavePath().parent_path());
    const Testing::LogCapture log;
    // Leaving for the next level saves; the notice is there while the level loads and after.
    MyGame::GameMain::Instance().GotoNextLevel();
    rig.Step();
    EXPECT_TRUE(notice.Shown());
    rig.StepUntil(States::Main);
    EXPECT_TRUE(notice.Shown());
    // Seconds become frames at 60 a second.
    rig.StepFrames(static_cast<int>(UISaveNotice::ShowSeconds * 60.0f));
    EXPECT_FALSE(notice.Shown()) << "the notice is short";

    // Going to the background saves too: each new failure shows it again.
    rig.GetSession().SaveNow();
    rig.Step();
    EXPECT_TRUE(notice.Shown());
    layer.reset();
    rig.GetSession().SaveNow();
    rig.Step();
    EXPECT_FALSE(notice.Shown());
}

} // namespace

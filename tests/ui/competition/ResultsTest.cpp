/*
 * Drives the end-of-race results screen inside a RaceHudScene and reads back its texts, colours,
 * alphas, scales and positions. Apart from the distance-text and row-colour checks, the tests fill
 * scene.racers first, then call Reset and SetUpPlayers, and those that need the timeline go on to
 * Show and the claim. Time moves only when a test steps or runs the scene, so the timing checks
 * count engine frames, 60 to the second. The claim tests also look into the scene's pop-up pool,
 * where active objects are the ones still on their way.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionReward.h"
#include "ui/competition/UICompetitionTop3.h"
#include "ui/competition/UIRankItem.h"
#include "ui/competition/UIRankList.h"
#include "ui/main/UIAddMoney.h"

namespace {

using MyGame::UICompetitionResult;
using MyGame::UIRankItem;
using Testing::RaceHudScene;

// Eight racers in rank order, the player fifth, as the race hands them over at the end.
void AddRankedField(RaceHudScene& scene) {
    // The order of these calls is the rank order the tests rely on: the first three reach the
    // podium and "You" lands in the second row. The distances fall along with the rank and cover
    // both text forms, kilometres for 12345.6 and metres for the rest.
    scene.AddRacer("Ace", false, 12345.6f);
    scene.AddRacer("Bolt", false, 9999.99f);
    scene.AddRacer("Comet", false, 2400.5f);
    scene.AddRacer("Dash", false, 2000.0f);
    scene.AddRacer("You", true, 1500.25f);
    scene.AddRacer("Flash", false, 800.0f);
    scene.AddRacer("Gale", false, 160.0f);
    scene.AddRacer("Hex", false, 0.0f);
}

// A null group gives -1, which is neither 0 nor 1, so the equality and greater-than checks fail
// cleanly instead of dereferencing null.
float Alpha(const Platform::CanvasGroup* group) {
    return group ? group->Alpha() : -1.0f;
}

int ShownPopups(const RaceHudScene& scene) {
    return static_cast<int>(scene.Popups().CountUsedItems());
}

TEST(ResultsTest, DistanceText) {
    struct Case {
        float metres;
        const char* text;
    };
    // The switch to kilometres comes at exactly 10000, and the kilometre text is cut, not rounded:
    // 12345.6 m is 12.3456 km and reads "12.34Km", where rounding would give 12.35. A huge value
    // and a NaN must still give a definite text.
    for (const Case c : {Case{0.0f, "0.00m"}, Case{160.0f, "160.00m"}, Case{1500.25f, "1500.25m"},
                         Case{9999.99f, "9999.99m"}, Case{10000.0f, "10Km"}, Case{12345.6f, "12.34Km"},
                         Case{1.0e30f, "9000Qm"}, Case{std::nanf(""), "0.00m"}}) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(UIRankItem::DistanceText(c.metres), c.text);
    }
}

TEST(ResultsTest, RowColoursFollowWhoseRowItIs) {
    RaceHudScene scene;
    UIRankItem& row = *scene.hud.result->RankList()->Item(0);
    // Taken before the first SetIsPlayer call, so it is the sprite of an ordinary row. Read after
    // SetIsPlayer(true), it would turn the sprite comparison below the wrong way round.
    const Platform::Sprite others = row.BgImage()->GetSprite();
    struct Case {
        bool player;
        glm::vec4 bg, num, name, distance;
    };
    // Both cases use the same row, the player's look first, so the second case also proves that
    // SetIsPlayer(false) puts back every colour and the sprite.
    for (const Case& c :
         {Case{true, {1, 1, 1, 1}, {0.835f, 0.89f, 1, 1}, {1, 0.656f, 0.269f, 1}, {1, 0.837f, 0.297f, 1}},
          Case{false, {1, 0.655f, 0.212f, 1}, {1, 1, 1, 1}, {0.08f, 0.1f, 0.18f, 1}, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.player);
        row.SetIsPlayer(c.player);
        EXPECT_EQ(row.IsPlayer(), c.player);
        EXPECT_EQ(row.BgImage()->Color(), c.bg);
        EXPECT_EQ(row.NumText()->Color(), c.num);
        EXPECT_EQ(row.ThText()->Color(), c.num);
        EXPECT_EQ(row.NameText()->Color(), c.name);
        EXPECT_EQ(row.DistanceTextLabel()->Color(), c.distance);
        EXPECT_EQ(row.BgImage()->GetSprite() == others, !c.player);
    }
}

// The podium gets ranks 1 to 3, the rows ranks 4 to 8; a ninth racer has no row and no error.
TEST(ResultsTest, RacersGoToThePodiumAndTheRows) {
    RaceHudScene scene;
    AddRankedField(scene);
    scene.AddRacer("Ivy", false, 0.0f);
    UICompetitionResult& result = *scene.hud.result;
    result.Reset();
    result.SetUpPlayers(scene.racers);
    const MyGame::UICompetitionTop3& podium = *result.CompetitionTop3();
    const char* names[] = {"Ace", "Bolt", "Comet"};
    const char* distances[] = {"12.34Km", "9999.99m", "2400.50m"};
    // The podium is addressed by rank from 1, while the arrays here and podiumTextures start at 0.
    for (int num = 1; num <= 3; ++num) {
        EXPECT_EQ(podium.NameText(num)->GetText(), names[num - 1]);
        EXPECT_EQ(podium.DistanceText(num)->GetText(), distances[num - 1]);
        // Without this, a missing image texture and a missing scene texture would compare equal
        // and pass.
        ASSERT_NE(podium.PodiumImage(num)->Texture(), nullptr);
        EXPECT_EQ(podium.PodiumImage(num)->Texture(), scene.hud.podiumTextures[num - 1]);
    }
    const MyGame::UIRankList& rows = *result.RankList();
    ASSERT_EQ(rows.Count(), 5u);
    const char* rowNames[] = {"Dash", "You", "Flash", "Gale", "Hex"};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Row k holds rank k + 4, so row 0 reads "4" and row 4 reads "8"; the player, ranked
        // fifth, is row 1.
        EXPECT_EQ(rows.Item(k)->NumText()->GetText(), std::to_string(k + 4));
        EXPECT_EQ(rows.Item(k)->NameText()->GetText(), rowNames[k]);
        EXPECT_EQ(rows.Item(k)->IsPlayer(), k == 1);
    }
    EXPECT_EQ(rows.Item(1)->DistanceTextLabel()->GetText(), "1500.25m");
}

// From Show: screen 0-0.5 s, row k from 0.5 + 0.2k s for 0.5 s (the player's row pops from half
// size and is opaque at once), reward panel 1.5-2.0 s counting to the reward by 2.4 s, claim 2.3-2.8 s.
TEST(ResultsTest, ShowFollowsItsTimeline) {
    RaceHudScene scene;
    AddRankedField(scene);
    UICompetitionResult& result = *scene.hud.result;
    result.Reset();
    result.SetUpPlayers(scene.racers);
    EXPECT_TRUE(result.GetGameObject().ActiveInHierarchy());
    // Reset leaves the screen active but fully transparent, so visibility has to be judged by
    // alpha here, not by the active flag.
    EXPECT_EQ(Alpha(result.Group()), 0.0f);
    // Two seconds pass before Show, so a timeline that wrongly started at Reset would already be
    // finished and fail the checks below.
    scene.Run(2.0f);
    result.Show(1000, 720);
    EXPECT_EQ(result.MoneyText()->GetText(), "1000");
    const MyGame::UIRankList& rows = *result.RankList();
    const MyGame::UICompetitionReward& reward = *result.CompetitionReward();

    // Frames after Show, two frames clear of every edge.
    const long long shownAt = scene.Engine().FrameCount();
    // Steps up to a frame counted from Show, not from the previous call. Frames cannot be taken
    // back, so calls must go in rising order; a frame already passed steps nothing.
    const auto at = [&](int frame) {
        while (scene.Engine().FrameCount() < shownAt + frame)
            scene.Step();
    };
    at(28);
    EXPECT_GT(Alpha(result.Group()), 0.9f);
    EXPECT_LT(Alpha(result.Group()), 1.0f);
    at(32);
    EXPECT_EQ(Alpha(result.Group()), 1.0f);
    EXPECT_GT(Alpha(rows.Item(0)->Group()), 0.0f);
    at(39);
    EXPECT_EQ(Alpha(rows.Item(1)->Group()), 0.0f); // the player's row: its turn comes at 0.7 s
    EXPECT_FLOAT_EQ(rows.Item(1)->GetTransform().LocalScale().x, 0.5f);
    // Three rows in three stages: row 0 is halfway through frames 30 to 60, row 1 began at frame
    // 42 and is opaque but still growing, and row 2 waits until frame 54.
    at(45);
    EXPECT_LT(Alpha(rows.Item(0)->Group()), 1.0f);
    EXPECT_EQ(Alpha(rows.Item(1)->Group()), 1.0f);
    EXPECT_LT(rows.Item(1)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Alpha(rows.Item(2)->Group()), 0.0f);
    at(62);
    EXPECT_EQ(Alpha(rows.Item(0)->Group()), 1.0f);
    at(74);
    EXPECT_FLOAT_EQ(rows.Item(1)->GetTransform().LocalScale().x, 1.0f);
    at(76);
    EXPECT_EQ(Alpha(rows.Item(4)->Group()), 0.0f); // the last row's turn comes at 1.3 s
    at(88);
    EXPECT_EQ(Alpha(reward.Group()), 0.0f);
    at(92);
    EXPECT_GT(Alpha(reward.Group()), 0.0f);
    EXPECT_EQ(reward.MoneyText()->GetText(), "0");
    at(110);
    EXPECT_EQ(Alpha(rows.Item(4)->Group()), 1.0f);
    at(118);
    EXPECT_EQ(reward.MoneyText()->GetText(), "0");
    // The count runs between the end of the panel's fade at frame 120 and frame 144, so here the
    // number must be strictly between its two ends.
    at(125);
    EXPECT_NE(reward.MoneyText()->GetText(), "0");
    EXPECT_NE(reward.MoneyText()->GetText(), "720");
    at(136);
    EXPECT_EQ(Alpha(result.ClaimGroup()), 0.0f);
    at(142);
    EXPECT_GT(Alpha(result.ClaimGroup()), 0.0f);
    at(147);
    EXPECT_EQ(reward.MoneyText()->GetText(), "720");
    at(166);
    EXPECT_LT(Alpha(result.ClaimGroup()), 1.0f);
    at(172);
    EXPECT_EQ(Alpha(result.ClaimGroup()), 1.0f);
    // Showing the reward leaves the balance alone; only a claim rolls it up.
    EXPECT_EQ(result.MoneyText()->GetText(), "1000");
}

// The claimed pop-ups share the reward out: their labels add up to it, the remainder going one coin
// each to some of them, and a pop-up with no share is left blank.
TEST(ResultsTest, ClaimedPopupsCarryTheirShareOfTheReward) {
    struct Case {
        std::int64_t reward;
        std::vector<std::string> labels; // sorted
    };
    // 634 over 8 is 79 with 2 left over, hence six of 79 and two of 80. For 5 the even share is 0,
    // so five pop-ups carry one coin and three stay blank.
    for (const Case& c : {Case{634, {"+79", "+79", "+79", "+79", "+79", "+79", "+80", "+80"}},
                          Case{5, {"", "", "", "+1", "+1", "+1", "+1", "+1"}},
                          Case{720, {"+90", "+90", "+90", "+90", "+90", "+90", "+90", "+90"}}}) {
        SCOPED_TRACE(c.reward);
        RaceHudScene scene;
        AddRankedField(scene);
        UICompetitionResult& result = *scene.hud.result;
        result.Reset();
        result.SetUpPlayers(scene.racers);
        scene.Run(2.0f);
        result.Show(1000, c.reward);
        scene.Step();
        result.OnClaimTapped();
        std::vector<std::string> labels;
        // The pool also holds idle pop-ups, so only active ones count. The labels are read before
        // another frame is stepped, while all eight are still out.
        for (const Platform::GameObject* popup : scene.Popups().Items())
            if (popup->ActiveSelf())
                labels.emplace_back(popup->GetComponent<MyGame::UIAddMoney>()->NumText()->GetText());
        // Sorting keeps the test independent of which pop-ups receive the extra coins.
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(labels, c.labels);
    }
}

// The first tap claims, even before the button has faded in; eight pop-ups grow and fly to the money
// label, which rolls to the new balance; the finish is raised once, 2 s after the claim.
TEST(ResultsTest, ClaimSendsEightPopupsAndFinishesOnce) {
    RaceHudScene scene;
    AddRankedField(scene);
    UICompetitionResult& result = *scene.hud.result;
    int finished = 0;
    result.OnFinishAction().AddListener([&finished] { ++finished; });
    result.Reset();
    result.SetUpPlayers(scene.racers);
    scene.Run(2.0f);
    result.Show(1000, 720);
    scene.Step();
    ASSERT_EQ(Alpha(result.ClaimGroup()), 0.0f);
    EXPECT_TRUE(scene.input.ClickElement("ClaimButton"));
    EXPECT_TRUE(result.IsClaimed());
    EXPECT_FALSE(result.ClaimGroup()->Interactable());
    EXPECT_EQ(ShownPopups(scene), 8);
    // The second click is refused at the input, since the group is no longer interactable. The
    // direct call after it skips the input and shows that the handler itself also ignores a
    // repeat.
    EXPECT_FALSE(scene.input.ClickElement("ClaimButton"));
    result.OnClaimTapped();
    EXPECT_EQ(ShownPopups(scene), 8);

    const glm::vec3 claimAt = result.ClaimGroup()->GetTransform().Position();
    // Remembered now because a pop-up that has arrived is inactive again and could not be told
    // from the pool's idle ones; its last position and scale can still be read through the
    // pointer.
    std::vector<const Platform::GameObject*> sent;
    for (const Platform::GameObject* popup : scene.Popups().Items()) {
        if (!popup->ActiveSelf())
            continue;
        sent.push_back(popup);
        EXPECT_EQ(popup->GetTransform().LocalScale(), glm::vec3(0.0f));
        const glm::vec3 offset = popup->GetTransform().Position() - claimAt;
        EXPECT_GE(offset.x, -20.0f);
        EXPECT_LT(offset.x, 20.0f);
        EXPECT_GE(offset.y, -20.0f);
        EXPECT_LT(offset.y, 20.0f);
    }
    // Every pop-up has arrived by 0.3 + 0.3 + 0.5 s and is back in the pool; the label settles 0.4 s
    // after the last one set off.
    const long long claimedAt = scene.Engine().FrameCount();
    const glm::vec3 moneyAt = result.MoneyText()->GetTransform().Position();
    // The frame limit ends the loop if a pop-up never returns, leaving the checks below to fail
    // instead of hanging.
    while (ShownPopups(scene) > 0 && scene.Engine().FrameCount() < claimedAt + 120)
        scene.Step();
    // The latest arrival, 1.1 s, is 66 frames, with one to spare. The lower bound of 48 frames is
    // 0.8 s, the same sum without one of its 0.3 s parts.
    EXPECT_LE(scene.Engine().FrameCount() - claimedAt, 67);
    EXPECT_GE(scene.Engine().FrameCount() - claimedAt, 48);
    for (const Platform::GameObject* popup : sent) {
        EXPECT_NEAR(glm::distance(popup->GetTransform().Position(), moneyAt), 0.0f, 1e-3f);
        EXPECT_EQ(popup->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
    scene.Run(0.4f);
    EXPECT_EQ(result.MoneyText()->GetText(), "1720");

    // At most 67 + 24 frames have passed by now, so the loop starts before the finish is due and
    // can catch its exact frame, 120, which is 2 s.
    while (finished == 0 && scene.Engine().FrameCount() < claimedAt + 200)
        scene.Step();
    EXPECT_EQ(scene.Engine().FrameCount() - claimedAt, 120);
    // Running well past the finish shows that it is not raised a second time.
    scene.Run(3.0f);
    EXPECT_EQ(finished, 1);
}

// Nothing won still shows the panel counting 0 to 0 and still sends eight pop-ups.
TEST(ResultsTest, ANoughtRewardIsStillShownAndClaimed) {
    RaceHudScene scene;
    AddRankedField(scene);
    UICompetitionResult& result = *scene.hud.result;
    result.Reset();
    result.SetUpPlayers(scene.racers);
    result.Show(50, 0);
    // 2.5 s is past both the panel's fade, over at 2.0 s, and its count, over at 2.4 s; the
    // further 0.5 s below takes the claim button past the end of its own fade at 2.8 s.
    scene.Run(2.5f);
    EXPECT_EQ(Alpha(result.CompetitionReward()->Group()), 1.0f);
    EXPECT_EQ(result.CompetitionReward()->MoneyText()->GetText(), "0");
    scene.Run(0.5f);
    EXPECT_TRUE(scene.input.ClickElement("ClaimButton"));
    EXPECT_EQ(ShownPopups(scene), 8);
    // Longer than the 1.1 s the slowest pop-up needs, so the pool must be full again, and the
    // balance stays at 50 + 0.
    scene.Run(1.6f);
    EXPECT_EQ(ShownPopups(scene), 0);
    EXPECT_EQ(result.MoneyText()->GetText(), "50");
}

} // namespace

/*
 * Builds the race HUD at five screen sizes, landscape and portrait, and checks its layout through
 * the screen rectangles of named parts. The results screen's parts are looked up by name and
 * gathered into one list, which then serves the on-screen, overlap and claim button checks. The
 * mini-map is checked only for staying on screen.
 */
#include "content/CompetitionHudLayout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"

namespace {

using Platform::Rect;

// Half a unit of slack on each side absorbs rounding, so an edge at -0.4 still counts as on
// screen.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The comparisons are strict, so parts that merely share an edge do not overlap: one ending at x =
// 100 and one starting there pass.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// In both orientations every part of the results screen and of the mini-map is on screen, the results'
// parts do not cover each other, and the claim button is a full touch target in the bottom third.
TEST(CompetitionHudLayoutTest, ScreensFitLandscapeAndPortrait) {
    struct Case {
        int width, height;
    };
    for (const Case c :
         {Case{1280, 720}, Case{720, 1280}, Case{1920, 1080}, Case{1080, 2340}, Case{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Testing::RaceHudScene scene(c.width, c.height);
        const Rect screen{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
        const Platform::Transform& result = scene.hud.result->GetTransform();

        // ClaimGroup has to stay last, because the claim checks take the last rectangle; the
        // overlap messages also rely on both lists sharing the same order.
        std::vector<std::string> parts{"MoneyPanel", "Place1",      "Place2",    "Place3",
                                       "RankItem4",  "RankItem5",   "RankItem6", "RankItem7",
                                       "RankItem8",  "RewardPanel", "ClaimGroup"};
        std::vector<Rect> rects;
        for (const std::string& name : parts) {
            const Platform::Transform* part = result.Find(name);
            // If no child has the name either, part ends up null and the assertion below stops the
            // test before it is dereferenced.
            if (!part) // the podium places and the rows sit one level down
                for (const Platform::Transform* child : result.Children())
                    if ((part = child->Find(name)))
                        break;
            ASSERT_NE(part, nullptr) << name;
            rects.push_back(part->As<Platform::RectTransform>()->ScreenRect());
            EXPECT_TRUE(Inside(rects.back(), screen)) << name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " and " << parts[j];

        const Rect claim = rects.back();
        // The geometric mean of both scales against 1280x720 is the same for a size and its
        // rotation: 720x1280 gives 1, so 96 pixels, and 1920x1080 gives 1.5, so 144.
        const float unit =
            std::sqrt(static_cast<float>(c.width) / 1280.0f * static_cast<float>(c.height) / 720.0f);
        EXPECT_GE(claim.width, 96.0f * unit);
        EXPECT_GE(claim.height, 96.0f * unit);
        EXPECT_GE(claim.y, screen.height * 2.0f / 3.0f);

        const Platform::Transform& map = scene.hud.miniMap->GetTransform();
        EXPECT_TRUE(Inside(map.As<Platform::RectTransform>()->ScreenRect(), screen));
        EXPECT_TRUE(Inside(map.Find("MaxDistanceText")->As<Platform::RectTransform>()->ScreenRect(), screen));
        EXPECT_TRUE(Inside(map.Find("Flag")->As<Platform::RectTransform>()->ScreenRect(), screen));
    }
}

} // namespace

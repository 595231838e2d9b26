/*
 * Tests the trail prefabs against the shipped table and against their own icons. The first test
 * ties prefabs to rows by position and name; the second instantiates each prefab in a fresh engine
 * and checks its ribbon, then samples icon pixels to see that the picture matches the ribbon's
 * colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/TrailTemplates.h"
#include "platform/world/Engine.h"
#include "run/Trail.h"
#include "support/ShippedTrailTable.h"

namespace {

using MyGame::Trail;

TEST(TrailTemplates, EveryTableRowHasATemplateOfItsNameInIdOrder) {
    const std::vector<MyGame::TrailData> rows = Testing::LoadShippedTrailTable();
    const std::vector<Platform::Prefab> prefabs = MyGame::MakeTrailPrefabs();
    // Must stop the test on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(prefabs.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(prefabs[i].Name(), rows[i].Name);
}

TEST(TrailTemplates, EachBuildsARibbonFadingToTransparentAndAnIconOfItsColour) {
    std::vector<glm::vec4> heads;
    for (const Platform::Prefab& prefab : MyGame::MakeTrailPrefabs()) {
        SCOPED_TRACE(prefab.Name());
        Platform::Engine engine;
        Platform::GameObject& copy = engine.Instantiate(prefab);
        const Trail* trail = copy.GetComponent<Trail>();
        ASSERT_NE(trail, nullptr);
        const Platform::TrailRenderer* ribbon = trail->GetTrailRenderer();
        ASSERT_NE(ribbon, nullptr);
        // The trail must point at the renderer on its own object, not at one elsewhere.
        EXPECT_EQ(ribbon, copy.GetComponent<Platform::TrailRenderer>());
        EXPECT_EQ(ribbon->HeadColor().a, 1.0f);
        EXPECT_EQ(ribbon->TailColor().a, 0.0f);
        EXPECT_GT(ribbon->Width(), 0.0f);
        // The list holds only earlier trails, since this head is added after the check and so
        // never meets itself.
        for (const glm::vec4& other : heads)
            EXPECT_NE(ribbon->HeadColor(), other) << "two trails share a colour";
        heads.push_back(ribbon->HeadColor());

        const auto& icon = trail->Icon();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Width(), 64);
        EXPECT_EQ(icon->Height(), 64);
        EXPECT_EQ(icon->GetPixel(0, 0).a, 0.0f) << "the square's corners are rounded off";
        // Near the top edge, away from the symbol, the square shows the ribbon's head colour.
        const glm::vec4 edge = icon->GetPixel(32, 6);
        EXPECT_NEAR(edge.r, ribbon->HeadColor().r, 0.05f);
        EXPECT_NEAR(edge.g, ribbon->HeadColor().g, 0.05f);
        EXPECT_NEAR(edge.b, ribbon->HeadColor().b, 0.05f);
        // The white symbol is there: some pixels near the middle are close to white.
        int white = 0;
        // The middle 32 x 32 pixels, 1024 in all, of which at least 61 must be nearly white.
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) {
                const glm::vec4 p = icon->GetPixel(x, y);
                white += p.r > 0.9f && p.g > 0.9f && p.b > 0.9f ? 1 : 0;
            }
        EXPECT_GT(white, 60);
    }
}

} // namespace

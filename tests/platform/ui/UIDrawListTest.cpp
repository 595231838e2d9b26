/*
 * Builds small UI trees, turns them into a flat draw list and checks the items a renderer would
 * get. Positions go in as canvas units with y running up, and come out as pixel rectangles
 * measured from the top left of the screen. On the way down the tree, scale multiplies sizes and
 * group alpha multiplies colours, and elements with nothing to show leave no item. A list can be
 * built repeatedly: each Build replaces the items of the one before, so changes to the scene show
 * only after another Build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/RenderTexture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "support/AllocationCounter.h"
#include "support/UITestScene.h"

using namespace Platform;

using Testing::ExpectRect;

TEST(UIDrawListTest, ItemsComeBackToFrontWithTheirScreenPlacement) {
    Testing::UITestScene scene;
    Transform& hud = scene.MakeCanvas("Hud", 0).GetTransform();
    Transform& top = scene.MakeCanvas("Top", 1).GetTransform();
    Image& panel = scene.MakeImage("Panel", hud, {0, 0}, 400);
    panel.SetCornerRadius(12);
    // Anchored along the panel's top edge: the width is the panel's 400 plus 0, the height 60.
    // With the pivot at the top, -10 puts the label's top 10 below the panel's, at 160 + 10 = 170
    // pixels.
    RectTransform& labelRect =
        scene.MakeElement("Label", panel.GetTransform(), {0, 1}, {1, 1}, {0, -10}, {0, 60}, {0.5f, 1});
    Text& label = labelRect.GetGameObject().AddComponent<Text>();
    label.SetText("Level 3");
    label.SetFontSize(40);
    label.SetAlignment(Text::Alignment::UpperCenter);
    label.SetOutlineColor({0, 0, 0, 1});
    Image& badge = scene.MakeImage("Badge", top, {300, 0}, 50);
    auto texture = std::make_shared<Texture>(4, 4, "avatar");
    badge.SetSprite({texture, {0.5f, 0, 0.5f, 1}});
    Image& behind = scene.MakeImage("Behind", hud, {0, 0}, 600);
    // Made last, this image would be drawn over the panel; as first sibling it becomes item 0.
    behind.GetTransform().SetAsFirstSibling();

    UIDrawList list;
    list.Build(scene.engine);
    const auto& items = list.Items();
    ASSERT_EQ(items.size(), 4u);
    // Canvases by sort order; within one, earlier siblings first and parents before children.
    ExpectRect(items[0].rect, {340, 60, 600, 600});
    // The panel is centred on a 1280 by 720 screen at one pixel per unit: 640 - 200 = 440 and 360
    // - 200 = 160.
    ExpectRect(items[1].rect, {440, 160, 400, 400});
    EXPECT_EQ(items[1].cornerRadius, 12.0f);
    EXPECT_EQ(items[1].texture, nullptr);
    EXPECT_EQ(items[2].kind, UIDrawItem::Kind::Text);
    ExpectRect(items[2].rect, {440, 170, 400, 60});
    EXPECT_EQ(items[2].text, "Level 3");
    EXPECT_EQ(items[2].fontSize, 40.0f);
    EXPECT_EQ(items[2].alignment, Text::Alignment::UpperCenter);
    // No width was set above, so this is the label's default.
    EXPECT_EQ(items[2].outlineWidth, 2.0f);
    EXPECT_EQ(items[3].texture, texture.get());
    EXPECT_EQ(items[3].uv, (Rect{0.5f, 0, 0.5f, 1}));
    // The badge's centre lies 300 right of the middle, at 940, 360; half of its 50 comes off each.
    ExpectRect(items[3].rect, {915, 335, 50, 50});
}

TEST(UIDrawListTest, PixelSizesFollowTheCanvasScaleAndTheElementsTransform) {
    // Twice the default screen in both directions, so one canvas unit covers two pixels.
    Testing::UITestScene scene(2560, 1440);
    Transform& root = scene.MakeCanvas().GetTransform();
    Image& image = scene.MakeImage("Shine", root, {0, 0}, 100);
    image.SetCornerRadius(10);
    image.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    image.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    // Stretched over the image with no scale of its own, so any growth of its font comes from the
    // parent and the canvas.
    RectTransform& labelRect =
        scene.MakeElement("Count", image.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& label = labelRect.GetGameObject().AddComponent<Text>();
    label.SetText("3");
    label.SetFontSize(20);

    UIDrawList list;
    list.Build(scene.engine);
    ASSERT_EQ(list.Items().size(), 2u);
    // 100 units × 1.5 × 2 pixels per unit, still centred, turned about its centre.
    ExpectRect(list.Items()[0].rect, {1130, 570, 300, 300});
    // The rectangle above is the unrotated one; the turn travels separately, in radians.
    EXPECT_NEAR(list.Items()[0].rotation, glm::radians(30.0f), 1e-5f);
    // 10 × 1.5 × 2 = 30: the radius grows with the rectangle, or scaled corners would look
    // sharper.
    EXPECT_NEAR(list.Items()[0].cornerRadius, 30.0f, 1e-4f);
    // The parent's scale reaches the label's font: 20 × 1.5 × 2 = 60.
    EXPECT_NEAR(list.Items()[1].fontSize, 60.0f, 1e-4f);
}

TEST(UIDrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    Image& outer = scene.MakeImage("Outer", root, {0, 0}, 400);
    outer.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& inner = scene.MakeImage("Inner", outer.GetTransform(), {0, 0}, 200);
    inner.SetColor({1, 0, 0, 0.8f});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Image& leaf = scene.MakeImage("Leaf", inner.GetTransform(), {0, 0}, 50);
    leaf.SetStateTint({0.5f, 0.5f, 0.5f, 1});

    UIDrawList list;
    list.Build(scene.engine);
    ASSERT_EQ(list.Items().size(), 3u);
    // A group also fades the graphic on its own object, not just the children.
    EXPECT_FLOAT_EQ(list.Items()[0].color.a, 0.5f);
    // The colour's own alpha joins both groups: 0.8 × 0.5 × 0.5 = 0.2. Halving a float is exact
    // here, so plain equality holds.
    EXPECT_EQ(list.Items()[1].color, glm::vec4(1, 0, 0, 0.2f));
    // The state tint multiplies the image's white colour, and the leaf, with no group of its own,
    // takes 0.25 from the two above it.
    EXPECT_EQ(list.Items()[2].color, glm::vec4(0.5f, 0.5f, 0.5f, 0.25f));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.GetTransform()), 0.25f);

    // A transparent group hides its whole subtree; a disabled group has no say.
    innerGroup.SetAlpha(0);
    list.Build(scene.engine);
    EXPECT_EQ(list.Items().size(), 1u);
    innerGroup.SetEnabled(false);
    list.Build(scene.engine);
    EXPECT_EQ(list.Items().size(), 3u);
    // With the inner group disabled, only the outer 0.5 is left.
    EXPECT_FLOAT_EQ(list.Items()[2].color.a, 0.5f);
}

TEST(UIDrawListTest, FillAmountShowsTheLeftPartOfImageAndSprite) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    // Anchor and pivot are both the bottom left corner, so the bar fills from x = 100. Its top
    // edge is at 720 - 100 - 20 = 600 pixels from the top.
    RectTransform& barRect = scene.MakeElement("Bar", root, {0, 0}, {0, 0}, {100, 100}, {400, 20}, {0, 0});
    Image& bar = barRect.GetGameObject().AddComponent<Image>();
    bar.SetSprite({std::make_shared<Texture>(8, 1), {0, 0, 1, 1}});
    UIDrawList list;
    struct Case {
        float fill;
        std::size_t items;
        float width;
    };
    // Amounts outside 0 to 1 act like the nearest end: 2 shows the full 400, -1 shows nothing. An
    // empty bar gives no item at all rather than one of zero width.
    const Case cases[] = {{0.25f, 1, 100}, {1.0f, 1, 400}, {2.0f, 1, 400}, {-1.0f, 0, 0}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        bar.SetFillAmount(c.fill);
        list.Build(scene.engine);
        ASSERT_EQ(list.Items().size(), c.items);
        // There is no item 0 to look at for an empty bar.
        if (c.items == 0)
            continue;
        ExpectRect(list.Items()[0].rect, {100, 600, c.width, 20});
        // The sprite is cut, not squeezed: at 0.25 the bar is 100 wide and shows the left quarter
        // of the texture.
        EXPECT_NEAR(list.Items()[0].uv.width, c.width / 400, 1e-6f);
    }
}

// A label faded out takes its outline with it.
TEST(UIDrawListTest, AnOutlineFadesWithItsText) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& rect = scene.MakeElement("Label", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60});
    Text& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText("3");
    label.SetOutlineColor({0, 0, 0, 0.8f});
    UIDrawList list;
    for (const float alpha : {1.0f, 0.25f}) {
        label.SetColor({1, 1, 1, alpha});
        list.Build(scene.engine);
        ASSERT_EQ(list.Items().size(), 1u);
        // The outline's alpha is multiplied by the text's: 0.8 × 0.25 = 0.2 in the second round.
        EXPECT_FLOAT_EQ(list.Items()[0].outlineColor.a, 0.8f * alpha);
    }
}

// A raw image draws its camera's target in its rectangle; without a target it draws nothing.
TEST(UIDrawListTest, ARawImageDrawsItsRenderTexture) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& rect = scene.MakeElement("Podium", root, {0, 0}, {0, 0}, {100, 100}, {200, 300}, {0, 0});
    RawImage& podium = rect.GetGameObject().AddComponent<RawImage>();
    UIDrawList list;
    list.Build(scene.engine);
    EXPECT_TRUE(list.Items().empty());

    auto target = std::make_shared<RenderTexture>(64, 96, "Victory1");
    podium.SetTexture(target);
    podium.SetColor({1, 1, 1, 0.5f});
    list.Build(scene.engine);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].renderTexture, target.get());
    // A render texture has its own field in the item, and the one for ordinary textures stays
    // null.
    EXPECT_EQ(list.Items()[0].texture, nullptr);
    EXPECT_FLOAT_EQ(list.Items()[0].color.a, 0.5f);
    // The bottom edge is 100 above the screen's, so the top is at 720 - 100 - 300 = 320.
    ExpectRect(list.Items()[0].rect, {100, 320, 200, 300});
    EXPECT_EQ(list.Items()[0].uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(list.Items()[0].cornerRadius, 0.0f);
    // Nothing here switched this off: a raw image starts out letting the pointer through.
    EXPECT_FALSE(podium.RaycastTarget());
}

// A raw image may show a part of its target (v running down the picture), with rounded corners that
// follow the canvas's scale.
TEST(UIDrawListTest, ARawImageShowsThePartOfItsTargetItIsToldWithRoundedCorners) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& rect = scene.MakeElement("Podium", root, {0, 0}, {0, 0}, {100, 100}, {200, 300}, {0, 0});
    RawImage& podium = rect.GetGameObject().AddComponent<RawImage>();
    podium.SetTexture(std::make_shared<RenderTexture>(64, 64, "Victory1"));
    podium.SetUVRect({0.2f, 0.3f, 0.6f, 0.7f});
    podium.SetCornerRadius(16);
    rect.SetLocalScale(glm::vec3(0.5f));
    UIDrawList list;
    list.Build(scene.engine);
    ASSERT_EQ(list.Items().size(), 1u);
    // The part is given in fractions of the target, so halving the element's scale leaves it
    // alone.
    EXPECT_EQ(list.Items()[0].uv, (Rect{0.2f, 0.3f, 0.6f, 0.7f}));
    // 16 × 0.5 at one pixel per unit.
    EXPECT_FLOAT_EQ(list.Items()[0].cornerRadius, 8.0f);
}

TEST(UIDrawListTest, ALabelRollingEveryFrameAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& rect = scene.MakeElement("Money", root, {0.5f, 1}, {0.5f, 1}, {0, -40}, {400, 60});
    Text& money = rect.GetGameObject().AddComponent<Text>();
    money.Reserve(32);
    scene.MakeImage("Coin", root, {-240, 320}, 48);
    UIDrawList list;
    // One build and one step before counting let the list and the engine do their first-time
    // allocations outside the measured loop.
    list.Build(scene.engine);
    scene.engine.Step(1.0f / 60);

    Testing::AllocationCounter counter;
    char buffer[32];
    counter.Start();
    for (int frame = 0; frame < 120; ++frame) {
        // Formats into the stack buffer, so making the text costs no allocation. No terminating
        // zero is written, which is why the view below takes its length from the end pointer. The
        // texts run from 10.00K to 54.03K, six characters each, well within the 32 reserved.
        const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.2f}K", 10.0 + frame * 0.37).out;
        money.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        // Setting the same text again must be free too.
        money.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        (void)money.PreferredSize();
        scene.engine.Step(1.0f / 60);
        list.Build(scene.engine);
    }
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    // The label and the coin are both still drawn, so the zero was not reached by building an
    // empty list.
    EXPECT_EQ(list.Items().size(), 2u);
}

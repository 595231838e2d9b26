#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/UITestScene.h"

using namespace Platform;

using Testing::ExpectRect;

TEST(RectTransformTest, AnchoredLayoutHoldsInLandscapeAndPortrait) {
    struct Case {
        int width, height;
        Rect corner, bar, centred, inBar, whole;
    };
    // Screen rectangles (pixels, from the top left) of the same layout on three screens.
    const Case cases[] = {
        {1280,
         720,
         {1060, 20, 200, 100},
         {20, 630, 1240, 80},
         {490, 230, 300, 60},
         {30, 645, 50, 50},
         {0, 0, 1280, 720}},
        {720,
         1280,
         {500, 20, 200, 100},
         {20, 1190, 680, 80},
         {210, 510, 300, 60},
         {30, 1205, 50, 50},
         {0, 0, 720, 1280}},
        {2560,
         1440,
         {2120, 40, 400, 200},
         {40, 1260, 2480, 160},
         {980, 460, 600, 120},
         {60, 1290, 100, 100},
         {0, 0, 2560, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Testing::UITestScene scene(c.width, c.height);
        Transform& root = scene.MakeCanvas().GetTransform();
        // Top right corner, 20 units in.
        RectTransform& corner =
            scene.MakeElement("Corner", root, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
        // Along the bottom edge, 20 units from each side, 10 above the edge.
        RectTransform& bar = scene.MakeElement("Bar", root, {0, 0}, {1, 0}, {0, 10}, {-40, 80}, {0.5f, 0});
        RectTransform& centred =
            scene.MakeElement("Centred", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 60});
        RectTransform& inBar =
            scene.MakeElement("InBar", bar, {0, 0.5f}, {0, 0.5f}, {10, 0}, {50, 50}, {0, 0.5f});
        RectTransform& whole = scene.MakeElement("Whole", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        ExpectRect(corner.ScreenRect(), c.corner);
        ExpectRect(bar.ScreenRect(), c.bar);
        ExpectRect(centred.ScreenRect(), c.centred);
        ExpectRect(inBar.ScreenRect(), c.inBar);
        ExpectRect(whole.ScreenRect(), c.whole);
    }
}

TEST(RectTransformTest, CanvasRectAndSizeAreInCanvasUnits) {
    Testing::UITestScene scene(2560, 1440);
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& bar = scene.MakeElement("Bar", root, {0, 0}, {1, 0}, {0, 10}, {-40, 80}, {0.5f, 0});
    ExpectRect(bar.CanvasRect(), {20, 10, 1240, 80});
    EXPECT_EQ(bar.Size(), glm::vec2(1240, 80));
    // The local rectangle is measured from the pivot.
    ExpectRect(bar.LocalRect(), {-620, 0, 1240, 80});
}

TEST(RectTransformTest, AnElementKeepsItsAnchoredPlaceWhenTheScreenTurns) {
    Testing::UITestScene scene(1280, 720);
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& corner = scene.MakeElement("Corner", root, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
    ExpectRect(corner.ScreenRect(), {1060, 20, 200, 100});
    scene.engine.SetScreenSize(720, 1280);
    ExpectRect(corner.ScreenRect(), {500, 20, 200, 100});
    EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-20, -20));
}

TEST(RectTransformTest, WorldPlacementMovesTheAnchoredPosition) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& panel = scene.MakeElement("Panel", root, {0, 0}, {0, 0}, {300, 200}, {400, 400});
    panel.SetLocalScale(glm::vec3(2.0f));
    RectTransform& popup = scene.MakeElement("Popup", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 50});

    // The world frame is the canvas's: the panel's pivot sits 300, 200 from the lower left corner.
    EXPECT_EQ(panel.Position(), glm::vec3(300 - 640, 200 - 360, 0));
    // Rising 10 world units under a parent scaled by 2 is 5 units of anchored position.
    popup.SetPosition(popup.Position() + glm::vec3(0, 10, 0));
    EXPECT_NEAR(popup.AnchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(popup.AnchoredPosition().y, 25.0f, 1e-4f);
    popup.SetLocalPosition({0, 0, 3});
    EXPECT_EQ(popup.AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(popup.LocalPosition(), glm::vec3(0, 0, 3));

    // Moving to another parent while keeping the world place re-expresses the anchored position.
    const glm::vec3 before = popup.Position();
    popup.SetParent(&root, true);
    EXPECT_NEAR(popup.Position().x, before.x, 1e-3f);
    EXPECT_NEAR(popup.Position().y, before.y, 1e-3f);
    EXPECT_NEAR(popup.AnchoredPosition().x, 300 - 640, 1e-3f);
}

TEST(RectTransformTest, ScreenPointsMapIntoTheElementThroughScaleAndRotation) {
    Testing::UITestScene scene;
    Transform& root = scene.MakeCanvas().GetTransform();
    RectTransform& element = scene.MakeElement("E", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    const glm::vec2 centre(640, 360);

    // Screen y runs down, local y up.
    std::optional<glm::vec2> local = element.ScreenPointToLocalPoint(centre + glm::vec2(30, -40));
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 30.0f, 1e-4f);
    EXPECT_NEAR(local->y, 40.0f, 1e-4f);

    element.SetLocalScale(glm::vec3(2.0f));
    EXPECT_TRUE(element.Contains(centre + glm::vec2(90, 0)));
    EXPECT_FALSE(element.Contains(centre + glm::vec2(110, 0)));

    // Turned a quarter counter-clockwise, the screen's right is the element's down.
    element.SetLocalScale(glm::vec3(1.0f));
    element.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    local = element.ScreenPointToLocalPoint(centre + glm::vec2(40, 0));
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0.0f, 1e-4f);
    EXPECT_NEAR(local->y, -40.0f, 1e-4f);

    // Flattened to nothing, it contains no point at all.
    element.SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(element.ScreenPointToLocalPoint(centre));
    EXPECT_FALSE(element.Contains(centre));
}

TEST(RectTransformTest, AnElementOnNoCanvasCannotBeMappedToTheScreen) {
    Testing::UITestScene scene;
    RectTransform& loose = *scene.engine.CreateUIObject("Loose").GetTransform().As<RectTransform>();
    EXPECT_EQ(loose.GetCanvas(), nullptr);
    EXPECT_THROW(loose.ScreenRect(), Error);
    EXPECT_THROW(loose.Contains({0, 0}), Error);
    // Without a parent rectangle the size is the size delta.
    EXPECT_EQ(loose.Size(), glm::vec2(100, 100));
}

TEST(RectTransformTest, OnlyInterfaceObjectsGetALayoutRectangle) {
    Testing::UITestScene scene;
    Transform& plain = scene.engine.CreateObject("Plain").GetTransform();
    Transform& element = scene.engine.CreateUIObject("Element").GetTransform();
    EXPECT_EQ(plain.As<RectTransform>(), nullptr);
    EXPECT_EQ(element.As<RectTransform>(), static_cast<RectTransform*>(&element));
    const Transform& constant = element;
    EXPECT_NE(constant.As<RectTransform>(), nullptr);
}

namespace {

// A canvas with a panel, an element inside it and a leaf inside that: each leads the next.
struct LayoutTree {
    explicit LayoutTree(Testing::UITestScene& onScene) : scene(onScene) {
        Canvas& madeCanvas = scene.MakeCanvas();
        canvas = &madeCanvas;
        panel = &scene.MakeElement("Panel", madeCanvas.GetTransform(), {0.1f, 0.2f}, {0.9f, 0.7f}, {15, -5},
                                   {-20, 10}, {0.3f, 0.6f});
        inner = &scene.MakeElement("Inner", *panel, {0, 1}, {0.5f, 1}, {25, -30}, {0, 40});
        leaf = &scene.MakeElement("Leaf", *inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 3}, {30, 20}, {0, 0});
        leaf->GetGameObject().AddComponent<Image>();
    }
    RectTransform& Element(int i) const { return *(i == 0 ? panel : i == 1 ? inner : leaf); }

    Testing::UITestScene& scene;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* inner = nullptr;
    RectTransform* leaf = nullptr;
};

// Every value the layout gives, read in full so that each element keeps what it worked out.
void ExpectSameLayout(const LayoutTree& kept, const LayoutTree& fresh) {
    for (int i = 0; i < 3; ++i) {
        const RectTransform& a = kept.Element(i);
        const RectTransform& b = fresh.Element(i);
        SCOPED_TRACE(a.Name());
        EXPECT_EQ(a.LocalRect(), b.LocalRect());
        EXPECT_EQ(a.LocalPosition(), b.LocalPosition());
        EXPECT_EQ(a.LocalToCanvasMatrix(), b.LocalToCanvasMatrix());
        EXPECT_EQ(a.ScreenRect(), b.ScreenRect());
        EXPECT_EQ(a.Position(), b.Position());
        EXPECT_EQ(a.GetCanvas() == kept.canvas, b.GetCanvas() == fresh.canvas);
        for (const glm::vec2& point : {glm::vec2(300, 200), glm::vec2(700, 500), a.ScreenRect().Center()}) {
            EXPECT_EQ(a.Contains(point), b.Contains(point));
            EXPECT_EQ(a.ScreenPointToLocalPoint(point), b.ScreenPointToLocalPoint(point));
        }
    }
    EXPECT_EQ(kept.canvas->GetRectTransform().LocalRect(), fresh.canvas->GetRectTransform().LocalRect());
}

} // namespace

// The kept layout follows every change it depends on: after each one, a tree that has answered every
// query all along reads exactly as a twin that made the same changes without being asked anything.
TEST(RectTransformTest, TheKeptLayoutFollowsEveryChange) {
    using Change = void (*)(LayoutTree&);
    const Change changes[] = {
        [](LayoutTree& t) {
            t.panel->SetSizeDelta({-60, 30});
        },
        [](LayoutTree& t) {
            t.panel->SetAnchors({0.2f, 0.1f}, {0.8f, 0.9f});
        },
        [](LayoutTree& t) {
            t.panel->SetAnchorMin({0.0f, 0.3f});
        },
        [](LayoutTree& t) {
            t.inner->SetAnchorMax({0.7f, 1.0f});
        },
        [](LayoutTree& t) {
            t.inner->SetPivot({1.0f, 0.25f});
        },
        [](LayoutTree& t) {
            t.canvas->GetRectTransform().SetPivot({0.0f, 0.0f});
        },
        [](LayoutTree& t) { t.scene.engine.SetScreenSize(720, 1280); },
        [](LayoutTree& t) { t.canvas->SetMatchWidthOrHeight(1.0f); },
        [](LayoutTree& t) {
            t.canvas->SetReferenceResolution({1920, 1080});
        },
        [](LayoutTree& t) {
            t.panel->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
        },
        [](LayoutTree& t) {
            t.inner->SetLocalScale({1.5f, 0.5f, 1.0f});
        },
        [](LayoutTree& t) {
            t.panel->SetAnchoredPosition({-40, 12});
        },
        [](LayoutTree& t) {
            t.leaf->SetLocalPosition({3, 4, 5});
        },
        [](LayoutTree& t) { t.leaf->SetPosition(t.leaf->Position() + glm::vec3(10, -20, 0)); },
        [](LayoutTree& t) { t.inner->SetParent(&t.canvas->GetTransform(), true); },
        [](LayoutTree& t) { t.inner->SetParent(t.panel, false); },
        [](LayoutTree& t) { t.inner->GetGameObject().AddComponent<Canvas>(); },
        [](LayoutTree& t) { t.scene.engine.SetScreenSize(1280, 720); },
        [](LayoutTree& t) {
            t.inner->SetSizeDelta({5, 5});
        },
    };
    // One engine holds both: the twin makes the screen changes again, ending where the kept tree stands.
    Testing::UITestScene scene;
    LayoutTree kept(scene);
    ExpectSameLayout(kept, LayoutTree(scene));
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(testing::Message() << "after change " << i);
        changes[i](kept);
        LayoutTree fresh(scene);
        for (std::size_t j = 0; j <= i; ++j)
            changes[j](fresh);
        ExpectSameLayout(kept, fresh);
    }
}

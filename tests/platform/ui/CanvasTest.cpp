#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Error.h"
#include "platform/ui/Canvas.h"
#include "support/UITestScene.h"

using namespace Platform;

TEST(CanvasTest, ScaleFollowsTheScreenByTheMatchFactor) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},             // the reference itself
        {2560, 1440, 0.5f, 2.0f},            // same shape, twice the pixels
        {720, 1280, 0.5f, 1.0f},             // portrait: the two ratios cancel out in log space
        {720, 1280, 0.0f, 0.5625f},          // follow the width
        {720, 1280, 1.0f, 1280.0f / 720.0f}, // follow the height
        {1920, 720, 1.0f, 1.0f},             // a wider screen matched by height keeps the scale
    };
    for (const Case& c : cases) {
        Testing::UITestScene scene(c.width, c.height);
        Canvas& canvas = scene.MakeCanvas();
        canvas.SetMatchWidthOrHeight(c.match);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(canvas.Size().y * canvas.ScaleFactor(), static_cast<float>(c.height), 1e-2f);
        const Rect whole = canvas.GetRectTransform().ScreenRect();
        EXPECT_NEAR(whole.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(whole.height, static_cast<float>(c.height), 1e-2f);
    }
}

TEST(CanvasTest, ScreenAndCanvasPointsRoundTrip) {
    Testing::UITestScene scene(720, 1280);
    Canvas& canvas = scene.MakeCanvas();
    // Screen y runs down from the top; canvas y runs up from the canvas centre.
    EXPECT_EQ(canvas.CanvasToScreen({0, 0}), glm::vec2(360, 640));
    EXPECT_EQ(canvas.ScreenToCanvas({0, 0}), glm::vec2(-360, 640));
    const glm::vec2 back = canvas.CanvasToScreen(canvas.ScreenToCanvas({123, 456}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, 456.0f, 1e-3f);
}

TEST(CanvasTest, RootCanvasesComeInSortOrderThenCreationOrder) {
    Testing::UITestScene scene;
    Canvas& hud = scene.MakeCanvas("Hud", 0);
    Canvas& popup = scene.MakeCanvas("Popup", 10);
    Canvas& world = scene.MakeCanvas("World", -5);
    Canvas& second = scene.MakeCanvas("SecondHud", 0);
    // A canvas inside another is drawn as part of it.
    scene.engine.CreateUIObject("Nested", &hud.GetTransform()).AddComponent<Canvas>();
    Canvas& hidden = scene.MakeCanvas("Hidden", 3);
    hidden.GetGameObject().SetActive(false);

    std::vector<Canvas*> found;
    Canvas::FindRootCanvases(scene.engine, found);
    EXPECT_EQ(found, (std::vector<Canvas*>{&world, &hud, &second, &popup}));
}

TEST(CanvasTest, RefusesImpossibleSettings) {
    Testing::UITestScene scene;
    Canvas& canvas = scene.MakeCanvas();
    EXPECT_THROW(scene.engine.SetScreenSize(0, 720), Error);
    EXPECT_THROW(scene.engine.SetScreenSize(1280, -1), Error);
    EXPECT_THROW(canvas.SetMatchWidthOrHeight(1.5f), Error);
    EXPECT_THROW(canvas.SetReferenceResolution({0, 720}), Error);
    EXPECT_EQ(canvas.ScreenSize(), glm::ivec2(1280, 720));
    // A canvas must sit on a layout rectangle.
    EXPECT_THROW(scene.engine.CreateObject("Plain").AddComponent<Canvas>(), Error);
}

// The scale is kept between queries: it follows the screen and the settings of the same canvas at once.
TEST(CanvasTest, TheScaleFollowsEveryChangeOfTheScreenAndTheSettings) {
    Testing::UITestScene scene(1280, 720);
    Canvas& canvas = scene.MakeCanvas();
    RectTransform& element =
        scene.MakeElement("Corner", canvas.GetTransform(), {1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1});
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.ScreenToCanvas({0, 0}), glm::vec2(-640, 360));

    scene.engine.SetScreenSize(2560, 1440);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas.Size(), glm::vec2(1280, 720));
    Testing::ExpectRect(element.ScreenRect(), {2540, 0, 20, 20});

    scene.engine.SetScreenSize(720, 1280);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    canvas.SetMatchWidthOrHeight(0.0f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5625f);
    EXPECT_EQ(canvas.CanvasToScreen(canvas.ScreenToCanvas({720, 0})), glm::vec2(720, 0));

    canvas.SetReferenceResolution({720, 1280});
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.Size(), glm::vec2(720, 1280));
    Testing::ExpectRect(element.ScreenRect(), {710, 0, 10, 10});
}

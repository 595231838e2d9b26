#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/input/OnScreenAction.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIInput.h"
#include "support/UITestScene.h"

using namespace Platform;

namespace {

// Notes, every frame, whether the background reported a click.
class BackgroundWatcher : public Component {
public:
    std::vector<bool> seen;

protected:
    void Update(float) override { seen.push_back(OnScreenControls::WasClickedThisFrame("Background")); }
};

// Taps the screen from inside a frame, as scripted input running in a component would.
class TapDuringFrame : public Component {
public:
    UIInput* input = nullptr;
    bool armed = false;

protected:
    void Update(float) override {
        if (armed) {
            input->PointerDown(9, {10, 10});
            input->PointerUp(9, {10, 10});
            armed = false;
        }
    }
};

class OnScreenControlsTest : public ::testing::Test {
protected:
    OnScreenControlsTest() : root(scene.MakeCanvas().GetTransform()) {
        RectTransform& area = scene.MakeElement("Background", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        area.GetGameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});
        background = &area.GetGameObject().AddComponent<OnScreenAction>();
    }

    void Tap(glm::vec2 point) {
        input.PointerDown(1, point);
        input.PointerUp(1, point);
    }

    Testing::UITestScene scene;
    Transform& root;
    OnScreenAction* background = nullptr;
    UIInput input{scene.engine};
};

} // namespace

TEST_F(OnScreenControlsTest, TheBackgroundGetsOnlyTheClicksNobodyElseTook) {
    int buys = 0, taps = 0;
    Image& face = scene.MakeImage("Buy", root, {0, 0});
    Button& buy = face.GetGameObject().AddComponent<Button>();
    buy.AddListener([&] { ++buys; });
    OnScreenControls::Subscribe("Background", [&] { ++taps; });

    Tap({640, 360}); // on the button
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(taps, 0);
    Tap({100, 600}); // on the open screen
    EXPECT_EQ(taps, 1);
    // A button that cannot be pressed still covers the background.
    buy.SetInteractable(false);
    Tap({640, 360});
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(&OnScreenControls::Action("Background"), background);
}

TEST_F(OnScreenControlsTest, AClickIsSeenInTheFrameThatFollowsItAndInNoOther) {
    BackgroundWatcher& early = scene.engine.CreateObject("Early").AddComponent<BackgroundWatcher>();
    TapDuringFrame& tapper = scene.engine.CreateObject("Tapper").AddComponent<TapDuringFrame>();
    tapper.input = &input;
    BackgroundWatcher& late = scene.engine.CreateObject("Late").AddComponent<BackgroundWatcher>();
    const float dt = 1.0f / 60;

    scene.engine.Step(dt); // frame 1: nothing
    Tap({100, 100});
    Tap({200, 100});
    scene.engine.Step(dt); // frame 2: both taps, seen by everyone
    EXPECT_EQ(background->ClicksThisFrame(), 2);
    scene.engine.Step(dt); // frame 3: gone
    tapper.armed = true;
    scene.engine.Step(dt); // frame 4: a tap from inside the frame...
    scene.engine.Step(dt); // frame 5: ...belongs to the next one
    scene.engine.Step(dt); // frame 6

    const std::vector<bool> expected{false, true, false, false, true, false};
    EXPECT_EQ(early.seen, expected);
    EXPECT_EQ(late.seen, expected);
}

TEST_F(OnScreenControlsTest, NamesThatNoControlCarriesAreErrors) {
    EXPECT_THROW(OnScreenControls::WasClickedThisFrame("Backgroud"), Error);
    EXPECT_THROW(OnScreenControls::Axes("Joystick"), Error);
    EXPECT_EQ(OnScreenControls::FindJoystick("Background"), nullptr);

    // A control can answer to another name than its object's, and goes with its object.
    background->SetControlName("Tap");
    EXPECT_EQ(OnScreenControls::FindAction("Tap"), background);
    EXPECT_EQ(OnScreenControls::FindAction("Background"), nullptr);
    scene.engine.Destroy(background->GetGameObject());
    scene.engine.Step(1.0f / 60);
    EXPECT_EQ(OnScreenControls::FindAction("Tap"), nullptr);
}

TEST_F(OnScreenControlsTest, TheJoystickFollowsADragFromWhereItStarted) {
    // On a screen twice the reference size, 100 canvas units are 200 pixels.
    scene.engine.SetScreenSize(2560, 1440);
    RectTransform& area = scene.MakeElement("Joystick", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    area.GetGameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});
    OnScreenJoystick& stick = area.GetGameObject().AddComponent<OnScreenJoystick>();
    ASSERT_EQ(&OnScreenControls::Joystick("Joystick"), &stick);

    const glm::vec2 start(800, 900);
    input.PointerDown(1, start);
    EXPECT_TRUE(stick.IsDragging());
    EXPECT_EQ(stick.Axes(), glm::vec2(0, 0));
    struct Case {
        glm::vec2 move; // pixels, screen y down
        glm::vec2 axes; // y up
    };
    const Case cases[] = {
        {{100, 0}, {0.5f, 0}},
        {{0, -200}, {0, 1}},
        {{-100, 100}, {-0.5f, -0.5f}},
        {{600, 0}, {1, 0}},                  // pushed past the rim: held at full deflection
        {{400, -400}, {0.70711f, 0.70711f}}, // held inside the unit circle
    };
    for (const Case& c : cases) {
        input.PointerMove(1, start + c.move);
        EXPECT_NEAR(OnScreenControls::Axes("Joystick").x, c.axes.x, 1e-4f);
        EXPECT_NEAR(OnScreenControls::Axes("Joystick").y, c.axes.y, 1e-4f);
    }
    // A second finger does not steer.
    input.PointerDown(2, start);
    input.PointerMove(2, start + glm::vec2(-200, 0));
    EXPECT_GT(stick.Axes().x, 0.5f);
    input.PointerUp(2, start);

    // The keys set it directly; a drag wins over them while it lasts.
    stick.SetAxes({2, -3});
    EXPECT_GT(stick.Axes().x, 0.5f);
    input.PointerUp(1, start + glm::vec2(400, -400));
    EXPECT_FALSE(stick.IsDragging());
    EXPECT_EQ(stick.Axes(), glm::vec2(1, -1));
    stick.SetAxes({0, 0});
    EXPECT_EQ(stick.Axes(), glm::vec2(0, 0));
    EXPECT_THROW(stick.SetAxes({NAN, 0}), Error);

    // Hiding the stick mid-drag centres it.
    input.PointerDown(1, start);
    input.PointerMove(1, start + glm::vec2(100, 0));
    area.GetGameObject().SetActive(false);
    EXPECT_EQ(stick.Axes(), glm::vec2(0, 0));
}

// Where the stick's base and knob sit is only seen: a run nobody draws shows and hides them with the
// drag, and steers the same, without placing them.
TEST_F(OnScreenControlsTest, ARunNobodyDrawsShowsTheStickWithoutPlacingIt) {
    RectTransform& area = scene.MakeElement("Joystick", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    area.GetGameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});
    OnScreenJoystick& stick = area.GetGameObject().AddComponent<OnScreenJoystick>();
    RectTransform& base = scene.MakeElement("Base", area, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    RectTransform& knob = scene.MakeElement("Knob", area, {0, 0}, {0, 0}, {0, 0}, {20, 20});
    stick.SetVisuals(&base, &knob);
    for (const bool presenting : {true, false}) {
        SCOPED_TRACE(presenting);
        scene.engine.SetPresenting(presenting);
        base.SetAnchoredPosition({0, 0});
        knob.SetAnchoredPosition({0, 0});
        const glm::vec2 start(400, 500);
        input.PointerDown(1, start);
        input.PointerMove(1, start + glm::vec2(50, 0));
        EXPECT_TRUE(base.GetGameObject().ActiveSelf());
        EXPECT_TRUE(knob.GetGameObject().ActiveSelf());
        EXPECT_NEAR(stick.Axes().x, 0.5f, 1e-4f);
        EXPECT_EQ(knob.AnchoredPosition() != glm::vec2(0, 0), presenting);
        EXPECT_EQ(base.AnchoredPosition() != glm::vec2(0, 0), presenting);
        input.PointerUp(1, start + glm::vec2(50, 0));
        EXPECT_FALSE(base.GetGameObject().ActiveSelf());
        EXPECT_FALSE(knob.GetGameObject().ActiveSelf());
    }
}

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIInput.h"
#include "support/UITestScene.h"

using namespace Platform;

namespace {

// A button on a panel that its owner switches on and off, as the bag opens and closes.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
        : panel(scene
                    .MakeElement("Panel", scene.MakeCanvas().GetTransform(), glm::vec2(0.0f), glm::vec2(1.0f),
                                 glm::vec2(0.0f), glm::vec2(0.0f))
                    .GetGameObject()),
          image(scene.MakeImage("Buy", panel.GetTransform(), {0, 0})),
          button(image.GetGameObject().AddComponent<Button>()) {
        button.SetColors(normal, pressed, disabled);
    }

    Testing::UITestScene scene;
    GameObject& panel;
    Image& image;
    Button& button;
    const glm::vec4 normal{0.25f, 0.78f, 0.33f, 1.0f};
    const glm::vec4 pressed{0.2f, 0.62f, 0.26f, 1.0f};
    const glm::vec4 disabled{0.62f, 0.64f, 0.68f, 1.0f};
};

} // namespace

// A window draws whenever it is ready, so a frame may be drawn after a click and before the next step:
// the graphic must carry the button's tint as soon as the state changes, not one step later.
TEST_F(ButtonTest, TheGraphicCarriesTheStateTintWithoutWaitingForAStep) {
    // Before the button's first step.
    EXPECT_EQ(image.StateTint(), normal);
    button.SetInteractable(false);
    EXPECT_EQ(image.StateTint(), disabled);
    button.SetInteractable(true);
    EXPECT_EQ(image.StateTint(), normal);
    scene.engine.Step(1.0f / 60.0f);

    // Switched off with its panel, then back on: the owner refreshing the state while the panel
    // comes back on (before the button itself is enabled again) still leaves it normal.
    panel.SetActive(false);
    EXPECT_EQ(image.StateTint(), disabled);
    struct Refresh : Component {
        Button* button = nullptr;
        void OnEnable() override { button->SetInteractable(true); }
    };
    panel.AddComponent<Refresh>().button = &button;
    panel.SetActive(true);
    EXPECT_EQ(image.StateTint(), normal);

    UIInput input(scene.engine);
    const glm::vec2 centre{640, 360};
    input.PointerMove(0, centre);
    input.PointerDown(0, centre);
    EXPECT_EQ(image.StateTint(), pressed);
    input.PointerUp(0, centre);
    EXPECT_EQ(image.StateTint(), normal);
}

// Only drawing reads the tint: a run nobody draws leaves it alone, and a click works all the same.
TEST_F(ButtonTest, ARunNobodyDrawsKeepsNoTint) {
    int clicks = 0;
    button.AddListener([&clicks] { ++clicks; });
    scene.engine.SetPresenting(false);
    button.SetInteractable(false);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(image.StateTint(), normal);
    EXPECT_FALSE(button.IsInteractable());

    button.SetInteractable(true);
    UIInput input(scene.engine);
    const glm::vec2 centre{640, 360};
    input.PointerDown(0, centre);
    EXPECT_EQ(image.StateTint(), normal);
    input.PointerUp(0, centre);
    EXPECT_EQ(clicks, 1);

    // Drawn again, the button follows a canvas group it was not told of from the next step on.
    scene.engine.SetPresenting(true);
    panel.AddComponent<CanvasGroup>().SetInteractable(false);
    scene.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(image.StateTint(), disabled);
}

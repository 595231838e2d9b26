/*
 * Plays presses, drags and keys into the stick that ArenaJoystick::Build makes, and compares the
 * axes it reports and the place of its two parts with the expected push. Each Screen value listed
 * at the end gives the fixture one scene; the tests on it send pointer events through input in
 * pixels with y down, then read axes with y up, from the stick itself or by name through
 * OnScreenControls. The pictures test stands apart: it builds two scenes of its own and compares
 * their textures.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/layouts/ArenaJoystick.h"
#include "platform/graphics/Texture.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "support/UITestScene.h"

using namespace MyGame;
using Platform::OnScreenJoystick;

namespace {

struct Screen {
    int width, height;
};

class ArenaJoystickTest : public ::testing::TestWithParam<Screen> {
protected:
    // The parts are found by position, not by name: child 0 has to be the base and child 1 the
    // knob, so a change in the order Build adds them swaps the two here.
    ArenaJoystickTest()
        : scene(GetParam().width, GetParam().height), joystick(ArenaJoystick::Build(scene.engine)),
          base(*joystick.GetTransform().Children().at(0)->As<Platform::RectTransform>()),
          knob(*joystick.GetTransform().Children().at(1)->As<Platform::RectTransform>()) {}

    glm::vec2 Size() const { return {GetParam().width, GetParam().height}; }
    bool Shown(const Platform::RectTransform& part) const { return part.GetGameObject().ActiveInHierarchy(); }

    // Members are initialised in the order declared, whatever the initialiser list says: scene
    // comes first because input and Build need its engine, and joystick comes before base and
    // knob, which are looked up among its children.
    Testing::UITestScene scene;
    Platform::UIInput input{scene.engine};
    OnScreenJoystick& joystick;
    Platform::RectTransform& base;
    Platform::RectTransform& knob;
};

// The margin of 1e-4 leaves room for float rounding and for expected values written to five
// digits, such as 0.70711.
void ExpectAxes(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

} // namespace

TEST_P(ArenaJoystickTest, TheStickAppearsUnderTheThumbFollowsTheDragAndHidesOnRelease) {
    // Compares addresses, so the name has to lead to this very stick and not to another one with
    // equal axes.
    ASSERT_EQ(&Platform::OnScreenControls::Joystick("Joystick"), &joystick);
    EXPECT_FALSE(Shown(base));
    EXPECT_FALSE(Shown(knob));

    // Canvas units are screen pixels at both reference orientations; no part is under 96 px.
    const glm::vec2 touch(0.3f * Size().x, 0.8f * Size().y);
    input.PointerDown(1, touch);
    ASSERT_TRUE(joystick.IsDragging());
    ASSERT_TRUE(Shown(base));
    ASSERT_TRUE(Shown(knob));
    EXPECT_NEAR(base.ScreenRect().Center().x, touch.x, 1e-3f);
    EXPECT_NEAR(base.ScreenRect().Center().y, touch.y, 1e-3f);
    EXPECT_GE(base.ScreenRect().width, 96.0f);
    EXPECT_GE(knob.ScreenRect().width, 96.0f);
    // The base is centred on the press, so a thumb that has not moved has no offset and gives no
    // push.
    ExpectAxes(joystick.Axes(), {0, 0});

    const float range = ArenaJoystick::Range;
    struct Case {
        glm::vec2 move; // pixels, y down
        glm::vec2 axes; // y up
    };
    // A move is divided by range, cut to length 1 and flipped in y. For {2 * range, 2 * range} the
    // offset is (2, 2), its length 2.83, so the axes become (0.707, -0.707); half a range to the
    // right stays at 0.5.
    const Case cases[] = {
        {{0.5f * range, 0}, {0.5f, 0}},
        {{0, -range}, {0, 1}},
        {{-3 * range, 0}, {-1, 0}},                      // past the rim: full push, no further
        {{2 * range, 2 * range}, {0.70711f, -0.70711f}}, // held to unit length
    };
    for (const Case& c : cases) {
        // Each move is measured from the first touch, not from the case before, so the cases can
        // be reordered freely.
        input.PointerMove(1, touch + c.move);
        ExpectAxes(Platform::OnScreenControls::Axes("Joystick"), c.axes);
        EXPECT_LE(glm::length(joystick.Axes()), 1.0f + 1e-5f);
        // The knob shows the push, the base stays where the thumb landed.
        const glm::vec2 knobAt = knob.ScreenRect().Center();
        // Axes times range is the knob's offset in pixels: the drag of three ranges to the left
        // leaves it just one range from the base. In y the term is subtracted because axes point
        // up and pixels count down.
        EXPECT_NEAR(knobAt.x, touch.x + c.axes.x * range, 1e-2f);
        EXPECT_NEAR(knobAt.y, touch.y - c.axes.y * range, 1e-2f);
        EXPECT_NEAR(base.ScreenRect().Center().x, touch.x, 1e-3f);
    }

    // The finger lifts far from the base, so zero axes here come from the release and not from the
    // finger's position.
    input.PointerUp(1, touch + glm::vec2(2 * range, 2 * range));
    EXPECT_FALSE(joystick.IsDragging());
    ExpectAxes(joystick.Axes(), {0, 0});
    EXPECT_FALSE(Shown(base));
    EXPECT_FALSE(Shown(knob));

    // A second press elsewhere brings the stick there.
    const glm::vec2 again(0.8f * Size().x, 0.6f * Size().y);
    input.PointerDown(2, again);
    EXPECT_NEAR(base.ScreenRect().Center().x, again.x, 1e-3f);
    input.PointerUp(2, again);
}

TEST_P(ArenaJoystickTest, APressInTheUpperPartDoesNotStartTheStick) {
    const float areaTop = (1.0f - ArenaJoystick::AreaHeight) * Size().y;
    input.PointerDown(1, {0.5f * Size().x, areaTop - 10.0f});
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_FALSE(Shown(base));
    // This pointer went down above the area, so sliding into it must not start a drag; only where
    // the press began counts.
    input.PointerMove(1, {0.5f * Size().x + 100.0f, areaTop + 100.0f});
    ExpectAxes(joystick.Axes(), {0, 0});
    input.PointerUp(1, {0.5f * Size().x, areaTop});
    input.PointerDown(2, {0.5f * Size().x, areaTop + 10.0f});
    EXPECT_TRUE(joystick.IsDragging());
}

TEST_P(ArenaJoystickTest, KeysGiveTheAxesOfADragTheSameWay) {
    const glm::vec2 touch(0.5f * Size().x, 0.8f * Size().y);
    struct Case {
        bool left, right, up, down;
        glm::vec2 drag; // pixels, y down
    };
    const Case cases[] = {
        {false, true, false, false, {1, 0}},  {true, false, false, false, {-1, 0}},
        {false, false, true, false, {0, -1}}, {false, false, false, true, {0, 1}},
        {true, false, true, false, {-1, -1}}, {false, true, false, true, {1, 1}},
        {true, true, false, false, {0, 0}}, // opposite keys cancel
    };
    for (const Case& c : cases) {
        input.PointerDown(1, touch);
        // Five ranges is well past the rim, so the drag gives a full push. The diagonal {-1, -1}
        // ends at (-0.707, 0.707), which means two keys held together must be cut to unit length
        // too.
        input.PointerMove(1, touch + c.drag * 5.0f * ArenaJoystick::Range);
        const glm::vec2 dragged = joystick.Axes();
        // The drag ends before the keys are applied, so what is read next comes from SetAxes
        // alone.
        input.PointerUp(1, touch);
        joystick.SetAxes(OnScreenJoystick::AxesForKeys(c.left, c.right, c.up, c.down));
        ExpectAxes(joystick.Axes(), dragged);
        joystick.SetAxes({0, 0});
    }
}

TEST_P(ArenaJoystickTest, SwitchedOffTheStickReadsZeroAndShowsNothing) {
    const glm::vec2 touch(0.5f * Size().x, 0.8f * Size().y);
    input.PointerDown(1, touch);
    input.PointerMove(1, touch + glm::vec2(ArenaJoystick::Range, 0));
    joystick.SetInteractable(false); // mid-drag: let go at once
    ExpectAxes(joystick.Axes(), {0, 0});
    EXPECT_FALSE(Shown(base));
    // The finger is still down after the switch-off; its further moves must not take the stick up
    // again.
    input.PointerMove(1, touch + glm::vec2(0, ArenaJoystick::Range));
    ExpectAxes(joystick.Axes(), {0, 0});
    input.PointerUp(1, touch);

    // Neither a new press nor the keys move it while off.
    input.PointerDown(2, touch);
    input.PointerMove(2, touch + glm::vec2(ArenaJoystick::Range, 0));
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_FALSE(Shown(knob));
    joystick.SetAxes(OnScreenJoystick::AxesForKeys(false, true, false, false));
    ExpectAxes(Platform::OnScreenControls::Axes("Joystick"), {0, 0});
    input.PointerUp(2, touch);

    // Switched on again, held keys count and a press steers.
    joystick.SetInteractable(true);
    // No SetAxes call stands between switching on and this check: the value given while the stick
    // was off was kept, and merely read as zero.
    ExpectAxes(joystick.Axes(), {1, 0});
    joystick.SetAxes({0, 0});
    input.PointerDown(3, touch);
    input.PointerMove(3, touch + glm::vec2(0, -ArenaJoystick::Range));
    ExpectAxes(joystick.Axes(), {0, 1});
}

// Every race builds a stick; the two pictures are drawn once and shown by each stick alike.
TEST(ArenaJoystickPictures, EveryStickShowsTheSamePicturesDrawnOnce) {
    // The scene ends with each call, while the shared pointers returned keep the textures alive
    // for the comparison.
    const auto pictures = [] {
        Testing::UITestScene scene(1280, 720);
        Platform::Transform& stick = ArenaJoystick::Build(scene.engine).GetTransform();
        std::vector<std::shared_ptr<Platform::Texture>> textures;
        for (std::size_t part = 0; part < 2; ++part)
            textures.push_back(stick.Children()
                                   .at(part)
                                   ->GetGameObject()
                                   .GetComponent<Platform::Image>()
                                   ->GetSprite()
                                   .texture);
        return textures;
    };
    // Holding the first set through the second build keeps its addresses in use, so equal pointers
    // can only mean the same textures. The pixels are copied in between so that drawing over the
    // same texture would show as well.
    const auto first = pictures();
    const std::vector<std::uint8_t> basePixels = first[0]->Pixels();
    const auto second = pictures();
    for (std::size_t part = 0; part < 2; ++part) {
        ASSERT_TRUE(first[part]);
        EXPECT_EQ(second[part], first[part]) << "part " << part;
    }
    EXPECT_EQ(second[0]->Pixels(), basePixels);
    EXPECT_NE(first[0], first[1]);
    // The knob is white at its centre, the base a faint dark disc.
    EXPECT_GT(first[1]->GetPixel(64, 64).r, 0.99f);
    EXPECT_LT(first[0]->GetPixel(64, 64).a, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, ArenaJoystickTest,
                         ::testing::Values(Screen{1280, 720}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest needs a different name for each parameter, so a second
                             // size of the same orientation would need a name that tells more than
                             // this.
                             return info.param.width > info.param.height ? "Landscape" : "Portrait";
                         });

/*
 * Sends pointer events, hit tests and name searches to small canvases and checks which element
 * answers. The fixture tests share one scene, one UIInput and a list of clicked names that grows
 * as buttons fire, so the order in that list is the order of the clicks. The table tests build a
 * fresh screen for each case, ask once, change one thing and ask again without a frame of their
 * own in between, which catches an answer kept too long. Pointer positions are in pixels with y
 * counted down from the top, while anchors count up from the lower left corner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/world/NamedObjects.h"
#include "support/LogCapture.h"
#include "support/UITestScene.h"

using namespace Platform;

namespace {

// Two overlapping buttons on a canvas; clicks are recorded by name.
class UIInputTest : public ::testing::Test {
protected:
    // root is bound to a transform that scene makes, and input takes scene's engine, so scene must
    // stay declared ahead of both: members are initialised in the order they are declared.
    UIInputTest() : root(scene.MakeCanvas().GetTransform()) {}

    Button& MakeButton(const std::string& name, Transform& parent, glm::vec2 position = {0, 0}) {
        Image& image = scene.MakeImage(name, parent, position);
        Button& button = image.GetGameObject().AddComponent<Button>();
        // The name is captured by value because the listener outlives this call, whose argument is
        // often a temporary string.
        button.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Presses and releases at one point with the same pointer, so whatever button lies there gets
    // both halves of a click.
    void Tap(glm::vec2 point, int pointer = 1) {
        input.PointerDown(pointer, point);
        input.PointerUp(pointer, point);
    }

    Testing::UITestScene scene;
    Transform& root;
    UIInput input{scene.engine};
    std::vector<std::string> clicks;
    // The middle of a 1280 by 720 screen, where a button at position {0, 0} lies.
    const glm::vec2 centre{640, 360};
};

} // namespace

// The list of clicks is not cleared between the steps, so each tap must add exactly one name; a
// tap that also reached a covered button would show up as an extra entry.
TEST_F(UIInputTest, TheTopmostElementTakesTheClick) {
    Button& below = MakeButton("Below", root);
    Button& above = MakeButton("Above", root);
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above"}));

    // Sibling order decides: moving the upper one first puts it underneath.
    above.GetTransform().SetAsFirstSibling();
    Tap(centre);
    // A child lies above its parent.
    MakeButton("Child", below.GetTransform());
    // Child belongs to Below, which lies over Above since the reordering, so it is now the topmost
    // element of its canvas.
    Tap(centre);
    // A canvas with a higher sort order lies above everything on a lower one.
    Transform& popup = scene.MakeCanvas("Popup", 5).GetTransform();
    MakeButton("OnPopup", popup);
    Tap(centre);
    // Where no element lies, the pointer is the world's.
    EXPECT_FALSE(input.PointerDown(2, {10, 10}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below", "Child", "OnPopup"}));
}

// Each case takes the upper button out of the hit test in its own way and puts it back. The first
// tap must fall through to Below and the second must reach Above again, which also leaves the
// scene as the next case expects it.
TEST_F(UIInputTest, ElementsThatCannotTakeTheHitAreSkipped) {
    MakeButton("Below", root);
    Button& above = MakeButton("Above", root);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // The button takes hits through the image on the same object, so switching off the image alone
    // is enough to let the pointer past the button.
    Image& face = *above.GetGameObject().GetComponent<Image>();
    const Case cases[] = {
        {"inactive", [&] { above.GetGameObject().SetActive(false); },
         [&] { above.GetGameObject().SetActive(true); }},
        {"not a raycast target", [&] { face.SetRaycastTarget(false); }, [&] { face.SetRaycastTarget(true); }},
        {"graphic disabled", [&] { face.SetEnabled(false); }, [&] { face.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        c.change();
        Tap(centre);
        c.undo();
        Tap(centre);
        EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "Above"}));
    }
}

// Being not interactable stops the click but not the hit: the upper button still covers the lower
// one, so neither of them fires.
TEST_F(UIInputTest, ANonInteractableElementSwallowsTheClick) {
    MakeButton("Below", root);
    Button& above = MakeButton("Above", root);
    above.SetInteractable(false);
    Tap(centre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(above.CurrentTint(), above.DisabledColor());
}

TEST_F(UIInputTest, CanvasGroupsGateTheirChildren) {
    MakeButton("Below", root);
    // Panel and Inner fill their parents (anchors from 0 to 1 with no extra size) and hold no
    // graphic, so they take no hits themselves. They put two nested groups above the button.
    Transform& panel = scene.MakeElement("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    CanvasGroup& outer = panel.GetGameObject().AddComponent<CanvasGroup>();
    Transform& inner = scene.MakeElement("Inner", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    Button& button = MakeButton("InPanel", inner);

    // A group that is not interactable blocks clicks to its children, and they still hide what is beneath.
    outer.SetInteractable(false);
    Tap(centre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button.IsInteractable());
    // The button already answers as not interactable without a frame; the tint on its image is
    // looked at after one has run.
    scene.engine.Step(1.0f / 60);
    EXPECT_EQ(button.GetGameObject().GetComponent<Image>()->StateTint(), button.DisabledColor());

    // A group that does not block raycasts lets the pointer through to what lies beneath.
    outer.SetInteractable(true);
    // Only the nearer of the two groups is changed, and that is enough for the tap to pass the
    // button and land on Below.
    innerGroup.SetBlocksRaycasts(false);
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));

    // A disabled group has no say.
    innerGroup.SetEnabled(false);
    // The inner group still holds its false for blocking raycasts, but a disabled group is not
    // asked, so the button takes the tap again.
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "InPanel"}));
}

// Follows presses by pointer number: a click needs the release of the same pointer over the
// element it pressed, and where the pointer went in between does not matter.
TEST_F(UIInputTest, AClickIsAPressAndAReleaseOnTheSameElement) {
    Button& left = MakeButton("Left", root, {-200, 0});
    MakeButton("Right", root, {200, 0});
    const glm::vec2 onLeft = centre + glm::vec2(-200, 0), onRight = centre + glm::vec2(200, 0);

    input.PointerDown(1, onLeft);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_EQ(left.CurrentTint(), left.PressedColor());
    // The release lands on the other button, which was not pressed by this pointer, so neither
    // button clicks, and the press on the left one ends all the same.
    input.PointerUp(1, onRight);
    EXPECT_FALSE(left.IsPressed());
    EXPECT_TRUE(clicks.empty());

    // Dragging off and back before letting go still clicks.
    input.PointerDown(1, onLeft);
    input.PointerMove(1, onRight);
    // The release need not be at the point of the press; ten pixels away is still on the same
    // button.
    input.PointerUp(1, onLeft + glm::vec2(10, 10));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));

    // Two fingers at once each click their own button; a release without a press does nothing.
    input.PointerDown(1, onLeft);
    input.PointerDown(2, onRight);
    // The second finger lets go first, so Right is recorded before Left although Left was pressed
    // first: clicks are counted at the release.
    input.PointerUp(2, onRight);
    input.PointerUp(1, onLeft);
    input.PointerUp(7, onLeft);
    // A cancelled press never clicks.
    input.PointerDown(3, onRight);
    // CancelAll drops the press of pointer 3, so the release that follows finds nothing to finish,
    // just like the one of pointer 7.
    input.CancelAll();
    input.PointerUp(3, onRight);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Right", "Left"}));
}

TEST_F(UIInputTest, APressOnAButtonThatIsGoneBeforeTheReleaseDoesNothing) {
    Button& button = MakeButton("Doomed", root);
    input.PointerDown(1, centre);
    scene.engine.Destroy(button.GetGameObject());
    // Destroy only marks the object until the end of the frame, so a frame has to run for the
    // button to be really gone while its press is still open. The release must then not reach for
    // it.
    scene.engine.Step(1.0f / 60);
    input.PointerUp(1, centre);
    EXPECT_TRUE(clicks.empty());
}

// The label is a child stretched over the whole button, so it lies above the button's own image at
// the point of the tap.
TEST_F(UIInputTest, LabelsOverAButtonLeaveTheClickToIt) {
    Button& button = MakeButton("Buy", root);
    Transform& label = scene.MakeElement("Price", button.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label.GetGameObject().AddComponent<Text>().SetText("1.2K");
    Tap(centre);
    // A label made a raycast target still routes to the button above it in the tree.
    label.GetGameObject().GetComponent<Text>()->SetRaycastTarget(true);
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy", "Buy"}));
}

// A path is matched from its last name upwards through the parents, so it may start at any
// ancestor but each name given must fit. Searches consider active elements only.
TEST_F(UIInputTest, ElementsAreFoundAndClickedByName) {
    Testing::LogCapture log;
    Transform& screen = scene.MakeElement("LevelComplete", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeButton("Next", screen, {0, -200});
    Transform& other = scene.MakeElement("Bag", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Button& otherNext = MakeButton("Next", other, {300, 0});
    otherNext.GetGameObject().SetActive(false);

    EXPECT_EQ(input.FindByName("LevelComplete/Next")->Parent(), &screen);
    EXPECT_EQ(input.FindByName("Next")->Parent(), &screen); // the other one is inactive
    EXPECT_EQ(input.FindByName("Bag/Next"), nullptr);
    EXPECT_EQ(input.FindByName("Canvas/LevelComplete/Next")->Parent(), &screen);
    // The last two names fit an element, but the parent above them is Canvas and not Elsewhere, so
    // the path as a whole finds nothing.
    EXPECT_EQ(input.FindByName("Elsewhere/LevelComplete/Next"), nullptr);

    EXPECT_TRUE(input.ClickElement("LevelComplete/Next"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Next"}));
    // A path that finds nothing throws, unlike a click that is taken by something else, which
    // returns false below.
    EXPECT_THROW(input.ClickElement("Bag/Next"), Error);

    // A scripted click goes through the same routing: a cover on top takes it.
    MakeButton("Cover", root, {0, -200});
    // Cover is a later child of the root at the same place, so it gets the click and its listener
    // runs. The false tells the caller that the named element was not the one reached.
    EXPECT_FALSE(input.ClickElement("Next"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Next", "Cover"}));
    EXPECT_TRUE(log.Contains("did not reach"));
}

// One walk serves several names: each gets what a search of its own gives, the topmost active match.
TEST_F(UIInputTest, SeveralNamesAreFoundInOneWalkAsEachAlone) {
    Transform& screen = scene.MakeElement("LevelComplete", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeButton("Next", screen, {0, -200});
    Transform& bag = scene.MakeElement("Bag", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeButton("Close", bag, {300, 0});
    MakeButton("Next", bag, {-300, 0}).GetGameObject().SetActive(false);
    Transform& top = scene.MakeElement("Top", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeButton("Close", top, {0, 300}); // above the bag's, so it is the one "Close" finds

    // The list mixes hits, misses and a name asked twice, because each entry must get its own
    // answer whatever the others find.
    const std::vector<std::string_view> paths = {"Close",   "",         "Next",  "Bag/Close",
                                                 "Missing", "Bag/Next", "Close", "Canvas/LevelComplete/Next"};
    // Stale entries are overwritten, misses included.
    std::vector<RectTransform*> found(paths.size(), root.As<RectTransform>());
    input.FindByNames(paths, found);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // The search for a single name serves as the reference; the checks after the loop pin down
        // some of the answers by themselves.
        EXPECT_EQ(found[i], input.FindByName(paths[i]));
    }
    EXPECT_EQ(found[0]->Parent(), &top);
    EXPECT_EQ(found[3]->Parent(), &bag);
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(found[4], nullptr);
    EXPECT_EQ(found[5], nullptr);

    // Eight paths need eight places for their answers, so two are refused.
    std::vector<RectTransform*> tooFew(2);
    EXPECT_THROW(input.FindByNames(paths, tooFew), Error);
    // The result list is as long as the list of names here, so the number of names is the only
    // thing left to refuse.
    const std::vector<std::string_view> tooMany(UIInput::MaxSearches + 1, "Next");
    std::vector<RectTransform*> many(tooMany.size());
    EXPECT_THROW(input.FindByNames(tooMany, many), Error);
}

// A hit test asked again at the same point answers anew after any change that moves its answer, however
// the change is made: each case here changes one thing between two hit tests at one point.
TEST(UIInputHitReuse, AHitTestAskedAgainSeesEveryChangeSinceTheLast) {
    // Below, Panel and Elsewhere are siblings in that order, so Top, inside Panel, lies over the
    // full-screen Below. Lower is a canvas beneath them whose Cover shows up only if Canvas drops
    // out or Lower is raised. The members build on one another and must keep their order.
    struct Screen {
        Testing::UITestScene scene;
        Canvas& canvas = scene.MakeCanvas("Canvas", 0);
        Canvas& lower = scene.MakeCanvas("Lower", -1);
        Image& cover =
            AddImage(scene.MakeElement("Cover", lower.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}));
        Image& below =
            AddImage(scene.MakeElement("Below", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}));
        RectTransform& panel =
            scene.MakeElement("Panel", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
        // In the lower left corner of the screen, 100 pixels square.
        Image& top = AddImage(scene.MakeElement("Top", panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}));
        // Stretched over Top but without a graphic, so it takes no hits until a case gives it an
        // image.
        RectTransform& blank = scene.MakeElement("Blank", top.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& elsewhere = scene.MakeElement("Elsewhere", canvas.GetTransform(), {0.5f, 0.5f},
                                                     {0.5f, 0.5f}, {0, 0}, {10, 10});

        static Image& AddImage(RectTransform& rect) { return rect.GetGameObject().AddComponent<Image>(); }
    };
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        const char* hit;
    };
    const Case cases[] = {
        {"moved away",
         [](Screen& s) {
             // Top now reaches from 300 to 400 pixels both across and up, well away from the point
             // at 60.
             s.top.GetRectTransform().SetAnchoredPosition({300, 300});
         },
         "Below"},
        {"scaled to nothing", [](Screen& s) { s.top.GetTransform().SetLocalScale(glm::vec3(0.0f)); },
         "Below"},
        {"turned about its corner",
         [](Screen& s) {
             // A quarter turn about the lower left corner swings the square over the left edge, to
             // between -100 and 0 across, so the point at 60 is no longer in it.
             s.top.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
         },
         "Below"},
        {"its parent moved",
         [](Screen& s) {
             // Top itself is not touched; it is carried up with Panel to between 300 and 400
             // pixels above the bottom.
             s.panel.SetAnchoredPosition({0, 300});
         },
         "Below"},
        {"put under another parent", [](Screen& s) { s.top.GetTransform().SetParent(&s.elsewhere, false); },
         "Below"},
        {"switched off", [](Screen& s) { s.top.GetGameObject().SetActive(false); }, "Below"},
        {"destroyed", [](Screen& s) { s.scene.engine.Destroy(s.top.GetGameObject()); }, "Below"},
        {"its face destroyed", [](Screen& s) { s.scene.engine.Destroy(s.top); }, "Below"},
        {"its face switched off", [](Screen& s) { s.top.SetEnabled(false); }, "Below"},
        {"its face not a raycast target", [](Screen& s) { s.top.SetRaycastTarget(false); }, "Below"},
        {"its group lets rays through", [](Screen& s) { s.group.SetBlocksRaycasts(false); }, "Below"},
        {"a sibling raised above its parent", [](Screen& s) { s.below.GetTransform().SetAsLastSibling(); },
         "Below"},
        {"its parent lowered", [](Screen& s) { s.panel.SetAsFirstSibling(); }, "Below"},
        {"a face given to the element over it", [](Screen& s) { Screen::AddImage(s.blank); }, "Blank"},
        {"another canvas raised", [](Screen& s) { s.lower.SetSortOrder(1); }, "Cover"},
        {"its canvas switched off", [](Screen& s) { s.canvas.SetEnabled(false); }, "Cover"},
        {"the screen grown", [](Screen& s) { s.scene.engine.SetScreenSize(2560, 1440); }, "Below"},
        {"the canvas scaled down",
         [](Screen& s) {
             // A reference twice the size of the screen halves the scale, so Top's 100 units cover
             // 50 pixels and the point at 60 falls outside.
             s.canvas.SetReferenceResolution({2560, 1440});
         },
         "Below"},
    };
    // 60 pixels from the left and 720 - 660 = 60 above the bottom, so inside Top's 100 by 100. On
    // a screen 1440 high the same point is 780 above the bottom and misses it.
    const glm::vec2 point(60, 660);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case so that the changes do not add up. The UIInput comes after it
        // because it works on this screen's engine.
        Screen screen;
        UIInput input(screen.scene.engine);
        ASSERT_EQ(input.Raycast(point), &screen.top);
        // The second ask comes with nothing changed, so an answer kept from the first one may
        // serve here, and the change below has to put it out of use.
        ASSERT_EQ(input.Raycast(point), &screen.top);
        c.change(screen);
        // No frame is stepped before this, so a change has to count at once; even a destroyed Top,
        // which stays until the end of the frame, must no longer be hit.
        const Graphic* hit = input.Raycast(point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.hit);
    }
}

// A hit test leaves a subtree holding no graphic that takes hits; each way of giving it one must be seen
// at the very next test, the subtree having been left by the one before.
TEST(UIInputHitReuse, ASubtreeGivenAGraphicTakingHitsIsWalkedAgain) {
    // Quiet lies over Below but holds only a label that takes no hits, so Below is hit at first.
    // Off is inactive and keeps a ready-made image, Stray, for the case that moves one in.
    struct Screen {
        Testing::UITestScene scene;
        Canvas& canvas = scene.MakeCanvas("Canvas", 0);
        Image& below =
            AddImage(scene.MakeElement("Below", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}));
        RectTransform& quiet =
            scene.MakeElement("Quiet", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Image& label = Silent(AddImage(scene.MakeElement("Label", quiet, {0, 0}, {1, 1}, {0, 0}, {0, 0})));
        RectTransform& blank =
            scene.MakeElement("Blank", label.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& off = scene.MakeElement("Off", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Image& stray = AddImage(scene.MakeElement("Stray", off, {0, 0}, {1, 1}, {0, 0}, {0, 0}));
        // The body runs after all members are initialised, so Off is switched off with Stray
        // already inside it.
        Screen() { off.GetGameObject().SetActive(false); }

        static Image& AddImage(RectTransform& rect) { return rect.GetGameObject().AddComponent<Image>(); }
        // Returns the image it was given so that label can be made, silenced and bound in one
        // initialiser.
        static Image& Silent(Image& image) {
            image.SetRaycastTarget(false);
            return image;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        const char* hit;
    };
    const Case cases[] = {
        {"a face given to an element in it", [](Screen& s) { Screen::AddImage(s.blank); }, "Blank"},
        {"a face in it made a raycast target", [](Screen& s) { s.label.SetRaycastTarget(true); }, "Label"},
        {"an element with a face moved into it",
         [](Screen& s) { s.stray.GetTransform().SetParent(&s.blank, false); }, "Stray"},
        {"an element with a face made in it",
         [](Screen& s) {
             // Made under Quiet directly and after Label, so it lies above Label and fills the
             // screen.
             Screen::AddImage(s.scene.MakeElement("Made", s.quiet, {0, 0}, {1, 1}, {0, 0}, {0, 0}));
         },
         "Made"},
    };
    const glm::vec2 point(60, 660);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        UIInput input(screen.scene.engine);
        ASSERT_EQ(input.Raycast(point), &screen.below);
        // Something the hit test reads moves between the two, so the second walks the screen again.
        screen.below.GetRectTransform().SetAnchoredPosition({0, 0});
        ASSERT_EQ(input.Raycast(point), &screen.below);
        c.change(screen);
        const Graphic* hit = input.Raycast(point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.hit);
    }
}

// Names past those the engine keeps lists for are still found, by a walk.
TEST_F(UIInputTest, EveryNameIsFoundPastTheNamesTheEngineKeeps) {
    std::vector<RectTransform*> elements;
    // Eight more names than the engine keeps lists for, so at least the last eight of the searches
    // below have to be answered without one.
    for (std::size_t i = 0; i < NamedObjects::MaxNames + 8; ++i)
        elements.push_back(
            &scene.MakeElement("Item" + std::to_string(i), root, {0, 0}, {1, 1}, {0, 0}, {0, 0}));
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(input.FindByName("Item" + std::to_string(i)), elements[i]) << i;
    // The last element is one of those without a list; the walk that looks for it must pass over
    // inactive elements too.
    elements.back()->GetGameObject().SetActive(false);
    EXPECT_EQ(input.FindByName("Item" + std::to_string(elements.size() - 1)), nullptr);
    // With the places for names used up, a new name gets no list, and the empty result tells the
    // caller to search in another way.
    EXPECT_FALSE(scene.engine.ObjectsNamed("Another"));
}

// A search by name asked again after a change finds what a walk of the screen finds: each case changes
// one thing between two searches for "Next" and "Panel/Next" and names the parent of what is found then.
TEST(UIInputNamesKept, ASearchByNameAskedAgainSeesEveryChangeSinceTheLast) {
    // Other is a later sibling of Panel and Upper a higher canvas, so a second Next put into
    // either lies above the first one. Spare is there to be renamed.
    struct Screen {
        Testing::UITestScene scene;
        Canvas& canvas = scene.MakeCanvas("Canvas", 0);
        Canvas& upper = scene.MakeCanvas("Upper", 1);
        RectTransform& panel =
            scene.MakeElement("Panel", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& next = scene.MakeElement("Next", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& other =
            scene.MakeElement("Other", canvas.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& spare = scene.MakeElement("Spare", other, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        RectTransform& under =
            scene.MakeElement("Under", upper.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});

        RectTransform& Make(const std::string& name, Transform& parent) {
            return scene.MakeElement(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        }
    };
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        const char* next;      // the parent of what "Next" finds, or "" for nothing
        const char* panelNext; // the same for "Panel/Next"
    };
    const Case cases[] = {
        {"nothing", [](Screen&) {}, "Panel", "Panel"},
        {"renamed away", [](Screen& s) { s.next.GetGameObject().SetName("Later"); }, "", ""},
        {"another renamed to it", [](Screen& s) { s.spare.GetGameObject().SetName("Next"); }, "Other",
         "Panel"},
        {"another made above it", [](Screen& s) { s.Make("Next", s.other); }, "Other", "Panel"},
        {"another made below it",
         [](Screen& s) {
             s.Make("Next", s.other);
             // Under Other the new element would lie above the first; moving Other to the front of
             // the siblings puts it beneath, so the first one is found again.
             s.other.SetAsFirstSibling();
         },
         "Panel", "Panel"},
        {"another made in its subtree", [](Screen& s) { s.Make("Next", s.next); }, "Next", "Panel"},
        {"another made on a higher canvas", [](Screen& s) { s.Make("Next", s.under); }, "Under", "Panel"},
        {"another made under a plain object",
         [](Screen& s) {
             // Plain is made as an ordinary object, not a UI one, and the search does not reach
             // through it. Otherwise the Next inside it, under the last child of the canvas, would
             // be the topmost.
             GameObject& plain = s.scene.engine.CreateObject("Plain", &s.canvas.GetTransform());
             s.Make("Next", plain.GetTransform());
         },
         "Panel", "Panel"},
        {"switched off", [](Screen& s) { s.next.GetGameObject().SetActive(false); }, "", ""},
        {"its parent switched off", [](Screen& s) { s.panel.GetGameObject().SetActive(false); }, "", ""},
        {"its canvas switched off", [](Screen& s) { s.canvas.SetEnabled(false); }, "", ""},
        {"destroyed", [](Screen& s) { s.scene.engine.Destroy(s.next.GetGameObject()); }, "", ""},
        {"destroyed and gone",
         [](Screen& s) {
             s.scene.engine.Destroy(s.next.GetGameObject());
             // The frame carries out the destruction, so a pointer to the old element kept from
             // the earlier searches would now lead nowhere.
             s.scene.engine.Step(1.0f / 60.0f);
         },
         "", ""},
        {"gone and another made",
         [](Screen& s) {
             s.scene.engine.Destroy(s.panel.GetGameObject());
             s.scene.engine.Step(1.0f / 60.0f);
             // The inner call makes the new Panel first and the outer one puts Next into it. Both
             // searches must find this pair although both names belonged to objects that are gone.
             s.Make("Next", s.Make("Panel", s.under));
         },
         "Panel", "Panel"},
        {"put under another parent", [](Screen& s) { s.next.SetParent(&s.other, false); }, "Other", ""},
        {"its parent renamed", [](Screen& s) { s.panel.GetGameObject().SetName("Board"); }, "Board", ""},
        {"switched off while another comes on",
         [](Screen& s) {
             // Two changes at once: the element found before drops out and another takes its name,
             // so "Next" moves on to Other while "Panel/Next" has nothing left to find.
             s.next.GetGameObject().SetActive(false);
             s.spare.GetGameObject().SetName("Next");
         },
         "Other", ""},
    };
    // Compares by the parent's name because several cases create the element that is to be found,
    // so the table cannot hold its address.
    const auto parentName = [](const RectTransform* found) {
        return found ? found->Parent()->Name() : std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        UIInput input(screen.scene.engine);
        // Both searches are made before the change so that anything the engine keeps for these
        // names exists by then and has to follow it.
        ASSERT_EQ(input.FindByName("Next"), &screen.next);
        ASSERT_EQ(input.FindByName("Panel/Next"), &screen.next);
        c.change(screen);
        EXPECT_EQ(parentName(input.FindByName("Next")), c.next);
        EXPECT_EQ(parentName(input.FindByName("Panel/Next")), c.panelNext);
    }
}

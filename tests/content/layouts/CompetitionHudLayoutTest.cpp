/*
 * Measures the race's interface in screen pixels: rectangles of its parts are tested with Inside
 * and Overlap against the screen and each other. Three tests build a RaceHudScene for each screen
 * size and look at the results screen, the mini-map, the podium pictures or the guide without
 * running a race; the podium one projects mesh vertices through the racer's camera instead of
 * comparing rectangles. The last test runs a real race in RaceRig, with the autopilot steering
 * through the on-screen stick, and repeats its checks after every step.
 */
#include "content/layouts/CompetitionHudLayout.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/RaceAutopilot.h"
#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "content/templates/CharacterTemplates.h"
#include "geometry/GuideArrow.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "run/Character.h"
#include "run/CompetitionCameraManager.h"
#include "support/RaceRig.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionTop3.h"
#include "ui/competition/UIPlayerPosition.h"
#include "ui/competition/UIRaceGuide.h"

namespace {

using Platform::Rect;

// Allows half a pixel past each edge, so rounding in the layout does not fail a part that sits
// flush: a left edge at -0.4 passes against 0, one at -0.6 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Strict comparisons let neighbours touch: a part from 0 to 10 and one starting at 10 do not
// overlap.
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

        // ClaimGroup has to stay last, because the claim button's rectangle is taken below as the
        // last one collected.
        std::vector<std::string> parts{"MoneyPanel", "Place1",      "Place2",    "Place3",
                                       "RankItem4",  "RankItem5",   "RankItem6", "RankItem7",
                                       "RankItem8",  "RewardPanel", "ClaimGroup"};
        std::vector<Rect> rects;
        for (const std::string& name : parts) {
            const Platform::Transform* part = result.Find(name);
            // The assignment inside the condition leaves part null when no child has the name, so
            // the assertion after it reports the missing part before it is used.
            if (!part) // the podium places and the rows sit one level down
                for (const Platform::Transform* child : result.Children())
                    if ((part = child->Find(name)))
                        break;
            ASSERT_NE(part, nullptr) << name;
            // One rectangle is added per name, which keeps rects and parts in step; the overlap
            // messages rely on the shared index.
            rects.push_back(part->As<Platform::RectTransform>()->ScreenRect());
            EXPECT_TRUE(Inside(rects.back(), screen)) << name;
        }
        // Starting j after i takes each pair once and never a part with itself: 55 pairs for the
        // 11 parts.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " and " << parts[j];

        const Rect claim = rects.back();
        // The geometric mean of the two scales against 1280x720. It is 1 for 1280x720 and for
        // 720x1280 alike, 1.5 for 1920x1080, and about 1.66 for 1080x2340, where the button must
        // then measure at least 159 pixels each way.
        const float unit =
            std::sqrt(static_cast<float>(c.width) / 1280.0f * static_cast<float>(c.height) / 720.0f);
        EXPECT_GE(claim.width, 96.0f * unit);
        EXPECT_GE(claim.height, 96.0f * unit);
        // Screen y counts down, so y is the button's upper edge: on a screen 720 high it may not
        // start above 480.
        EXPECT_GE(claim.y, screen.height * 2.0f / 3.0f);

        const Platform::Transform& map = scene.hud.miniMap->GetTransform();
        EXPECT_TRUE(Inside(map.As<Platform::RectTransform>()->ScreenRect(), screen));
        // The text and the flag are measured by themselves, since a child's rectangle can reach
        // outside its parent's.
        EXPECT_TRUE(Inside(map.Find("MaxDistanceText")->As<Platform::RectTransform>()->ScreenRect(), screen));
        EXPECT_TRUE(Inside(map.Find("Flag")->As<Platform::RectTransform>()->ScreenRect(), screen));
    }
}

// Every figure in each place's victory pose, as its podium camera films it, stands whole inside the part
// of the picture its window shows and fills two thirds of the window's height or more, in both orientations.
TEST(CompetitionHudLayoutTest, EachPodiumWindowFramesItsRacerInItsVictoryPose) {
    const std::vector<Platform::Prefab> figures = MyGame::MakeCharacterPrefabs();
    for (const glm::ivec2& screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Testing::RaceHudScene scene(screen.x, screen.y);
        Platform::Engine& engine = scene.Engine();
        const MyGame::UICompetitionTop3& podium = *scene.hud.result->CompetitionTop3();
        for (const Platform::Prefab& prefab : figures) {
            for (int place = 1; place <= 3; ++place) {
                SCOPED_TRACE(prefab.Name() + " in place " + std::to_string(place) + " at " +
                             std::to_string(screen.x) + "x" + std::to_string(screen.y));
                // The window shows just the part of its texture given by UVRect, so the figure is
                // measured against that part and not against the whole texture.
                const Platform::RawImage& window = *podium.PodiumImage(place);
                Platform::GameObject& racerObject = engine.CreateObject("Racer");
                MyGame::CompetitionPlayer& racer = racerObject.AddComponent<MyGame::CompetitionPlayer>();
                MyGame::Character& character = *engine.Instantiate(prefab).GetComponent<MyGame::Character>();
                racer.SetUpCharacter(character);
                racer.SetUpRenderTexture(*window.Texture(), 10 + place - 1);
                racer.Victory(place);
                // Time has to pass between Victory and the measurement, so that the figure is seen
                // in its pose and not as it was instantiated.
                scene.Run(1.5f);

                const Platform::Camera& camera = *racer.PodiumCamera();
                const float width = static_cast<float>(window.Texture()->Width());
                const float height = static_cast<float>(window.Texture()->Height());
                // The bounds start inside out so that the first vertex sets both. Were a figure to
                // have no vertices they would stay so, and the height check below would fail with
                // a negative height.
                glm::vec2 low(1e9f), high(-1e9f);
                std::vector<Platform::MeshFilter*> parts;
                character.GetGameObject().GetComponentsInChildren(parts);
                for (const Platform::MeshFilter* part : parts)
                    for (const glm::vec3& vertex : part->GetMesh()->vertices) {
                        // Each vertex goes from its part's own space to the world, then through
                        // the podium camera to a pixel of the texture, and is divided by the
                        // texture's size to give the 0 to 1 units UVRect uses.
                        const glm::vec3 pixel = camera.WorldToScreenPoint(
                            part->GetTransform().TransformPoint(vertex), width, height);
                        const glm::vec2 uv(pixel.x / width, pixel.y / height);
                        low = glm::min(low, uv);
                        high = glm::max(high, uv);
                    }
                const Platform::Rect shown = window.UVRect();
                EXPECT_GT(low.x, shown.x);
                EXPECT_LT(high.x, shown.x + shown.width);
                EXPECT_GT(low.y, shown.y);
                EXPECT_LT(high.y, shown.y + shown.height);
                // The height is taken relative to the window: if it showed half of the texture's
                // height, the figure would have to span more than 0.325 of the texture.
                EXPECT_GT((high.y - low.y) / shown.height, 0.65f);
                // Later turns of the loops set up new racers on the same window textures, so this
                // one is removed first and the scene stepped once without it.
                engine.Destroy(racerObject);
                scene.Step();
            }
        }
    }
}

} // namespace

namespace {

using RaceStates = MyGame::CompetitionManager::States;

// The result of As is dereferenced unchecked, so pass only transforms that belong to interface
// elements.
const Platform::RectTransform& Layout(const Platform::Transform& transform) {
    return *transform.As<Platform::RectTransform>();
}

// The first races' guide in every shape of screen: the timer, the hint at its largest and the hand at
// the ends of its drag are on screen, and the drag hint lies apart from its hand.
TEST(CompetitionHudLayoutTest, TheRaceGuideFitsEveryScreen) {
    // The square screen is neither landscape nor portrait, so it tries the layout between the two
    // orientations.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2340, 1080},
                                        std::pair{1080, 2340}, std::pair{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Testing::RaceHudScene scene(width, height);
        const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        const Platform::Transform& guide = scene.hud.raceGuide->GetTransform();
        Platform::Transform& hint = *guide.Find("RaceHint");
        // Read before the hint is scaled up, because two sizes are needed: the grown one must fit
        // the screen, while this one must keep clear of the hand.
        const Rect hintRect = Layout(hint).ScreenRect();
        // The scale is set by hand to 4% over MaxScale, so the largest size is measured without
        // waiting for an animation to reach it.
        hint.SetLocalScale(glm::vec3(MyGame::UIRaceGuide::MaxScale * 1.04f));
        const Rect grown = Layout(hint).ScreenRect();
        const Rect hand = Layout(*guide.Find("RaceHintHand")).ScreenRect();
        // The hand's drag reaches this far to each side.
        const float reach = MyGame::UIRaceGuide::DragReach * hand.width / 104.0f;
        // DragReach counts in units in which the hand is 104 wide, and the hand's width in pixels
        // converts it. The reach is added on both sides, so the rectangle covers the whole path of
        // the drag and not one moment of it.
        const Rect dragged{hand.x - reach, hand.y, hand.width + 2.0f * reach, hand.height};
        EXPECT_TRUE(Inside(grown, screen));
        EXPECT_TRUE(Inside(dragged, screen));
        EXPECT_TRUE(Inside(Layout(*guide.Find("CollectTimer")).ScreenRect(), screen));
        EXPECT_FALSE(Overlap(hintRect, dragged));
    }
}

// A first race in both orientations, the racer standing still through the hints and then walking to
// the track: the widget under the racer never covers the racer or the arrow ahead of it, nor the hint;
// no name is over the mini-map; the player's rank on the mini-map covers no other racer's marker.
TEST(CompetitionHudLayoutTest, InTheRaceNothingThePlayerNeedsIsCovered) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Testing::RaceRig race(3);
        race.rig.GetSession().SetScreenSize(width, height);
        // The race's widgets hang side by side under one parent, so finding the guide by name and
        // going up one level gives access to the others.
        const Platform::Transform& canvas =
            *race.rig.GetSession().Input().FindByName("RaceGuide")->GetTransform().Parent();
        const Platform::Transform& energy = *canvas.Find("PlayerEnergy");
        const Platform::Transform& distance = *canvas.Find("PlayerDistance");
        const Platform::Transform& hint = *canvas.Find("RaceGuide")->Find("RaceHint");
        const Platform::Transform& keepOut =
            *canvas.Find("MiniMapArea")->Find("MiniMap")->Find("NamesKeepOut");
        const Platform::Transform& names = *canvas.Find("RacerNames");
        const MyGame::UICompetitionMiniMap& miniMap = *canvas.Find("MiniMapArea")
                                                           ->Find("MiniMap")
                                                           ->GetGameObject()
                                                           .GetComponent<MyGame::UICompetitionMiniMap>();
        // The main camera is read again at each call, so the point follows the camera in use on
        // that frame.
        const auto onScreen = [&](glm::vec3 world) {
            const Platform::Camera& camera = *MyGame::CompetitionCameraManager::Instance().MainCamera;
            const glm::vec3 point =
                camera.WorldToScreenPoint(world, static_cast<float>(width), static_cast<float>(height));
            return glm::vec2(point.x, point.y);
        };
        // Counts the widgets really seen. Hidden ones are skipped, so without this count a race
        // that never showed them would pass with nothing compared.
        int checked = 0;
        // Runs after each step. A failed ASSERT leaves only this lambda, not the test, so the race
        // goes on and later frames can report failures too.
        const auto check = [&] {
            const MyGame::CompetitionPlayer& you = race.You();
            const glm::vec3 feet = you.GetTransform().Position();
            for (const Platform::Transform* widget : {&energy, &distance}) {
                if (!widget->GetGameObject().ActiveInHierarchy())
                    continue;
                ++checked;
                const Rect at = Layout(*widget).ScreenRect();
                // Three points stand for the racer's body, from just above the feet to 1.8 up; the
                // widget may come close but not contain one of them.
                for (const float up : {0.2f, 1.0f, 1.8f})
                    ASSERT_FALSE(at.Contains(onScreen(feet + glm::vec3(0.0f, up, 0.0f))))
                        << widget->GetGameObject().Name() << " over the racer, " << up << " up";
                if (const MyGame::GuideArrow* arrow = race.Race().GetGuideArrow();
                    arrow && arrow->GetGameObject().ActiveInHierarchy()) {
                    // The points lie along the arrow's direction but are measured from the racer's
                    // feet, so they move with the racer as well as turn with the arrow.
                    for (const float ahead : {2.3f, 3.0f, 3.65f})
                        ASSERT_FALSE(at.Contains(onScreen(feet + arrow->GetTransform().Forward() * ahead)))
                            << "over the arrow";
                }
                if (hint.GetGameObject().ActiveInHierarchy()) {
                    ASSERT_FALSE(Overlap(at, Layout(hint).ScreenRect())) << "over the hint";
                }
            }
            // Without a visible mini-map there is nothing left to compare: this return also skips
            // the rank check below.
            if (!keepOut.GetGameObject().ActiveInHierarchy())
                return;
            const Rect map = Layout(keepOut).ScreenRect();
            for (const Platform::Transform* name : names.Children())
                if (name->GetGameObject().ActiveInHierarchy()) {
                    ASSERT_FALSE(Overlap(Layout(*name).ScreenRect(), map)) << "a name over the mini-map";
                }
            const MyGame::UIPlayerPosition* own = miniMap.PlayerPosition();
            if (!own)
                return;
            const Rect rank =
                Layout(*own->GetTransform().Find("PlayerMark")->Find("RankBacking")).ScreenRect();
            // The player's own marker is left out, as the rank belongs to it; the others are
            // compared by the Rim of their marker.
            for (const MyGame::UIPlayerPosition* other : miniMap.PlayerPositions())
                if (other != own) {
                    ASSERT_FALSE(Overlap(rank, Layout(*other->GetTransform().Find("Rim")).ScreenRect()))
                        << "the rank over another racer's marker";
                }
        };
        race.StepUntil(RaceStates::StartJump);
        // No axes are set in these frames, so the racer is left without steering while the widgets
        // and the hint are checked.
        for (int frame = 0; frame < 180; ++frame) {
            race.Step();
            check();
        }
        while (race.Race().State() != RaceStates::End) {
            // The axes start from zero on each frame, so nothing is carried over from the last one
            // if Steer leaves them alone. They go in through the on-screen stick, the way a
            // player's thumb would steer.
            glm::vec2 axes(0.0f);
            RaceAutopilot::Steer(axes);
            Platform::OnScreenControls::Joystick("Joystick").SetAxes(axes);
            race.Step();
            check();
            // Stops the test when the race has not ended within 120 of its clock's units after
            // loading; otherwise a racer that got stuck would keep this loop running forever.
            ASSERT_LT(race.Now(), race.loadedAt + 120.0);
        }
        // Each visible widget adds one per frame, so 151 frames with both shown are enough, or 301
        // with one.
        EXPECT_GT(checked, 300) << "the widgets were seen through the jump and the flight";
    }
}

} // namespace

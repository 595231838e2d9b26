/*
 * Tests the arena's signs, speed items, speed lines, pickup pop, start wall and fixed pieces as
 * objects in a scene. Each test makes its own engine, has ArenaPieces build or dress an object,
 * and reads the result from that object's components. Motion runs only through engine steps of
 * 1/60 s, so durations are counted in frames. Where sharing matters, meshes and materials are
 * compared by pointer; where the shape matters, by content.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "content/meshes/ArenaMeshes.h"
#include "content/motion/PickupPop.h"
#include "content/motion/StartWallDrop.h"
#include "content/templates/ArenaPieces.h"
#include "content/textures/ArenaTextures.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "support/AllocationCounter.h"

using namespace MyGame;

// A sign shows any distance the race can give it, every character from its own glyphs.
TEST(ArenaPiecesTest, ADistanceSignShowsAnyWholeNumberOfMetres) {
    Platform::Engine engine;
    Platform::GameObject& marker = engine.CreateObject("DistanceText");
    Platform::TextMesh& label = ArenaPieces::DressDistanceSign(engine, marker);
    ASSERT_NE(marker.GetComponent<Platform::MeshRenderer>(), nullptr);
    const std::shared_ptr<const Platform::GlyphStrip> glyphs = ArenaTextures::SignGlyphs();
    // The two limits of int give the longest texts, and the smallest also needs a minus sign:
    // "-2147483648m".
    for (const int metres :
         {0, 300, 1200, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        const std::string text = std::to_string(metres) + "m";
        ASSERT_NO_THROW(label.SetText(text)) << text;
        EXPECT_EQ(text.find_first_not_of(glyphs->characters), std::string::npos) << text;
        EXPECT_GT(label.Width(), 0.0f);
    }
}

// Every kind of the race's has its art, the kinds told apart by shape and colour; changing an item's kind
// changes both and leaves its glow in place.
TEST(ArenaPiecesTest, TheSpeedItemKindsDifferInShapeAndColour) {
    Platform::Engine engine;
    const std::vector<MyGame::SpeedItemKind>& kinds = ArenaPieces::DressedSpeedItemKinds().Rows();
    ASSERT_EQ(kinds.size(), MyGame::SpeedItemKinds::Standard().Rows().size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        ASSERT_TRUE(kinds[i].mesh && kinds[i].material) << kinds[i].name;
        // Rows are matched by index, so the dressed table must keep the order of the standard one.
        EXPECT_EQ(kinds[i].value, MyGame::SpeedItemKinds::Standard().Rows()[i].value) << kinds[i].name;
        // Looking only at earlier rows meets each pair once and never compares a kind with itself.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(kinds[i].mesh, kinds[j].mesh) << kinds[i].name << " " << kinds[j].name;
            EXPECT_NE(kinds[i].material->color, kinds[j].material->color)
                << kinds[i].name << " " << kinds[j].name;
        }
    }
    Platform::GameObject& item = engine.CreateObject("SpeedItem");
    Platform::MeshRenderer& renderer = ArenaPieces::DressSpeedItem(item, kinds.front());
    // Slot 0 holds the kind's own material and slot 1 the glow. Holding the pointer lets the check
    // below tell the same glow from an equal new one.
    const std::shared_ptr<Platform::Material> glow = renderer.Materials().at(1);
    EXPECT_TRUE(renderer.castShadow);
    // Dressing an item again must reuse its renderer, because the reference from the first call is
    // read afterwards.
    ArenaPieces::DressSpeedItem(item, kinds.back());
    EXPECT_EQ(item.GetComponent<Platform::MeshFilter>()->GetMesh(), kinds.back().mesh);
    EXPECT_EQ(renderer.Materials().at(0), kinds.back().material);
    EXPECT_EQ(renderer.Materials().at(1), glow);
    EXPECT_TRUE(glow->transparent);
}

TEST(ArenaPiecesTest, SpeedLinesStreamAtASteadyRateAndTheirOffsetStaysSmall) {
    Platform::Engine engine;
    Platform::GameObject& lines = engine.CreateObject("SpeedLine");
    ArenaPieces::DressSpeedLines(lines);
    // This reference is kept for the whole run, so the motion has to change this very material and
    // not put another in its place.
    const Platform::Material& material = *lines.GetComponent<Platform::MeshRenderer>()->Materials().at(0);
    engine.Step(1.0f / 60.0f);
    const float first = material.mainTextureOffset.y;
    for (int frame = 0; frame < 600; ++frame) {
        engine.Step(1.0f / 60.0f);
        // Over ten seconds the offset must wrap into the range from 0 up to but not including 1.
        // An offset that only grew would lose float precision in a long race.
        EXPECT_GE(material.mainTextureOffset.y, 0.0f);
        EXPECT_LT(material.mainTextureOffset.y, 1.0f);
    }
    EXPECT_NE(material.mainTextureOffset.y, first);
}

// A pickup's "+0.1" rises, fades and is done after its time; shown again, it starts over.
TEST(ArenaPiecesTest, APickupPopRisesFadesAndReportsTheEnd) {
    Platform::Engine engine;
    Platform::GameObject& object = engine.CreateObject("Pop");
    PickupPop& pop = ArenaPieces::DressPickupPop(engine, object);
    // The argument includes inactive children, as the label is hidden while nothing is being
    // shown.
    Platform::TextMesh& label = *object.GetComponentInChildren<Platform::TextMesh>(true);
    const Platform::Material& look =
        *label.GetGameObject().GetComponent<Platform::MeshRenderer>()->Materials().at(0);
    int finished = 0;
    pop.OnFinished().AddListener([&] { ++finished; });
    // A step before the first show must neither reveal the label nor report an end; the count is
    // still checked to be 0 after the first play.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());

    // Shows a value and runs it to one frame before its end: 47 steps of 1/60 s make about 0.78 s
    // of the 0.8 s. The caller takes the 48th step itself and so sees the very frame that ends the
    // pop.
    const auto play = [&](float value, const char* text) {
        pop.Show(value);
        EXPECT_EQ(label.Text(), text);
        EXPECT_TRUE(label.GetGameObject().ActiveInHierarchy());
        // Checked before any step, so Show itself must restore full opacity after an earlier pop
        // has faded out.
        EXPECT_FLOAT_EQ(look.color.a, 1.0f);
        float height = label.GetTransform().LocalPosition().y;
        for (int frame = 1; frame < 48; ++frame) { // 0.8 s less one frame
            engine.Step(1.0f / 60.0f);
            // Equal heights are allowed, so the rise may level off but must not dip.
            EXPECT_GE(label.GetTransform().LocalPosition().y, height);
            height = label.GetTransform().LocalPosition().y;
        }
        EXPECT_TRUE(pop.IsShowing());
        EXPECT_LT(look.color.a, 0.1f);
        EXPECT_NEAR(height, PickupPop::StartHeight + PickupPop::Rise, 0.01f);
    };
    play(0.1f, "+0.1");
    EXPECT_EQ(finished, 0);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());

    // The second show allocates nothing.
    Testing::AllocationCounter counter;
    // Counting starts after one full play, so whatever the first show sets up is left out.
    // Everything up to Stop counts, including the checks inside play.
    if (Testing::AllocationCounter::Available())
        counter.Start();
    play(0.2f, "+0.2");
    engine.Step(1.0f / 60.0f);
    counter.Stop();
    EXPECT_EQ(finished, 2);
    if (Testing::AllocationCounter::Available()) {
        EXPECT_EQ(counter.Count(), 0u);
    }

    // The text follows every value, shown again or anew, to the sign of a zero.
    const std::vector<std::pair<float, std::string>> shows{
        {0.2f, "+0.2"}, {0.1f, "+0.1"}, {0.1f, "+0.1"}, {-0.0f, "-0.0"}, {0.0f, "+0.0"}};
    // The first value repeats the one shown last, and 0.1 comes twice in a row. The zeros come
    // last because -0.0f == 0.0f is true: a pop that kept its old text whenever the values
    // compared equal would still read "-0.0" for the second.
    for (const auto& [value, text] : shows) {
        play(value, text.c_str());
        engine.Step(1.0f / 60.0f);
    }
}

// Switched off by the race, the start wall stands a moment and sinks out of sight rather than vanishing.
TEST(ArenaPiecesTest, TheStartWallDropsIntoTheGroundWhenSwitchedOff) {
    Platform::Engine engine;
    Platform::GameObject& wall = ArenaPieces::BuildStartWall(engine);
    wall.GetTransform().SetPosition({0.0f, 0.0f, 14.0f});
    Platform::GameObject* copy = nullptr;
    std::vector<Platform::MeshRenderer*> renderers;
    engine.Step(1.0f / 60.0f);
    engine.FindObjectsOfType(renderers);
    EXPECT_EQ(renderers.size(), 1u); // the wall alone
    std::vector<Platform::GameObject*> roots;
    engine.ActiveScene().GetRootObjects(roots);
    // The wall that drops is a separate copy, the first child of a root object carrying
    // StartWallDrop. It cannot be the wall itself, which is switched off and no longer drawn.
    for (Platform::GameObject* root : roots)
        if (root->GetComponent<StartWallDrop>())
            copy = &root->GetTransform().Children().at(0)->GetGameObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());

    // From here the copy takes over: it has to appear where the wall stood, at z = 14, and then
    // only move down.
    wall.SetActive(false);
    float lowest = 0.0f;
    int frames = 0;
    for (; frames < 60; ++frames) {
        engine.Step(1.0f / 60.0f);
        // The step that hides the copy leaves the loop before the counter goes up: 0.9 s is 54
        // steps, so frames stays at 53. A copy that never hides ends the loop at 60 and fails the
        // count.
        if (!copy->ActiveSelf())
            break;
        EXPECT_FLOAT_EQ(copy->GetTransform().Position().z, 14.0f);
        EXPECT_LE(copy->GetTransform().Position().y, lowest);
        lowest = copy->GetTransform().Position().y;
    }
    EXPECT_EQ(frames,
              53); // 0.4 s standing and 0.5 s sinking at 60 frames a second, less the frame that ends it
    // Before it is hidden the copy must have sunk by more than nine tenths of the wall's height,
    // or it would visibly pop away.
    EXPECT_LT(lowest, -ArenaPieces::StartWallSize.y * 0.9f);

    // Switching the wall on again must leave the copy hidden, or two walls would stand in one
    // place.
    wall.SetActive(true);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(copy->ActiveSelf());
}

// Every race builds the arena again; its pieces stand still, so each race draws the same meshes, as they
// were built.
TEST(ArenaPiecesTest, EveryArenaDrawsTheSameMeshesOfItsPieces) {
    Platform::Engine engine;
    Platform::GameObject& first = ArenaPieces::BuildArena(engine);
    Platform::GameObject& second = ArenaPieces::BuildArena(engine);
    // Pieces are found by child index, so the list of expected meshes must follow the order in
    // which the arena adds its children.
    const auto meshOf = [](Platform::GameObject& arena, std::size_t piece) {
        return arena.GetTransform()
            .Children()
            .at(piece)
            ->GetGameObject()
            .GetComponent<Platform::MeshFilter>()
            ->GetMesh();
    };
    const std::shared_ptr<Platform::Mesh> built[] = {
        ArenaMeshes::Ground(2500.0f, ArenaPieces::GroundHeight),
        ArenaMeshes::Floor(ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius, ArenaPieces::StartRadius),
        ArenaMeshes::Wall(ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius, ArenaPieces::GateHalfWidth,
                          ArenaPieces::WallHeight, ArenaPieces::WallThickness),
        ArenaMeshes::FlagsAndBanner(ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius,
                                    ArenaPieces::GateHalfWidth)};
    ASSERT_EQ(first.GetTransform().Children().size(), std::size(built));
    for (std::size_t piece = 0; piece < std::size(built); ++piece) {
        SCOPED_TRACE(first.GetTransform().Children()[piece]->GetGameObject().Name());
        const std::shared_ptr<Platform::Mesh> mesh = meshOf(first, piece);
        ASSERT_NE(mesh, nullptr);
        // The same pointer proves that both arenas share the mesh; the comparisons with a mesh
        // built from the same sizes prove that sharing has not altered it.
        EXPECT_EQ(meshOf(second, piece), mesh);
        EXPECT_EQ(mesh->vertices, built[piece]->vertices);
        EXPECT_EQ(mesh->subMeshes, built[piece]->subMeshes);
        EXPECT_EQ(mesh->colors, built[piece]->colors);
    }
}

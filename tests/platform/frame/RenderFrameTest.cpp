/*
 * Checks the lists of things to draw that a frame gathers: passes with meshes, ribbons, blobs and
 * particles, and an overlay of rects and texts. Meshes and ribbons refer to ranges in lists shared
 * by their pass, so most checks follow where one range ends and the next begins. Fill rebuilds a
 * typical frame from Clear onwards, and the last test repeats it to show that a steady frame
 * reuses its memory.
 */
#include <array>

#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/frame/RenderFrame.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/RenderTexture.h"
#include "support/AllocationCounter.h"

namespace {

using namespace Platform;

// Fills a frame the way the engine does each tick: one avatar pass, one world pass, some overlay.
void Fill(RenderFrame& frame, const Mesh& mesh, const std::array<const Material*, 2>& materials,
          const Font* font) {
    // Without this the passes of each fill would pile up, and four fills would leave eight instead
    // of two.
    frame.Clear();
    RenderPass& avatar = frame.AddPass();
    avatar.AddMesh(mesh, materials, glm::mat4(1.0f));
    RenderPass& world = frame.AddPass();
    world.background = RenderPass::Background::Sky;
    for (int i = 0; i < 20; ++i) {
        world.AddMesh(mesh, materials, glm::mat4(1.0f));
        world.AddShadowBlob({});
        world.AddParticle({});
    }
    const std::array<RibbonVertex, 8> strip{};
    world.AddRibbon(strip);
    frame.Overlay().AddRect({});
    OverlayText text;
    text.font = font;
    // At 31 characters the label is too long for the space a std::string commonly keeps inside
    // itself, so a string made for it on each fill would show up as an allocation.
    frame.Overlay().AddText("1.25K money, quite a long label", text);
}

TEST(RenderFrame, KeepsDrawListsInOrderWithTheirRanges) {
    const Mesh mesh;
    const Material a, b, c;
    const std::array<const Material*, 2> two{&a, &b};
    const std::array<const Material*, 1> one{&c};
    RenderFrame frame;
    RenderPass& pass = frame.AddPass();
    pass.AddMesh(mesh, two, glm::mat4(1.0f));
    pass.AddMesh(mesh, one, glm::mat4(2.0f));
    ASSERT_EQ(pass.Meshes().size(), 2u);
    // The first mesh took materials 0 and 1, so the second starts at 2 and has one.
    EXPECT_EQ(pass.Meshes()[1].firstMaterial, 2u);
    EXPECT_EQ(pass.Meshes()[1].materialCount, 1u);
    // The list holds the caller's pointers, so the materials must outlive the use of the frame.
    EXPECT_EQ(pass.Materials()[pass.Meshes()[1].firstMaterial], &c);

    const std::array<RibbonVertex, 3> strip{};
    pass.AddRibbon(std::span(strip).first(1)); // a single point is no strip
    pass.AddRibbon(strip);
    pass.AddRibbon(strip);
    // Three were added and two kept. The refused one leaves no vertices behind either, so the
    // second strip starts at 3 and the total is 6.
    ASSERT_EQ(pass.Ribbons().size(), 2u);
    EXPECT_EQ(pass.Ribbons()[1].firstVertex, 3u);
    EXPECT_EQ(pass.RibbonVertices().size(), 6u);

    // Rects and texts come back interleaved as added, each text with its own bytes.
    const Font font(Font::FindDefaultPath());
    OverlayText run;
    run.font = &font;
    RenderOverlay& overlay = frame.Overlay();
    overlay.AddRect({});
    overlay.AddText("Bag", run);
    overlay.AddRect({});
    overlay.AddText("", run);
    overlay.AddText("Race", run);
    ASSERT_EQ(overlay.Elements().size(), 5u);
    EXPECT_EQ(overlay.Elements()[2].kind, RenderOverlay::Element::Kind::Rect);
    // The index counts within the element's own kind: this is the third element but the second
    // rect, hence 1.
    EXPECT_EQ(overlay.Elements()[2].index, 1u);
    EXPECT_EQ(overlay.TextOf(overlay.Texts()[0]), "Bag");
    // An empty text still takes its place among the elements, and its empty range must not disturb
    // the text after it.
    EXPECT_EQ(overlay.TextOf(overlay.Texts()[1]), "");
    EXPECT_EQ(overlay.TextOf(overlay.Texts()[2]), "Race");

    // A new frame starts from defaults.
    pass.background = RenderPass::Background::Sky;
    frame.Clear();
    EXPECT_TRUE(frame.Passes().empty());
    EXPECT_EQ(frame.AddPass().background, RenderPass::Background::Color);
    EXPECT_TRUE(frame.Passes()[0].Meshes().empty());
    EXPECT_TRUE(frame.Overlay().Elements().empty());
}

TEST(RenderFrame, RejectsBrokenOverlayElements) {
    RenderOverlay overlay;
    // A text without a font is refused.
    EXPECT_THROW(overlay.AddText("Claim", OverlayText{}), Error);
    const Texture texture(1, 1);
    const RenderTexture target(8, 8);
    OverlayRect both;
    both.texture = &texture;
    both.renderTexture = &target;
    // A rect may draw from a texture or a render texture, not both at once.
    EXPECT_THROW(overlay.AddRect(both), Error);
    // A refused element leaves nothing behind, so the overlay can still be used after the error.
    EXPECT_TRUE(overlay.Elements().empty());
}

TEST(RenderFrame, RebuildingASteadyFrameAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    const Mesh mesh;
    const Material a, b;
    const Font font(Font::FindDefaultPath());
    RenderFrame frame;
    // The first fill grows the lists and is not counted. The later ones can only stay free of
    // allocations if Clear keeps that room.
    Fill(frame, mesh, {&a, &b}, &font);
    Testing::AllocationCounter counter;
    counter.Start();
    for (int i = 0; i < 3; ++i)
        Fill(frame, mesh, {&a, &b}, &font);
    // Stopped before the checks, so that whatever they allocate is not counted.
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(frame.Passes().size(), 2u);
}

} // namespace

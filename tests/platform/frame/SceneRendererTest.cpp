/*
 * Checks how a world of objects is turned into a frame of draw lists. A test places cameras,
 * meshes, trails or interface elements in the fixture's engine, runs a step, and then calls Build,
 * whose passes and overlay it examines. Passes for render textures come before the screen pass.
 * The tests cover culling, camera choice, fog, shadows, trails, skipping what a full cover hides,
 * and building without allocations. Each test finishes with one built frame before it asks the
 * same renderer for the next.
 */
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/frame/SceneRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/LayerTable.h"
#include "support/AllocationCounter.h"

namespace {

using namespace Platform;

// A flat 1 by 1 quad facing up. The second sub-mesh repeats one triangle of the first, so that a
// mesh has two sub-meshes while AddMesh gives it a single material. Bounds are computed last, once
// the vertices are in place.
std::shared_ptr<Mesh> UnitQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    mesh->normals.assign(4, glm::vec3(0, 1, 0));
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}, {0, 2, 3}};
    mesh->RecalculateBounds();
    return mesh;
}

// A camera at the origin looking along +Z, and helpers to place drawn things in front of or behind it.
class SceneRendererTest : public ::testing::Test {
protected:
    SceneRendererTest() {
        Engine::BuildScope build(engine);
        camera = &engine.CreateObject("Camera").AddComponent<Camera>();
        material->name = "Plain";
    }

    MeshRenderer& AddMesh(glm::vec3 position, int layer = 0, Transform* parent = nullptr) {
        GameObject& object = engine.CreateObject("Mesh", parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>().SetMesh(quad);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMaterials({material});
        return renderer;
    }

    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> quad = UnitQuad();
    std::shared_ptr<Material> material = std::make_shared<Material>();
    SceneRenderer renderer;
};

TEST_F(SceneRendererTest, DrawsWhatTheMainCameraSeesWithOneMaterialPerSubMesh) {
    AddMesh({0, 0, 10});
    AddMesh({0, 0, -10});  // behind the camera
    AddMesh({0, 0, 1000}); // beyond the far plane
    AddMesh({300, 0, 10}); // far off to the side
    engine.Step(1.0f / 60.0f);

    const RenderFrame& frame = renderer.Build(engine, {640, 360});
    ASSERT_EQ(frame.Passes().size(), 1u);
    const RenderPass& pass = frame.Passes()[0];
    EXPECT_EQ(pass.target, nullptr);
    EXPECT_EQ(pass.background, RenderPass::Background::Sky);
    ASSERT_EQ(pass.Meshes().size(), 1u);
    // Column 3 of the model matrix is the position, so this tells which of the four meshes
    // survived.
    EXPECT_FLOAT_EQ(pass.Meshes()[0].model[3].z, 10.0f);
    EXPECT_EQ(pass.Meshes()[0].materialCount, 2u); // the last material repeats for the second sub-mesh
    // The three are the ones behind, too far away, and to the side, where 300 across at depth 10
    // is about 88 degrees off the axis.
    EXPECT_EQ(renderer.LastStats().meshesCulled, 3);
}

TEST_F(SceneRendererTest, RenderTextureCamerasDrawTheirOwnLayersFirstAndTheDeepestScreenCameraWins) {
    RenderTexture badge(64, 64, "Badge");
    Camera* screenTop = nullptr;
    {
        Engine::BuildScope build(engine);
        Camera& offscreen = engine.CreateObject("BadgeCamera").AddComponent<Camera>();
        offscreen.targetTexture = &badge;
        offscreen.cullingMask = LayerTable::Mask(8);
        // The highest depth set here, yet this camera does not compete for the screen because it
        // draws into a texture.
        offscreen.depth = 5;
        screenTop = &engine.CreateObject("TopCamera").AddComponent<Camera>();
        screenTop->depth = 2;
        screenTop->cullingMask = LayerTable::Mask(0);
        screenTop->GetTransform().SetPosition({0, 0, -5});
    }
    AddMesh({0, 0, 10}, 0);
    AddMesh({0, 0, 10}, 8);
    engine.Step(1.0f / 60.0f);

    const RenderFrame& frame = renderer.Build(engine, {640, 360});
    ASSERT_EQ(frame.Passes().size(), 2u);
    EXPECT_EQ(frame.Passes()[0].target, &badge);
    EXPECT_EQ(frame.Passes()[0].background, RenderPass::Background::Color);
    ASSERT_EQ(frame.Passes()[0].Meshes().size(), 1u);
    EXPECT_EQ(frame.Passes()[1].target, nullptr);
    // z = -5 identifies TopCamera; the fixture's camera stands at the origin and is passed over.
    EXPECT_FLOAT_EQ(frame.Passes()[1].camera.position.z, -5.0f);
    EXPECT_EQ(frame.Passes()[1].Meshes().size(), 1u);
}

TEST_F(SceneRendererTest, EnvironmentSetsTheSkyAndFogWithinTheFarPlane) {
    {
        Engine::BuildScope build(engine);
        Environment& environment = engine.CreateObject("World").AddComponent<Environment>();
        environment.skyHorizon = {0.9f, 0.8f, 0.7f};
        // This lies beyond the far plane, so the fog end is pulled in to farClip. Otherwise
        // geometry would be cut off there before the fog had fully covered it.
        environment.fogEnd = 900.0f;
    }
    engine.Step(1.0f / 60.0f);
    const RenderPass& pass = renderer.Build(engine, {640, 360}).Passes()[0];
    // No fog colour is set above: it follows the horizon colour, so distant things fade into the
    // sky behind them.
    EXPECT_EQ(pass.fog.color, glm::vec3(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(pass.skyHorizon, glm::vec3(0.9f, 0.8f, 0.7f));
    EXPECT_FLOAT_EQ(pass.fog.end, camera->farClip);
}

TEST_F(SceneRendererTest, ShadowBlobLiesOnTheGroundUnderTheFigure) {
    Transform* figure = nullptr;
    {
        Engine::BuildScope build(engine);
        figure = &engine.CreateObject("Figure").GetTransform();
        figure->SetPosition({1, 0.2f, 8});
    }
    MeshRenderer& body = AddMesh({1, 1.2f, 8}, 0, figure);
    body.castShadow = true;
    body.shadowRadius = 0.3f;
    engine.Step(1.0f / 60.0f);

    const RenderPass& pass = renderer.Build(engine, {640, 360}).Passes()[0];
    ASSERT_EQ(pass.ShadowBlobs().size(), 1u);
    // The blob takes the height of the parent figure, 0.2, and not that of the mesh, 1.2.
    EXPECT_FLOAT_EQ(pass.ShadowBlobs()[0].position.y, 0.2f);
    EXPECT_FLOAT_EQ(pass.ShadowBlobs()[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(pass.ShadowBlobs()[0].radius, 0.3f);
}

// Something shrunk to nothing (an item before it springs up) draws nothing, and so casts no shadow.
TEST_F(SceneRendererTest, AMeshScaledToNothingIsNotDrawnAndCastsNoShadow) {
    MeshRenderer& hidden = AddMesh({0, 0.2f, 8});
    hidden.castShadow = true;
    hidden.GetTransform().SetLocalScale(glm::vec3(0.0f));
    MeshRenderer& growing = AddMesh({1, 0.2f, 8});
    growing.castShadow = true;
    growing.GetTransform().SetLocalScale(glm::vec3(0.1f));
    engine.Step(1.0f / 60.0f);

    const RenderPass& pass = renderer.Build(engine, {640, 360}).Passes()[0];
    ASSERT_EQ(pass.Meshes().size(), 1u);
    // x = 1 is the mesh at scale 0.1, so a small size still draws and casts; the one scaled to
    // zero drops out.
    EXPECT_FLOAT_EQ(pass.Meshes()[0].model[3].x, 1.0f);
    ASSERT_EQ(pass.ShadowBlobs().size(), 1u);
    EXPECT_FLOAT_EQ(pass.ShadowBlobs()[0].position.x, 1.0f);
}

TEST_F(SceneRendererTest, TrailRibbonFadesToTransparentAtTheTail) {
    TrailRenderer* trail = nullptr;
    {
        Engine::BuildScope build(engine);
        trail = &engine.CreateObject("Trail").AddComponent<TrailRenderer>();
        // Twenty steps take a third of a second, far below 10, so no point grows old enough to
        // expire before the strip is read.
        trail->SetTime(10.0f);
        trail->SetColors({1, 0, 0, 1}, {1, 0, 0, 0.5f});
    }
    for (int i = 0; i < 20; ++i) {
        trail->GetTransform().SetPosition({0, 0, 5.0f + 0.2f * static_cast<float>(i)});
        engine.Step(1.0f / 60.0f);
    }
    const RenderPass& pass = renderer.Build(engine, {640, 360}).Passes()[0];
    ASSERT_EQ(pass.Ribbons().size(), 1u);
    const auto& strip = pass.RibbonVertices();
    // There are two vertices per point, one for each edge, running from the oldest point at the
    // tail to the newest at the head.
    ASSERT_EQ(strip.size(), 2 * trail->PointCount());
    // The end colour has alpha 0.5, yet the tail must reach 0, so the fade comes on top of the
    // given colours.
    EXPECT_FLOAT_EQ(strip.front().color.a, 0.0f);
    EXPECT_GT(strip.back().color.a, 0.9f);
    EXPECT_NEAR(glm::distance(strip.back().position, strip[strip.size() - 2].position), trail->Width(),
                1e-4f);
}

TEST_F(SceneRendererTest, WithoutAMainCameraTheScreenIsClearedAndEmptyScreensAreRefused) {
    engine.Destroy(camera->GetGameObject());
    engine.Step(1.0f / 60.0f);
    const RenderFrame& frame = renderer.Build(engine, {320, 200});
    ASSERT_EQ(frame.Passes().size(), 1u);
    EXPECT_EQ(frame.Passes()[0].background, RenderPass::Background::Color);
    // A width of 0 leaves no usable aspect ratio, so Build throws instead of returning a frame.
    EXPECT_THROW(renderer.Build(engine, {0, 200}), Error);
}

// A screen covered by an opaque interface rectangle shows nothing of the world nor of the interface
// under it: the screen pass is cleared to the rectangle's colour and holds nothing, and the overlay
// starts above the rectangle. A translucent, rounded or partial cover leaves the frame whole; cameras
// that draw into render textures keep their passes either way.
TEST_F(SceneRendererTest, AnOpaqueFullScreenRectangleHidesTheWorldAndTheInterfaceUnderIt) {
    RenderTexture podium(64, 64, "Podium");
    AddMesh({0, 0, 10});
    Image* cover = nullptr;
    CanvasGroup* group = nullptr;
    {
        Engine::BuildScope build(engine);
        Camera& filming = engine.CreateObject("Filming").AddComponent<Camera>();
        filming.targetTexture = &podium;
        GameObject& canvas = engine.CreateUIObject("Canvas");
        canvas.AddComponent<Canvas>();
        // Anchors are fractions of the parent and a size delta of zero adds nothing, so each
        // element fills exactly its anchor rectangle; (0, 0) to (1, 1) is the full canvas.
        // Siblings are drawn in order of creation, which puts Under below the cover and Over above
        // it.
        const auto element = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax) -> GameObject& {
            GameObject& object = engine.CreateUIObject(name, &canvas.GetTransform());
            RectTransform& rect = *object.GetTransform().As<RectTransform>();
            rect.SetAnchors(anchorMin, anchorMax);
            rect.SetSizeDelta(glm::vec2(0.0f));
            return object;
        };
        element("Under", {0.1f, 0.1f}, {0.2f, 0.2f}).AddComponent<Image>();
        GameObject& screen = element("Cover", glm::vec2(0.0f), glm::vec2(1.0f));
        group = &screen.AddComponent<CanvasGroup>();
        cover = &screen.AddComponent<Image>();
        cover->SetColor({0.1f, 0.2f, 0.4f, 1.0f});
        element("Over", {0.4f, 0.4f}, {0.6f, 0.6f}).AddComponent<Image>().SetColor({1, 0, 0, 1});
    }
    // The interface is laid out for the same 640 by 360 that Build receives, so that the cover
    // matches the screen it has to hide.
    engine.SetScreenSize(640, 360);
    engine.Step(1.0f / 60.0f);

    const RenderFrame& covered = renderer.Build(engine, {640, 360});
    ASSERT_EQ(covered.Passes().size(), 2u);
    EXPECT_EQ(covered.Passes()[0].target, &podium);
    EXPECT_EQ(covered.Passes()[0].Meshes().size(), 1u);
    const RenderPass& screen = covered.Passes()[1];
    EXPECT_EQ(screen.background, RenderPass::Background::Color);
    EXPECT_EQ(screen.clearColor, glm::vec4(0.1f, 0.2f, 0.4f, 1.0f));
    EXPECT_TRUE(screen.Meshes().empty());
    EXPECT_TRUE(screen.ShadowBlobs().empty());
    // Under and the cover itself are gone: the cover lives on as the clear colour, and Over is the
    // one rectangle left to draw.
    ASSERT_EQ(covered.Overlay().Rects().size(), 1u);
    EXPECT_EQ(covered.Overlay().Rects()[0].color, glm::vec4(1, 0, 0, 1));

    struct Case {
        const char* what;
        float alpha;
        float radius;
    };
    // Each case breaks one condition and keeps the other: alpha 0.99 with square corners, then
    // alpha 1 with radius 8. No step is run in between, so Build has to read the current values.
    for (const Case c : {Case{"fading in", 0.99f, 0.0f}, Case{"rounded", 1.0f, 8.0f}}) {
        SCOPED_TRACE(c.what);
        group->SetAlpha(c.alpha);
        cover->SetCornerRadius(c.radius);
        const RenderFrame& whole = renderer.Build(engine, {640, 360});
        EXPECT_EQ(whole.Passes()[1].background, RenderPass::Background::Sky);
        EXPECT_EQ(whole.Passes()[1].Meshes().size(), 1u);
        EXPECT_EQ(whole.Overlay().Rects().size(), 3u);
    }
    // Opacity and square corners come back first, so the cover's size is the one thing left to
    // fail: 0.99 of the height leaves 3.6 of 360 pixels open.
    group->SetAlpha(1.0f);
    cover->SetCornerRadius(0.0f);
    cover->GetTransform().As<RectTransform>()->SetAnchors(glm::vec2(0.0f), {1.0f, 0.99f});
    const RenderFrame& partial = renderer.Build(engine, {640, 360});
    EXPECT_EQ(partial.Passes()[1].Meshes().size(), 1u);
    EXPECT_EQ(partial.Overlay().Rects().size(), 3u);
}

TEST_F(SceneRendererTest, SteadyFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    for (int i = 0; i < 10; ++i)
        AddMesh({static_cast<float>(i) - 5.0f, 0, 12}).castShadow = true;
    {
        Engine::BuildScope build(engine);
        engine.CreateObject("Sparks").AddComponent<ParticleSystem>().GetTransform().SetPosition({0, 0, 10});
        engine.CreateObject("Trail").AddComponent<TrailRenderer>();
    }
    engine.Step(1.0f / 60.0f);
    // Two builds let the buffers grow to size before counting starts. No step runs in between, so
    // the counted build draws the same scene.
    renderer.Build(engine, {640, 360});
    renderer.Build(engine, {640, 360});
    Testing::AllocationCounter counter;
    counter.Start();
    renderer.Build(engine, {640, 360});
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace

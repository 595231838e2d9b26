// The GL renderer's tests, in sections (each opens with a "// ---" line):
//   fixture           colours, a cube, an offscreen window, frames built by hand, pixels read
//   drawing           meshes, panels, text, blending, backdrops, turns, small textures
//   GPU copies        versions, batching, freed objects
//   frames and scale  allocation, the scene's share of the window, broken meshes

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/frame/RenderFrame.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/VirtualGamepad.h"
#include "platform/render/Window.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

// --- fixture

namespace {

using namespace Platform;

constexpr int Width = 320;
constexpr int Height = 180;
const glm::vec3 SkyTop(0.30f, 0.55f, 0.95f);
const glm::vec3 SkyHorizon(0.95f, 0.96f, 1.0f);
const glm::vec4 Panel(0.2f, 0.8f, 0.3f, 1.0f);
const glm::vec4 Badge(0.1f, 0.2f, 0.9f, 1.0f);

// A unit cube standing on the origin: the sides in sub-mesh 0, the top face in sub-mesh 1.
Mesh MakeCube() {
    Mesh mesh;
    const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1),
                                           glm::vec3(0, 0, -1), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0)};
    mesh.subMeshes.resize(2);
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = n.y != 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2& corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            mesh.vertices.push_back(glm::vec3(0, 0.5f, 0) + 0.5f * (n + corner.x * u + corner.y * v));
            mesh.normals.push_back(n);
            mesh.uv.push_back(corner * 0.5f + 0.5f);
        }
        auto& indices = mesh.subMeshes[n.y > 0.0f ? 1 : 0];
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.RecalculateBounds();
    return mesh;
}

// A flat square of ground around the origin.
Mesh MakeGround() {
    Mesh mesh;
    mesh.vertices = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
    mesh.normals.assign(4, glm::vec3(0, 1, 0));
    mesh.subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh.MarkChanged();
    return mesh;
}

// A square facing the camera from x0 to x1, standing from 0.3 to 1.3; changed once, like any built mesh.
Mesh MakePanel(float x0, float x1) {
    Mesh mesh;
    mesh.vertices = {{x0, 0.3f, 0}, {x1, 0.3f, 0}, {x1, 1.3f, 0}, {x0, 1.3f, 0}};
    mesh.normals.assign(4, glm::vec3(0, 0, 1));
    mesh.subMeshes = {{0, 1, 2, 0, 2, 3}};
    mesh.MarkChanged();
    return mesh;
}

class GlRendererTest : public ::testing::Test {
protected:
    // One window serves the whole suite and lives until the process ends: tearing down the GL driver
    // leaves allocations behind that the leak checker would blame on the tests.
    static Window* SharedWindow(std::string& failure) {
        static std::string reason;
        static Window* window = [] {
            // Offscreen needs no display; newer SDL only uses it when asked.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            try {
                return new Window(
                    WindowSettings{"GlRendererTest", Width, Height, false, 0, std::nullopt, false, {}});
            } catch (const Error& error) {
                reason = error.what();
                return static_cast<Window*>(nullptr);
            }
        }();
        failure = reason;
        return window;
    }

    void SetUp() override {
        std::string failure;
        m_Window = SharedWindow(failure);
        if (!m_Window)
            GTEST_SKIP() << "no GL context here: " << failure;
        m_Renderer = std::make_unique<GlRenderer>();
        m_Red.color = {0.9f, 0.15f, 0.1f, 1.0f};
        m_Yellow.color = {1.0f, 0.85f, 0.2f, 1.0f};
        m_Grass.color = {0.6f, 0.6f, 0.6f, 1.0f};
    }

    RenderPass& AddWorldPass() {
        RenderPass& pass = m_Frame.AddPass();
        pass.background = RenderPass::Background::Sky;
        pass.skyTop = SkyTop;
        pass.skyHorizon = SkyHorizon;
        pass.camera.position = {0.0f, 1.5f, 4.0f};
        pass.camera.view = glm::lookAt(pass.camera.position, glm::vec3(0.0f, 0.8f, 0.0f), glm::vec3(0, 1, 0));
        pass.camera.projection =
            glm::perspective(glm::radians(60.0f), float(Width) / float(Height), 0.1f, 100.0f);
        pass.sun.direction = {0.3f, -0.8f, -0.5f}; // from above and behind the camera
        return pass;
    }

    // The scene of a typical screen: an avatar badge drawn into a render texture, the world with sky
    // and a figure, then a panel, the badge and a label.
    void BuildScene() {
        m_Frame.Clear();
        RenderPass& badge = m_Frame.AddPass();
        badge.target = &m_Target;
        badge.clearColor = Badge;

        RenderPass& world = AddWorldPass();
        const std::array<const Material*, 2> cube{&m_Red, &m_Yellow};
        world.AddMesh(m_Cube, cube, glm::mat4(1.0f));

        RenderOverlay& overlay = m_Frame.Overlay();
        OverlayRect panel;
        panel.box = {{220.0f, 120.0f}, {80.0f, 40.0f}};
        panel.color = Panel;
        panel.cornerRadius = 12.0f;
        panel.shadowColor = {0.0f, 0.0f, 0.0f, 0.4f};
        overlay.AddRect(panel);
        OverlayText label;
        label.font = &Font();
        label.pixelSize = 28.0f;
        label.outlineColor = {0.0f, 0.0f, 0.0f, 1.0f};
        label.box = {{10.0f, 130.0f}, {140.0f, 40.0f}};
        overlay.AddText("Hi 12.3K", label);
        OverlayRect avatar;
        avatar.box = {{270.0f, 10.0f}, {40.0f, 40.0f}};
        avatar.renderTexture = &m_Target;
        avatar.cornerRadius = 20.0f;
        overlay.AddRect(avatar);
    }

    static glm::ivec2 ToPixel(const RenderPass& pass, glm::vec3 world) {
        const glm::vec4 clip = pass.camera.projection * pass.camera.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * Width), int((0.5f - ndc.y * 0.5f) * Height)};
    }

    static const Platform::Font& Font() {
        static const Platform::Font font(Platform::Font::FindDefaultPath());
        return font;
    }

    Window* m_Window = nullptr;
    std::unique_ptr<GlRenderer> m_Renderer;
    RenderFrame m_Frame;
    RenderTexture m_Target{32, 32, "Avatar"};
    Mesh m_Cube = MakeCube();
    Mesh m_Ground = MakeGround();
    Material m_Red, m_Yellow, m_Grass;
};

void ExpectColor(const Texture& image, glm::ivec2 at, glm::vec3 expected, float tolerance) {
    const glm::vec4 got = image.GetPixel(at.x, at.y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], expected[c], tolerance) << "channel " << c << " at " << at.x << "," << at.y;
}

// The window is the suite's one window: F11 and Alt+Enter ask for full screen, plain Enter stays Enter, and
// full screen and back leaves the window as it was.
TEST_F(GlRendererTest, TheWindowGoesFullScreenOnF11OrAltEnterAndComesBack) {
    struct Case {
        SDL_Keycode code;
        Uint16 modifiers;
        Platform::Key key;
    };
    const std::array<Case, 4> cases = {{{SDLK_F11, KMOD_NONE, Platform::Key::FullScreen},
                                        {SDLK_RETURN, KMOD_LALT, Platform::Key::FullScreen},
                                        {SDLK_KP_ENTER, KMOD_RALT, Platform::Key::FullScreen},
                                        {SDLK_RETURN, KMOD_NONE, Platform::Key::Enter}}};
    std::vector<Platform::InputEvent> events;
    m_Window->PollEvents(events);
    for (const Case& test : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = test.code;
        event.key.keysym.mod = test.modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        events.clear();
        m_Window->PollEvents(events);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].key, test.key)
            << SDL_GetKeyName(test.code) << " with modifiers " << test.modifiers;
    }

    const glm::ivec2 size = m_Window->WindowedSize();
    ASSERT_TRUE(m_Window->SetFullScreen(true));
    EXPECT_TRUE(m_Window->FullScreen());
    EXPECT_EQ(m_Window->WindowedSize(), size) << "full screen remembers the window's own size";
    ASSERT_TRUE(m_Window->SetFullScreen(false));
    EXPECT_FALSE(m_Window->FullScreen());
    EXPECT_EQ(m_Window->WindowedSize(), size);
    EXPECT_EQ(m_Window->DrawableSize(), glm::ivec2(Width, Height));
    events.clear();
    m_Window->PollEvents(events);
}

// The window's pad events for what a virtual pad did since the last poll.
std::vector<Platform::InputEvent> PadEvents(Window& window) {
    std::vector<Platform::InputEvent> events;
    window.PollEvents(events);
    std::erase_if(events, [](const Platform::InputEvent& event) {
        return event.type < Platform::InputEvent::Type::PadAdded;
    });
    return events;
}

// A pad that connects is opened and reported, its buttons arrive by their place on the pad and its stick
// with y up; pulled out and plugged in again it is a new pad that works as the first did.
TEST_F(GlRendererTest, TheWindowFollowsAGamepadThatGoesAndComesBack) {
    using Type = Platform::InputEvent::Type;
    using Platform::PadButton;
    // The offscreen window never has the focus, and a pad's input goes only to a focused window unless
    // asked otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    PadEvents(*m_Window);
    std::int32_t firstId = 0;
    {
        VirtualGamepad pad;
        const std::vector<Platform::InputEvent> added = PadEvents(*m_Window);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].type, Type::PadAdded);
        firstId = added[0].pad;
        pad.SetButton(PadButton::A, true);
        const std::vector<Platform::InputEvent> pressed = PadEvents(*m_Window);
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0].type, Type::PadButtonDown);
        EXPECT_EQ(pressed[0].padButton, PadButton::A);
        EXPECT_EQ(pressed[0].pad, firstId);
    }
    const std::vector<Platform::InputEvent> removed = PadEvents(*m_Window);
    // A button held as the pad goes is let go first.
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(removed.back().type, Type::PadRemoved);
    EXPECT_EQ(removed.back().pad, firstId);

    VirtualGamepad again;
    const std::vector<Platform::InputEvent> readded = PadEvents(*m_Window);
    ASSERT_EQ(readded.size(), 1u);
    EXPECT_EQ(readded[0].type, Type::PadAdded);
    const std::int32_t secondId = readded[0].pad;
    const std::array<PadButton, 12> buttons{PadButton::A,
                                            PadButton::B,
                                            PadButton::X,
                                            PadButton::Y,
                                            PadButton::Back,
                                            PadButton::Start,
                                            PadButton::LeftShoulder,
                                            PadButton::RightShoulder,
                                            PadButton::DPadUp,
                                            PadButton::DPadDown,
                                            PadButton::DPadLeft,
                                            PadButton::DPadRight};
    for (const PadButton button : buttons) {
        again.SetButton(button, true);
        const std::vector<Platform::InputEvent> down = PadEvents(*m_Window);
        again.SetButton(button, false);
        const std::vector<Platform::InputEvent> up = PadEvents(*m_Window);
        ASSERT_EQ(down.size(), 1u) << static_cast<int>(button);
        ASSERT_EQ(up.size(), 1u) << static_cast<int>(button);
        EXPECT_EQ(down[0].type, Type::PadButtonDown);
        EXPECT_EQ(down[0].padButton, button);
        EXPECT_EQ(down[0].pad, secondId);
        EXPECT_EQ(up[0].type, Type::PadButtonUp);
        EXPECT_EQ(up[0].padButton, button);
    }
    again.SetStick({0.5f, 1.0f});
    const std::vector<Platform::InputEvent> moved = PadEvents(*m_Window);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().type, Type::PadStick);
    EXPECT_NEAR(moved.back().stick.x, 0.5f, 0.001f);
    EXPECT_NEAR(moved.back().stick.y, 1.0f, 0.001f) << "up the stick is up";
}

// --- drawing

TEST_F(GlRendererTest, DrawsSkyLitMeshPanelBadgeAndText) {
    BuildScene();
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const Texture image = m_Renderer->ReadPixels();
    // The screenshot goes to a temporary folder, never into the working one.
    const Testing::TempDir shots;
    const std::filesystem::path shot = shots.Path() / "GlRendererTest.png";
    m_Renderer->Screenshot(shot.string());
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    ASSERT_EQ(image.Width(), Width);
    ASSERT_EQ(image.Height(), Height);

    ExpectColor(image, {Width / 2, 0}, SkyTop, 0.05f);

    // The cube's front faces the sun: red and brighter than its ambient share alone.
    const glm::ivec2 front = ToPixel(m_Frame.Passes()[1], {0.0f, 0.4f, 0.5f});
    const glm::vec4 red = image.GetPixel(front.x, front.y);
    EXPECT_GT(red.r, 0.6f);
    EXPECT_LT(red.g, 0.35f);
    EXPECT_LT(red.b, 0.35f);
    const glm::ivec2 top = ToPixel(m_Frame.Passes()[1], {0.0f, 1.0f, 0.1f});
    EXPECT_GT(image.GetPixel(top.x, top.y).g, 0.5f) << "the top face has its own yellow material";

    // The panel is flat in its middle and rounded at its corners.
    ExpectColor(image, {260, 140}, glm::vec3(Panel), 2.0f / 255.0f);
    const glm::vec4 corner = image.GetPixel(221, 121);
    EXPECT_GT(glm::length(glm::vec3(corner) - glm::vec3(Panel)), 0.3f) << "the corner shows what lies behind";

    // The badge shows what its render-texture pass drew.
    ExpectColor(image, {290, 30}, glm::vec3(Badge), 2.0f / 255.0f);
    ExpectColor(m_Renderer->ReadPixels(&m_Target), {16, 16}, glm::vec3(Badge), 2.0f / 255.0f);

    // The label has white fill and dark outline pixels.
    int white = 0, dark = 0;
    for (int y = 130; y < 170; ++y)
        for (int x = 10; x < 150; ++x) {
            const glm::vec4 p = image.GetPixel(x, y);
            white += p.r > 0.9f && p.g > 0.9f && p.b > 0.9f ? 1 : 0;
            dark += p.r < 0.15f && p.g < 0.15f && p.b < 0.15f ? 1 : 0;
        }
    EXPECT_GT(white, 60);
    EXPECT_GT(dark, 60);
}

TEST_F(GlRendererTest, ShadowBlobsRibbonsAndParticlesBlendOverTheWorld) {
    RenderPass& pass = AddWorldPass();
    const std::array<const Material*, 1> grass{&m_Grass};
    pass.AddMesh(m_Ground, grass, glm::mat4(1.0f));
    pass.AddShadowBlob({{-1.5f, 0.0f, 0.0f}, 0.6f, 0.5f});
    const glm::vec4 trail(1.0f, 0.0f, 1.0f, 0.5f);
    const std::array<RibbonVertex, 4> strip{RibbonVertex{{1.0f, 0.0f, 0.0f}, trail},
                                            {{1.4f, 0.0f, 0.0f}, trail},
                                            {{1.0f, 1.0f, 0.0f}, trail},
                                            {{1.4f, 1.0f, 0.0f}, trail}};
    pass.AddRibbon(strip);
    pass.AddParticle({{0.0f, 2.0f, 0.0f}, 0.4f, {1.0f, 1.0f, 0.0f, 1.0f}});
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const Texture image = m_Renderer->ReadPixels();

    const glm::ivec2 blob = ToPixel(pass, {-1.5f, 0.0f, 0.0f});
    const glm::ivec2 open = ToPixel(pass, {-1.5f, 0.0f, 1.2f});
    EXPECT_LT(image.GetPixel(blob.x, blob.y).r, image.GetPixel(open.x, open.y).r - 0.1f);

    // Half-transparent magenta over grey ground or sky keeps some of each.
    const glm::vec4 ribbon =
        image.GetPixel(ToPixel(pass, {1.2f, 0.5f, 0.0f}).x, ToPixel(pass, {1.2f, 0.5f, 0.0f}).y);
    EXPECT_GT(ribbon.r, ribbon.g + 0.2f);
    EXPECT_GT(ribbon.g, 0.1f);

    const glm::ivec2 spark = ToPixel(pass, {0.0f, 2.0f, 0.0f});
    ExpectColor(image, spark, {1.0f, 1.0f, 0.0f}, 2.0f / 255.0f);
}

// Backdrops and the sky are drawn after the other opaque pieces so that what those cover is never shaded;
// the picture is the same as in plain order: the cube stands on the backdrop ground, a backdrop wall in
// front of the cube still hides it, and the sky shows only where nothing was drawn.
TEST_F(GlRendererTest, BackdropsAndTheSkyFillOnlyWhatThePiecesLeaveOpen) {
    Material ground = m_Grass, wall = m_Grass;
    ground.backdrop = true;
    wall.backdrop = true;
    wall.color = {0.1f, 0.3f, 0.9f, 1.0f};
    RenderPass& pass = AddWorldPass();
    const std::array<const Material*, 1> groundLook{&ground}, wallLook{&wall};
    const std::array<const Material*, 2> cube{&m_Red, &m_Yellow};
    pass.AddMesh(m_Ground, groundLook, glm::mat4(1.0f));
    pass.AddMesh(m_Cube, cube, glm::mat4(1.0f));
    // A thin wall stood up in front of the cube's right half, nearer the camera.
    const glm::mat4 upright = glm::rotate(glm::translate(glm::mat4(1.0f), {0.5f, 0.0f, 1.2f}),
                                          glm::radians(90.0f), glm::vec3(1, 0, 0));
    pass.AddMesh(m_Ground, wallLook, glm::scale(upright, {0.1f, 1.0f, 0.2f}));
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const Texture image = m_Renderer->ReadPixels();

    ExpectColor(image, {Width / 2, 0}, SkyTop, 0.05f);
    const glm::ivec2 open = ToPixel(pass, {-2.5f, 0.0f, 1.0f});
    EXPECT_NEAR(image.GetPixel(open.x, open.y).r, image.GetPixel(open.x, open.y).b, 0.05f)
        << "grey ground where nothing stands on it";
    const glm::ivec2 front = ToPixel(pass, {-0.25f, 0.4f, 0.5f});
    EXPECT_GT(image.GetPixel(front.x, front.y).r, 0.6f) << "the cube hides the ground behind it";
    const glm::ivec2 hidden = ToPixel(pass, {0.35f, 0.4f, 0.5f});
    const glm::vec4 covered = image.GetPixel(hidden.x, hidden.y);
    EXPECT_GT(covered.b, covered.r + 0.3f) << "the nearer backdrop wall hides the cube";
}

// A quarter turn stands a wide bar upright about its centre; a shine or a spinner relies on it.
TEST_F(GlRendererTest, TurnsARectangleAboutItsCentre) {
    AddWorldPass();
    OverlayRect bar;
    bar.box = {{100.0f, 80.0f}, {100.0f, 16.0f}}; // centre (150, 88)
    bar.color = {1.0f, 0.0f, 0.0f, 1.0f};
    bar.rotation = 1.5707964f;
    m_Frame.Overlay().AddRect(bar);
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const Texture image = m_Renderer->ReadPixels();

    ExpectColor(image, {150, 88}, {1.0f, 0.0f, 0.0f}, 2.0f / 255.0f);
    ExpectColor(image, {150, 45}, {1.0f, 0.0f, 0.0f}, 2.0f / 255.0f);
    ExpectColor(image, {150, 131}, {1.0f, 0.0f, 0.0f}, 2.0f / 255.0f);
    for (const glm::ivec2& side : {glm::ivec2(110, 88), glm::ivec2(190, 88)})
        EXPECT_GT(image.GetPixel(side.x, side.y).g, 0.5f)
            << "the sky shows where the bar's ends were, at " << side.x;
}

// A texture drawn far smaller than its pixels samples its smaller levels: each is the mean of the one
// above, down to a single texel, for odd sizes and single rows or columns as for powers of two. A missing
// level would leave the texture incomplete and draw it black; a level taken from one texel in four, red
// or blue.
TEST_F(GlRendererTest, ATextureDrawnSmallShowsTheMeanOfItsTexels) {
    struct Case {
        int width, height;
    };
    const std::array<Case, 5> cases{{{64, 64}, {48, 20}, {33, 7}, {9, 1}, {1, 9}}};
    std::vector<std::unique_ptr<Texture>> textures;
    AddWorldPass();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        auto& checker = textures.emplace_back(std::make_unique<Texture>(c.width, c.height, "Checker"));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                checker->SetPixel(x, y, (x + y) % 2 == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
        OverlayRect swatch;
        swatch.box = {{10.0f + 20.0f * static_cast<float>(i), 10.0f}, {2.0f, 2.0f}};
        swatch.texture = checker.get();
        m_Frame.Overlay().AddRect(swatch);
    }
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const Texture image = m_Renderer->ReadPixels();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::to_string(cases[i].width) + "x" + std::to_string(cases[i].height));
        ExpectColor(image, {10 + 20 * static_cast<int>(i), 10}, {0.5f, 0.0f, 0.5f}, 3.0f / 255.0f);
    }
}

// --- GPU copies

TEST_F(GlRendererTest, KeepsGpuCopiesUntilAVersionChangesAndBatchesTheOverlay) {
    BuildScene();
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    const GlRenderer::Stats first = m_Renderer->LastFrameStats();
    EXPECT_EQ(first.meshUploads, 1);
    EXPECT_GE(first.textureUploads, 1); // the font atlas at least

    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    GlRenderer::Stats steady = m_Renderer->LastFrameStats();
    EXPECT_EQ(steady.meshUploads, 0);
    EXPECT_EQ(steady.textureUploads, 0);
    // Sky, one call per sub-mesh of the cube, and the overlay in two: font atlas, then the badge texture.
    EXPECT_EQ(steady.overlayDrawCalls, 2);
    EXPECT_EQ(steady.drawCalls, 1 + 2 + 2);

    m_Cube.MarkChanged();
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    EXPECT_EQ(m_Renderer->LastFrameStats().meshUploads, 1);
}

// A level torn down and built again makes meshes and textures where freed ones stood, with the same
// version and size: each must draw its own data, and the copies of freed ones must go with them.
TEST_F(GlRendererTest, ANewObjectWhereAFreedOneStoodDrawsItsOwnData) {
    std::optional<Mesh> mesh;
    std::optional<Texture> texture;
    const std::array<const Material*, 1> red{&m_Red};
    const auto drawThese = [&](const Mesh* drawn, const Texture* shown) {
        m_Frame.Clear();
        RenderPass& pass = AddWorldPass();
        if (drawn)
            pass.AddMesh(*drawn, red, glm::mat4(1.0f));
        if (shown) {
            OverlayRect swatch;
            swatch.box = {{10.0f, 10.0f}, {20.0f, 20.0f}};
            swatch.texture = shown;
            m_Frame.Overlay().AddRect(swatch);
        }
        m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    };
    const auto draw = [&] { drawThese(mesh ? &*mesh : nullptr, texture ? &*texture : nullptr); };
    const auto makeSwatch = [&](glm::vec4 color) {
        texture.emplace(1, 1, "Swatch");
        texture->SetPixel(0, 0, color);
    };
    // Where the panel stands: red on the right, sky on the left.
    const auto expectPanelOnTheRight = [&](const char* step) {
        const Texture image = m_Renderer->ReadPixels();
        const RenderPass& pass = m_Frame.Passes()[0];
        const glm::ivec2 now = ToPixel(pass, {1.5f, 0.8f, 0.0f});
        const glm::ivec2 before = ToPixel(pass, {-1.5f, 0.8f, 0.0f});
        EXPECT_GT(image.GetPixel(now.x, now.y).r, 0.6f) << step << ": the new panel stands on the right";
        EXPECT_GT(image.GetPixel(before.x, before.y).g, 0.5f) << step << ": sky where the old panel stood";
        ExpectColor(image, {20, 20}, {0.0f, 0.0f, 1.0f}, 2.0f / 255.0f);
    };
    mesh.emplace(MakePanel(-2.0f, -1.0f));
    makeSwatch({1.0f, 0.0f, 0.0f, 1.0f});
    draw();

    mesh.reset();
    texture.reset();
    mesh.emplace(MakePanel(1.0f, 2.0f));
    makeSwatch({0.0f, 0.0f, 1.0f, 1.0f});
    draw();
    expectPanelOnTheRight("freed and made again in place");
    EXPECT_EQ(m_Renderer->LastFrameStats().meshCopies, 1);

    // Assigned over: the same object with new content, and again the same version and size.
    *mesh = MakePanel(-2.0f, -1.0f);
    draw();
    *mesh = MakePanel(1.0f, 2.0f);
    draw();
    expectPanelOnTheRight("assigned over");
    EXPECT_EQ(m_Renderer->LastFrameStats().meshCopies, 1);

    // The copies of freed objects go at the end of the frame they were freed in, not seconds later.
    mesh.reset();
    texture.reset();
    draw();
    EXPECT_EQ(m_Renderer->LastFrameStats().meshCopies, 0);
    EXPECT_LE(m_Renderer->LastFrameStats().textureCopies, 1) << "the renderer's own white at most";

    // A new mesh and texture every frame, each freed a frame later so the addresses move about: the
    // copies do not pile up.
    int mostMeshCopies = 0;
    int mostTextureCopies = 0;
    std::unique_ptr<Mesh> previousMesh;
    std::unique_ptr<Texture> previousTexture;
    for (int frame = 0; frame < 400; ++frame) {
        auto freshMesh = std::make_unique<Mesh>(MakePanel(1.0f, 2.0f));
        auto freshTexture = std::make_unique<Texture>(1, 1, "Swatch");
        previousMesh = std::move(freshMesh);
        previousTexture = std::move(freshTexture);
        drawThese(previousMesh.get(), previousTexture.get());
        mostMeshCopies = std::max(mostMeshCopies, m_Renderer->LastFrameStats().meshCopies);
        mostTextureCopies = std::max(mostTextureCopies, m_Renderer->LastFrameStats().textureCopies);
    }
    EXPECT_EQ(mostMeshCopies, 1);
    EXPECT_LE(mostTextureCopies, 2);
}

// --- frames and scale

TEST_F(GlRendererTest, SteadyFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        m_Renderer->SetSceneScale(scale);
        BuildScene();
        m_Renderer->Render(m_Frame, m_Window->DrawableSize());
        Testing::AllocationCounter counter;
        counter.Start();
        for (int i = 0; i < 3; ++i) {
            BuildScene();
            m_Renderer->Render(m_Frame, m_Window->DrawableSize());
        }
        counter.Stop();
        EXPECT_EQ(counter.Count(), 0u);
    }
}

// At half the scale the world is drawn at a quarter of the pixels and stretched, while the overlay is
// drawn at the screen's own size: a label on an opaque plate comes out as at the full scale, the edges
// of the world's cube do not. Back at the full scale the picture is the same as before.
TEST_F(GlRendererTest, AtAReducedSceneScaleTheOverlayStaysAtTheFullSize) {
    const glm::ivec2 plateMin(5, 120), plateMax(155, 175);
    const auto render = [&](float scale) {
        m_Renderer->SetSceneScale(scale);
        m_Frame.Clear();
        RenderPass& world = AddWorldPass();
        const std::array<const Material*, 2> cube{&m_Red, &m_Yellow};
        world.AddMesh(m_Cube, cube, glm::mat4(1.0f));
        OverlayRect plate;
        plate.box = {glm::vec2(plateMin), glm::vec2(plateMax - plateMin)};
        plate.color = {0.15f, 0.2f, 0.45f, 1.0f};
        m_Frame.Overlay().AddRect(plate);
        OverlayText label;
        label.font = &Font();
        label.pixelSize = 28.0f;
        label.outlineColor = {0.0f, 0.0f, 0.0f, 1.0f};
        label.box = {{10.0f, 130.0f}, {140.0f, 40.0f}};
        m_Frame.Overlay().AddText("Hi 12.3K", label);
        m_Renderer->Render(m_Frame, m_Window->DrawableSize());
        return m_Renderer->ReadPixels();
    };
    const Texture full = render(1.0f);
    EXPECT_EQ(m_Renderer->LastFrameStats().sceneSize, glm::ivec2(Width, Height));
    const Texture half = render(0.5f);
    EXPECT_EQ(m_Renderer->LastFrameStats().sceneSize, glm::ivec2(Width / 2, Height / 2));
    ASSERT_EQ(half.Width(), Width);
    ASSERT_EQ(half.Height(), Height);

    float plateDifference = 0.0f;
    for (int y = plateMin.y; y < plateMax.y; ++y)
        for (int x = plateMin.x; x < plateMax.x; ++x)
            plateDifference =
                std::max(plateDifference, glm::length(full.GetPixel(x, y) - half.GetPixel(x, y)));
    EXPECT_LT(plateDifference, 2.0f / 255.0f);

    // The world still shows: the sky at the top and the cube's red front.
    ExpectColor(half, {Width / 2, 0}, SkyTop, 0.05f);
    const glm::ivec2 front = ToPixel(m_Frame.Passes()[0], {0.0f, 0.4f, 0.5f});
    EXPECT_GT(half.GetPixel(front.x, front.y).r, 0.6f);
    // Its edges are softer: many pixels of the world above the plate differ.
    int blurred = 0;
    for (int y = 0; y < plateMin.y; ++y)
        for (int x = 0; x < Width; ++x)
            blurred += glm::length(full.GetPixel(x, y) - half.GetPixel(x, y)) > 0.1f ? 1 : 0;
    EXPECT_GT(blurred, 40);

    const Texture again = render(1.0f);
    EXPECT_EQ(again.Pixels(), full.Pixels());

    // A screen of nothing but its clear colour is cleared at the full size, not stretched.
    m_Renderer->SetSceneScale(0.5f);
    m_Frame.Clear();
    m_Frame.AddPass().clearColor = Badge;
    m_Renderer->Render(m_Frame, m_Window->DrawableSize());
    EXPECT_EQ(m_Renderer->LastFrameStats().sceneSize, glm::ivec2(Width, Height));
    EXPECT_EQ(m_Renderer->LastFrameStats().drawCalls, 0);
    ExpectColor(m_Renderer->ReadPixels(), {Width / 2, Height / 2}, glm::vec3(Badge), 1.0f / 255.0f);
}

TEST_F(GlRendererTest, RefusesASceneScaleOutsideHalfToFull) {
    for (const float scale : {0.49f, 1.01f, 0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(scale);
        EXPECT_THROW(m_Renderer->SetSceneScale(scale), Error);
    }
    EXPECT_EQ(m_Renderer->SceneScale(), 1.0f);
    m_Renderer->SetSceneScale(0.5f);
    EXPECT_EQ(m_Renderer->SceneScale(), 0.5f);
}

TEST_F(GlRendererTest, BrokenMeshesFailWithTheirProblem) {
    struct Case {
        const char* problem;
        void (*breakMesh)(Mesh&);
    };
    const std::array<Case, 3> cases{{
        {"uses vertex 24 of 24", [](Mesh& mesh) { mesh.subMeshes[0][2] = 24; }},
        {"has 3 normals", [](Mesh& mesh) { mesh.normals.resize(3); }},
        {"has 1 uvs", [](Mesh& mesh) { mesh.uv.resize(1); }},
    }};
    for (const Case& c : cases) {
        Mesh mesh = MakeCube();
        c.breakMesh(mesh);
        mesh.MarkChanged();
        m_Frame.Clear();
        const std::array<const Material*, 1> red{&m_Red};
        AddWorldPass().AddMesh(mesh, red, glm::mat4(1.0f));
        try {
            m_Renderer->Render(m_Frame, m_Window->DrawableSize());
            ADD_FAILURE() << "drew a mesh that " << c.problem;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        m_Renderer->Forget(&mesh);
    }
    EXPECT_THROW(m_Renderer->ReadPixels(&m_Target), Error) << "nothing drew into the badge yet";
}

} // namespace

// The window losing the focus reaches the game (which keeps the progress then).
TEST_F(GlRendererTest, TheWindowSaysWhenItLosesTheFocus) {
    std::vector<Platform::InputEvent> events;
    m_Window->PollEvents(events);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    events.clear();
    m_Window->PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Platform::InputEvent::Type::FocusLost);
}

/*
 * Lays out an arena, a track and a ring of racers, draws them offscreen from several camera
 * positions and tests the colour of a few world points in the pictures. SetUp finds or makes the
 * shared GL objects and then builds a fresh scene; Take poses that scene for one shot, renders it,
 * reads it back and saves it as a PNG. At projects a world point through the camera as the last
 * Take left it, so a picture must be probed before the next shot is taken. Without a GL context
 * the tests are skipped.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "content/meshes/ArenaMeshes.h"
#include "content/motion/PickupPop.h"
#include "content/templates/ArenaPieces.h"
#include "content/templates/CharacterTemplates.h"
#include "content/textures/ArenaTextures.h"
#include "geometry/RoadGenerator.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/base/Error.h"
#include "platform/base/Random.h"
#include "platform/frame/SceneRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/TextMesh.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "support/TempDir.h"

// The arena's pieces placed as the race will place them and drawn from the race's camera positions, in
// both orientations. The pictures land in a temporary folder, or in $STREAKLINE_PREVIEW_DIR when set,
// so they can be looked at; the checks read back a few spots whose look the pieces promise.

using namespace MyGame;

namespace {

// The edge of the floor where the gate opens; the track starts here and runs on toward larger z.
constexpr float TrackZ = ArenaPieces::FloorHalfSize.y;
constexpr float RampZ = TrackZ + 12.0f;

struct Shot {
    std::string name;
    glm::vec3 racer;        // where the player's racer stands
    glm::vec3 followOffset; // the camera from the racer
    // Shows the speed lines and hides the guide arrow; the height comes from the racer's position,
    // not from this flag.
    bool flying = false;
    bool wallOpen = false;
};

class ArenaPreviewTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    // The window, the renderer and a picture target per size live until the process ends: the GL driver
    // leaves allocations behind when a large target is freed and one of another size made.
    static Platform::Window* SharedWindow(std::string& failure) {
        // Static like the window: the lambda runs once, so a later test that gets the remembered
        // null still needs the text of that first failure.
        static std::string reason;
        static Platform::Window* window = [] {
            // SDL reads the variable when its video part starts, so it has to be set before the
            // window is made.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            try {
                return new Platform::Window(
                    Platform::WindowSettings{"ArenaPreview", 64, 64, false, 0, std::nullopt, false, {}});
            } catch (const Platform::Error& error) {
                reason = error.what();
                // The cast gives both returns one type, without which the lambda's return type
                // could not be deduced.
                return static_cast<Platform::Window*>(nullptr);
            }
        }();
        failure = reason;
        return window;
    }

    void SetUp() override {
        std::string failure;
        // The skip also returns from SetUp, so no scene is built and the test body does not run
        // with null pointers.
        if (!SharedWindow(failure))
            GTEST_SKIP() << "no GL context here: " << failure;
        // Made only after the window, whose GL context it needs, and then kept for every later
        // test.
        static Platform::GlRenderer* renderer = new Platform::GlRenderer();
        m_Renderer = renderer;
        // The list holds pointers, so growing it for a second size leaves the target already
        // handed out where it was.
        static std::vector<std::unique_ptr<Platform::RenderTexture>>* targets =
            new std::vector<std::unique_ptr<Platform::RenderTexture>>();
        const glm::ivec2 size = GetParam();
        for (const std::unique_ptr<Platform::RenderTexture>& target : *targets)
            if (target->Width() == size.x && target->Height() == size.y)
                m_Target = target.get();
        if (!m_Target) {
            targets->push_back(std::make_unique<Platform::RenderTexture>(size.x, size.y, "Preview"));
            m_Target = targets->back().get();
        }
        if (const char* dir = std::getenv("STREAKLINE_PREVIEW_DIR"))
            m_Folder = dir;
        else
            m_Folder = m_Temp.Path();
        BuildScene();
    }

    void BuildScene() {
        Platform::Engine& engine = m_Engine;
        const Platform::Environment& environment =
            engine.CreateObject("World").AddComponent<Platform::Environment>();
        ArenaPieces::BuildArena(engine);
        m_StartWall = &ArenaPieces::BuildStartWall(engine);
        m_StartWall->GetTransform().SetPosition({0.0f, 0.0f, TrackZ + 0.2f});
        for (int i = 0; i < 12; ++i) {
            Platform::GameObject& tile = engine.CreateObject("Tile" + std::to_string(i));
            ArenaPieces::DressStartTile(tile, i);
            // Two rows of six, filled from the gate's negative x side: tile 7 is column 1, row 1,
            // so its centre is one and a half tiles in from that side and one tile beyond the
            // first row. The division i / 6 must stay in integers to give the row.
            tile.GetTransform().SetPosition(
                {-ArenaPieces::GateHalfWidth +
                     (static_cast<float>(i % 6) + 0.5f) * ArenaPieces::StartTileSize,
                 0.0f, TrackZ + 1.6f + static_cast<float>(i / 6) * ArenaPieces::StartTileSize});
        }
        Platform::GameObject& track = engine.CreateObject("Track");
        auto box = std::make_shared<Platform::Mesh>();
        RoadGenerator::BuildBoxMesh(ArenaPieces::TrackWidth, 0.8f, 340.0f, 0.0f, 0.0f, *box);
        track.AddComponent<Platform::MeshFilter>().SetMesh(box);
        track.AddComponent<Platform::MeshRenderer>().SetMaterials({ArenaPieces::TrackMaterial()});
        track.GetTransform().SetPosition({0.0f, 0.0f, TrackZ});
        ArenaPieces::BuildRamp(engine).GetTransform().SetPosition({0.0f, 0.0f, RampZ});
        for (int i = 0; i < 30; ++i) {
            Platform::GameObject& marker = engine.CreateObject("DistanceText" + std::to_string(i));
            // One sign every 10 units, in the middle of its stretch, while the label counts in
            // hundreds: the first stands 5 units along and reads 100m, the last 295 units along
            // and reads 3000m. The small lift keeps it from coinciding with a surface at height
            // zero.
            marker.GetTransform().SetPosition({0.0f, 0.01f, TrackZ + (static_cast<float>(i) + 0.5f) * 10.0f});
            ArenaPieces::DressDistanceSign(engine, marker).SetText(std::to_string((i + 1) * 100) + "m");
        }
        // A fixed seed, so the items are scattered alike in both orientations and on every run.
        // Adding or reordering draws moves the items that follow, possibly onto a spot whose
        // colour is checked.
        Platform::Random random(7);
        for (int i = 0; i < 24; ++i) {
            Platform::GameObject& item = engine.CreateObject("SpeedItem" + std::to_string(i));
            // Items 0, 5, 10, 15 and 20 take the second kind, the other nineteen the first, so the
            // table needs two rows at least.
            ArenaPieces::DressSpeedItem(item,
                                        ArenaPieces::DressedSpeedItemKinds().Rows().at(i % 5 == 0 ? 1 : 0));
            item.GetTransform().SetPosition({random.Range(-15.0f, 15.0f), 0.2f, random.Range(-12.0f, 12.0f)});
            item.GetTransform().SetRotation(glm::angleAxis(random.Range(0.0f, 6.28f), glm::vec3(0, 1, 0)));
        }
        m_Figures = MakeCharacterPrefabs();
        for (int k = 0; k < 8; ++k) {
            // Eight racers stand 45 degrees apart on a circle of radius 3, facing its centre. The
            // first is at -180 degrees, which gives (0, 0, -3), the spot where the arena shot puts
            // the player; the third, at -90 degrees, stands at (-3, 0, 0).
            const float a = glm::radians(static_cast<float>(k) * 45.0f - 180.0f);
            Platform::GameObject& racer = engine.Instantiate(m_Figures[static_cast<std::size_t>(k)]);
            racer.GetTransform().SetPosition({3.0f * std::sin(a), 0.0f, 3.0f * std::cos(a)});
            racer.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
            if (k == 0)
                m_Player = &racer;
        }
        ArenaPieces::BuildPlayerMarker(engine, m_Player->GetTransform());
        // The arrow and the speed lines are children of the player, so moving the racer for a shot
        // carries them along.
        Platform::GameObject& arrow = engine.CreateObject("GuideArrow", &m_Player->GetTransform());
        ArenaPieces::DressGuideArrow(arrow);
        m_Arrow = &arrow;
        Platform::GameObject& lines = engine.CreateObject("SpeedLine", &m_Player->GetTransform());
        ArenaPieces::DressSpeedLines(lines);
        lines.GetTransform().SetLocalPosition({0.0f, 0.0f, -9.0f});
        m_SpeedLines = &lines;
        Platform::GameObject& pop = engine.CreateObject("Pickup");
        pop.GetTransform().SetPosition({1.6f, 0.2f, -1.0f});
        m_Pop = &ArenaPieces::DressPickupPop(engine, pop);
        Platform::GameObject& cameraObject = engine.CreateObject("Camera");
        m_Camera = &cameraObject.AddComponent<Platform::Camera>();
        m_Camera->fieldOfView = 50.0f;
        // A camera drawing into a texture clears to its colour rather than the sky: the horizon's.
        m_Camera->backgroundColor = glm::vec4(environment.skyHorizon, 1.0f);
        engine.Step(1.0f / 60.0f);
    }

    // Draws the shot at the size and returns its pixels; writes them to a PNG named after it.
    Platform::Texture Take(const Shot& shot) {
        // Everything a shot depends on is set again here, so no pose or visibility carries over
        // from the shot before. The racer is placed first: the arrow and the lines hang from it,
        // and their world rotations have to be set after their parent has turned.
        const glm::ivec2 size = GetParam();
        m_Player->GetTransform().SetPosition(shot.racer);
        m_Player->GetTransform().SetRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
        m_Arrow->SetActive(!shot.flying);
        m_StartWall->SetActive(!shot.wallOpen);
        m_SpeedLines->SetActive(shot.flying);
        m_SpeedLines->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        m_Arrow->GetTransform().LookAt(glm::vec3(0.0f, 0.0f, 18.0f));
        // The offset is added in world axes and does not turn with the racer. For the arena shot,
        // (0, 0, -3) plus (0, 12, -9) puts the camera at (0, 12, -12), looking at a point half a
        // unit above the racer's feet.
        m_Camera->GetTransform().SetPosition(shot.racer + shot.followOffset);
        m_Camera->GetTransform().LookAt(shot.racer + glm::vec3(0.0f, 0.5f, 0.0f));
        m_Camera->targetTexture = m_Target;
        m_Pop->Show(0.1f);
        // Six steps make a tenth of a second, so the pickup effect is drawn a little after its
        // start rather than at it.
        for (int frame = 0; frame < 6; ++frame)
            m_Engine.Step(1.0f / 60.0f);
        m_Renderer->Render(m_Scene.Build(m_Engine, size), size);
        Platform::Texture pixels = m_Renderer->ReadPixels(m_Target);
        // The target belongs to the shared list and outlives this scene, so the camera holds it
        // only while the shot is drawn.
        m_Camera->targetTexture = nullptr;
        const std::string suffix = size.x > size.y ? "-landscape.png" : "-portrait.png";
        pixels.WritePng((m_Folder / (shot.name + suffix)).string());
        return pixels;
    }

    // Returns the pixel where a world point appears in a picture, which must come from the latest
    // Take, since the projection uses the camera's present pose. Whatever stands between the
    // camera and the point is what gets read.
    glm::vec4 At(const Platform::Texture& picture, glm::vec3 world) const {
        const glm::vec3 screen = m_Camera->WorldToScreenPoint(world, static_cast<float>(picture.Width()),
                                                              static_cast<float>(picture.Height()));
        // A point behind the camera can still project to a plausible pixel; this marks the test as
        // failed, though a colour is returned all the same.
        EXPECT_GT(screen.z, 0.0f);
        const int x = std::clamp(static_cast<int>(screen.x), 0, picture.Width() - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, picture.Height() - 1);
        return picture.GetPixel(x, y);
    }

    Testing::TempDir m_Temp;
    std::filesystem::path m_Folder;
    Platform::GlRenderer* m_Renderer = nullptr;
    // Borrowed from the shared list, and of exactly the size the test is run with.
    Platform::RenderTexture* m_Target = nullptr;
    Platform::Engine m_Engine;
    Platform::SceneRenderer m_Scene;
    std::vector<Platform::Prefab> m_Figures;
    Platform::GameObject* m_Player = nullptr;
    Platform::GameObject* m_Arrow = nullptr;
    Platform::GameObject* m_StartWall = nullptr;
    PickupPop* m_Pop = nullptr;
    Platform::GameObject* m_SpeedLines = nullptr;
    Platform::Camera* m_Camera = nullptr;
};

// Sand-like colours: red over green over blue, with a strong red. (0.9, 0.8, 0.6) passes, while a
// neutral grey fails because its channels are equal.
bool Warm(glm::vec4 c) {
    return c.r > c.g && c.g > c.b && c.r > 0.6f;
}

} // namespace

TEST_P(ArenaPreviewTest, TheArenaReadsFromTheRaceCameras) {
    const Shot arena{"arena", {0.0f, 0.0f, -3.0f}, {0.0f, 12.0f, -9.0f}};
    const Shot gate{"gate", {0.0f, 0.0f, 11.0f}, {0.0f, 12.0f, -9.0f}};
    // Five units down the track, with the start wall hidden and the camera low behind the racer, 3
    // units short of the track's start.
    const Shot rush{"rush", {0.0f, 0.0f, TrackZ + 5.0f}, {0.0f, 4.5f, -8.0f}, false, true};
    const Shot flight{"flight", {0.0f, 14.0f, TrackZ + 60.0f}, {0.0f, 4.5f, -8.0f}, true, true};
    const Platform::Texture field = Take(arena);
    // Open sand between the racers and the wall, the blue ring at the player's feet.
    EXPECT_TRUE(Warm(At(field, {-7.0f, 0.0f, 1.5f})));
    // A spot 0.57 behind the racer's centre, on the camera's side, where the figure does not cover
    // the ring.
    const glm::vec4 ring = At(field, {0.0f, 0.0f, -3.0f - 0.57f});
    EXPECT_GT(ring.b, ring.r + 0.3f);
    // Drawn only to be looked at, as the flight is below; neither picture has a spot checked.
    Take(gate);
    const Platform::Texture run = Take(rush);
    // The clay-red track ahead of the racer, between lane lines.
    const glm::vec4 track = At(run, {-ArenaPieces::TrackWidth / 16.0f * 3.0f, 0.0f, TrackZ + 9.0f});
    EXPECT_GT(track.r, track.g + 0.2f);
    Take(flight);
    // The name has no orientation in it, so with a fixed preview folder the second run writes over
    // the first.
    ArenaTextures::SignGlyphs()->texture->WritePng((m_Folder / "sign-glyphs.png").string());
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, ArenaPreviewTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             // Follows the same comparison as the file suffix in Take, so test
                             // names and pictures agree.
                             return info.param.x > info.param.y ? "Landscape" : "Portrait";
                         });

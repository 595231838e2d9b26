/*
 * Builds the race's scene in the engine: floor, walls, start line, tagged areas, track, camera,
 * HUD and joystick, and last the controller that runs the race. The scenery boxes go through Block
 * and draw their materials from one ArenaLooks. Build keeps references to the start line, start
 * wall, road and HUD widgets as it goes and hands them to the CompetitionManager at the end, so
 * those parts must exist before it. The camera manager and the race controller are each set as
 * their class's instance.
 */
#include "content/CompetitionArena.h"

#include <memory>
#include <string>
#include <vector>

#include "competition/CompetitionManager.h"
#include "competition/NamesConfig.h"
#include "content/ArenaJoystick.h"
#include "content/ArenaNavigation.h"
#include "content/ColliderParts.h"
#include "content/CompetitionHudLayout.h"
#include "content/RaceTemplates.h"
#include "content/ShapeMeshes.h"
#include "geometry/RoadGenerator.h"
#include "geometry/StartLine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraRig.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "run/CompetitionCameraManager.h"

namespace MyGame {

namespace {

std::shared_ptr<Platform::Material> Flat(const char* name, glm::vec4 color) {
    auto material = std::make_shared<Platform::Material>();
    material->name = name;
    material->color = color;
    return material;
}

// One material per kind of surface, made anew for each Build and shared by the blocks that are
// given it.
struct ArenaLooks {
    std::shared_ptr<Platform::Material> floor = Flat("ArenaFloor", {0.62f, 0.8f, 0.5f, 1.0f});
    std::shared_ptr<Platform::Material> wall = Flat("ArenaWall", {0.93f, 0.9f, 0.82f, 1.0f});
    std::shared_ptr<Platform::Material> startWall = Flat("StartWall", {0.95f, 0.42f, 0.35f, 1.0f});
    std::shared_ptr<Platform::Material> track = Flat("Track", {0.45f, 0.62f, 0.95f, 1.0f});
    std::shared_ptr<Platform::Material> tileLight = Flat("StartTileLight", {1.0f, 1.0f, 1.0f, 1.0f});
    std::shared_ptr<Platform::Material> tileDark = Flat("StartTileDark", {0.15f, 0.15f, 0.2f, 1.0f});
};

// A box standing on the ground (its base at y = 0 unless lowered), drawn and, when solid, blocking.
Platform::GameObject& Block(Platform::Engine& engine, const std::string& name, Platform::Transform* parent,
                            glm::vec3 center, glm::vec3 size,
                            const std::shared_ptr<Platform::Material>& material, bool solid) {
    Platform::GameObject& object = engine.CreateObject(name, parent);
    // The position is local to the parent; with a null parent, as for the start wall, it is a
    // place in the world.
    object.GetTransform().SetLocalPosition(center);
    object.AddComponent<Platform::MeshFilter>().SetMesh(ShapeMeshes::Box(size));
    object.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
    // The box collider takes half extents about the object's centre, so the drawn size is halved
    // to make both shapes coincide.
    if (solid)
        ColliderParts::AddBox(object, glm::vec3(0.0f), size * 0.5f, false);
    return object;
}

// The one string serves as both the object's name and its tag. The box reaches from the ground to
// y = 2 and covers startZ to endZ exactly: 10 to 16 would give a centre of 13 and a half depth of
// 3. startZ must be the smaller, or the half depth turns negative.
void Area(Platform::Engine& engine, const char* tag, float startZ, float endZ) {
    Platform::GameObject& object = engine.CreateObject(tag);
    object.SetTag(tag);
    object.GetTransform().SetPosition({0.0f, 1.0f, (startZ + endZ) * 0.5f});
    ColliderParts::AddBox(object, glm::vec3(0.0f),
                          {CompetitionArena::CorridorHalfWidth, 1.0f, (endZ - startZ) * 0.5f}, true);
}

void BuildWalls(Platform::Engine& engine, const ArenaLooks& looks, Platform::Transform& root) {
    using A = CompetitionArena;
    const float h = A::WallHeight, t = A::WallThickness, y = A::WallHeight * 0.5f;
    // The centre sits half a thickness outside the arena, so the inner face lies exactly on
    // HalfWidth. The extra 2 * t of length carries the side walls past the back and front walls
    // and closes the corners.
    Block(engine, "WallLeft", &root, {-A::HalfWidth - t * 0.5f, y, 0.0f},
          {t, h, 2.0f * A::HalfDepth + 2.0f * t}, looks.wall, true);
    Block(engine, "WallRight", &root, {A::HalfWidth + t * 0.5f, y, 0.0f},
          {t, h, 2.0f * A::HalfDepth + 2.0f * t}, looks.wall, true);
    Block(engine, "WallBack", &root, {0.0f, y, -A::HalfDepth - t * 0.5f}, {2.0f * A::HalfWidth, h, t},
          looks.wall, true);
    // The front wall is two pieces that leave the corridor's mouth open. With a half width of 15
    // and a corridor half width of 4, each piece is 11 wide and centred at 9.5, so it spans 4 to
    // 15.
    const float side = A::HalfWidth - A::CorridorHalfWidth;
    for (const float sign : {-1.0f, 1.0f})
        Block(engine, sign < 0.0f ? "WallFrontLeft" : "WallFrontRight", &root,
              {sign * (A::CorridorHalfWidth + side * 0.5f), y, A::HalfDepth + t * 0.5f}, {side, h, t},
              looks.wall, true);
    // The corridor's walls start at the arena's inner edge, not at the front wall's outer face, so
    // they overlap the front pieces and leave no gap at the corner.
    const float corridor = A::JumpAreaEndZ - A::HalfDepth;
    for (const float sign : {-1.0f, 1.0f})
        Block(engine, sign < 0.0f ? "CorridorLeft" : "CorridorRight", &root,
              {sign * (A::CorridorHalfWidth + t * 0.5f), y, A::HalfDepth + corridor * 0.5f}, {t, h, corridor},
              looks.wall, true);
}

StartLine& BuildStartLine(Platform::Engine& engine, const ArenaLooks& looks) {
    using A = CompetitionArena;
    Platform::GameObject& line = engine.CreateObject("StartLine");
    line.GetTransform().SetPosition({0.0f, 0.0f, A::StartLineZ});
    // The tiles of a row share the corridor's full width. For a half width of 4 and 8 tiles, each
    // would be 1 wide.
    const float tileWidth = 2.0f * A::CorridorHalfWidth / static_cast<float>(StartLine::TilesPerRow);
    const float tileDepth = 0.6f;
    std::vector<Platform::Transform*> tiles;
    for (int row = 0; row < A::StartLineRows; ++row)
        for (int column = 0; column < StartLine::TilesPerRow; ++column) {
            // The added half puts x at the tile's centre; in the same example the centres run from
            // -3.5 to 3.5.
            const float x = -A::CorridorHalfWidth + (static_cast<float>(column) + 0.5f) * tileWidth;
            const bool light = (row + column) % 2 == 0;
            // The tiles are listed row by row, and the number in a tile's name is its index in
            // that list. They have no collider, and their tops stand 0.025 above the line's own
            // height.
            tiles.push_back(&Block(engine, "Tile" + std::to_string(row * StartLine::TilesPerRow + column),
                                   &line.GetTransform(), {x, 0.0f, static_cast<float>(row) * tileDepth},
                                   {tileWidth, 0.05f, tileDepth}, light ? looks.tileLight : looks.tileDark,
                                   false)
                                 .GetTransform());
        }
    StartLine& startLine = line.AddComponent<StartLine>();
    startLine.SetTiles(tiles);
    return startLine;
}

RoadGenerator& BuildTrack(Platform::Engine& engine, const ArenaLooks& looks) {
    using A = CompetitionArena;
    Platform::GameObject& object = engine.CreateObject("Track");
    object.GetTransform().SetPosition({0.0f, 0.0f, A::JumpAreaStartZ});
    // Only the road's dimensions, buffers and material are set here; the generator itself goes on
    // to the race controller.
    RoadGenerator& road = object.AddComponent<RoadGenerator>();
    road.width = 2.0f * A::CorridorHalfWidth;
    road.thickness = 0.5f;
    road.startBuffer = A::TrackStartBuffer;
    road.endBuffer = A::TrackEndBuffer;
    road.roadMaterial = looks.track;
    return road;
}

CompetitionCameraManager& BuildCamera(Platform::Engine& engine) {
    Platform::GameObject& cameraObject = engine.CreateObject("Competition Camera");
    Platform::Camera& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.fieldOfView = 45.0f;
    camera.farClip = 900.0f;
    Platform::GameObject& rigObject = engine.CreateObject("Competition Virtual Camera");
    Platform::CameraRig& rig = rigObject.AddComponent<Platform::CameraRig>();
    rig.SetOutput(&camera);
    // The camera was given this same field of view above; keep the two values equal.
    rig.SetFieldOfView(45.0f);
    rig.SetFollowOffset(CompetitionCameraManager::RaceStartFollowOffset);
    CompetitionCameraManager& cameras =
        engine.CreateObject("CompetitionCameraManager").AddComponent<CompetitionCameraManager>();
    // RacerWidgetAnchor finds the race camera through this field and the instance set below, and
    // places no widget without them.
    cameras.MainCamera = &camera;
    cameras.SetVirtualCamera(&rig);
    CompetitionCameraManager::SetInstance(&cameras);
    return cameras;
}

} // namespace

void CompetitionArena::Build(Platform::Engine& engine) {
    const ArenaLooks looks;
    Platform::GameObject& arena = engine.CreateObject("Arena");
    Platform::Transform& root = arena.GetTransform();
    // Centred 0.1 below zero and 0.2 thick, the floor has its top at y = 0, where the walls stand.
    // It is drawn without a collider.
    Block(engine, "Floor", &root, {0.0f, -0.1f, 0.0f}, {2.0f * HalfWidth, 0.2f, 2.0f * HalfDepth},
          looks.floor, false);
    BuildWalls(engine, looks, root);
    // Fills the mouth between the two front pieces. It has no parent, unlike the other walls, and
    // the controller gets its transform separately.
    Platform::GameObject& startWall =
        Block(engine, "StartWall", nullptr, {0.0f, WallHeight * 0.5f, HalfDepth + WallThickness * 0.5f},
              {2.0f * CorridorHalfWidth, WallHeight, WallThickness}, looks.startWall, true);
    StartLine& startLine = BuildStartLine(engine, looks);
    Area(engine, "RushArea", RushAreaStartZ, RushAreaEndZ);
    Area(engine, "JumpArea", JumpAreaStartZ, JumpAreaEndZ);
    RoadGenerator& road = BuildTrack(engine, looks);

    ArenaNavigation& navigation = arena.AddComponent<ArenaNavigation>();
    // Each floor is a rectangle given by its lowest and highest x and z. The corridor's begins 4
    // units inside the arena, so the two share a strip of ground instead of merely touching along
    // an edge.
    navigation.floors = {{{-HalfWidth, -HalfDepth}, {HalfWidth, HalfDepth}},
                         {{-CorridorHalfWidth, HalfDepth - 4.0f}, {CorridorHalfWidth, JumpAreaEndZ}}};
    navigation.agentRadius = RaceTemplates::BodyRadius;

    BuildCamera(engine);
    const CompetitionHudLayout::Widgets hud = CompetitionHudLayout::Build(engine);
    ArenaJoystick::Build(engine);

    // The controller makes the player's racer as it wakes, so every reference is in place first.
    CompetitionManager& manager =
        engine.CreateObject("CompetitionManager").AddComponent<CompetitionManager>();
    manager.SetCompetitionPlayerPrefab(&RaceTemplates::Racer());
    manager.SetGuideArrowPrefab(&RaceTemplates::GuideArrow());
    manager.SetNamesConfig(std::make_shared<NamesConfig>());
    manager.SetStartLine(&startLine);
    manager.SetStartWall(&startWall.GetTransform());
    manager.SetRoadGenerator(&road);
    // The order matters: the podium films the racer ranked i + 1 into texture i, and the HUD
    // stored them by the same index.
    manager.SetRenderTextures({hud.podiumTextures.begin(), hud.podiumTextures.end()});
    manager.SetMainCanvas(hud.mainCanvas);
    manager.SetUICompetitionMiniMap(hud.miniMap);
    manager.SetUICompetitionResult(hud.result);
    manager.SetUICountdown(hud.countdown);
    manager.SetPlayerEnergy(hud.playerEnergy);
    manager.SetPlayerDistance(hud.playerDistance);
    // Set last, so whoever reaches the controller through its instance finds its references in
    // place.
    CompetitionManager::SetInstance(&manager);
}

} // namespace MyGame

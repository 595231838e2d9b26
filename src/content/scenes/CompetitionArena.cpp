/*
 * Builds the race scene in code by placing the colliders, drawn pieces, trigger areas, track
 * generator, camera and screens, then wiring them into one CompetitionManager. Static geometry
 * comes first because later steps take pointers and references from it: the start line, start
 * wall, road generator and HUD widgets are all handed to the manager near the end. Positions and
 * sizes derive from the constants in CompetitionArena, so walls, areas and navigation floors move
 * together when one changes. The camera manager and the race manager are each registered as the
 * shared instance only after their references are set.
 */
#include "content/scenes/CompetitionArena.h"

#include <memory>
#include <string>
#include <vector>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "competition/NamesConfig.h"
#include "content/layouts/ArenaJoystick.h"
#include "content/layouts/CompetitionHudLayout.h"
#include "content/meshes/ArenaMeshes.h"
#include "content/meshes/ColliderParts.h"
#include "content/meshes/ShapeMeshes.h"
#include "content/motion/PickupPop.h"
#include "content/scenes/ArenaNavigation.h"
#include "content/templates/ArenaPieces.h"
#include "content/templates/RaceTemplates.h"
#include "geometry/RoadGenerator.h"
#include "geometry/StartLine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraRig.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/OnScreenJoystick.h"
#include "run/CompetitionCameraManager.h"
#include "services/PoolManager.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICountdown.h"
#include "ui/competition/UIPlayerDistance.h"
#include "ui/competition/UIPlayerEnergy.h"
#include "ui/competition/UIRacerNames.h"

namespace MyGame {

namespace {

// Makes a new material on every call, so a caller that wants several objects to share one has to
// keep the result, as BuildWalls does.
std::shared_ptr<Platform::Material> Flat(const char* name, glm::vec4 color) {
    auto material = std::make_shared<Platform::Material>();
    material->name = name;
    material->color = color;
    return material;
}

// A block that only blocks: the arena's pieces draw what it stands for.
Platform::GameObject& Blocker(Platform::Engine& engine, const std::string& name, Platform::Transform* parent,
                              glm::vec3 center, glm::vec3 size) {
    Platform::GameObject& object = engine.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(center);
    // The collider takes half extents, hence the halved size, and sits at the object's own origin
    // because the object is already at the box's centre. The final false makes it solid, where
    // Area passes true.
    ColliderParts::AddBox(object, glm::vec3(0.0f), size * 0.5f, false);
    return object;
}

// A box standing on the ground, drawn and blocking.
void Block(Platform::Engine& engine, const std::string& name, Platform::Transform* parent, glm::vec3 center,
           glm::vec3 size, const std::shared_ptr<Platform::Material>& material) {
    Platform::GameObject& object = Blocker(engine, name, parent, center, size);
    object.AddComponent<Platform::MeshFilter>().SetMesh(ShapeMeshes::Box(size));
    object.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
}

// Creates a non-blocking box whose tag is also its name. It spans the corridor's full width and y
// 0 to 2, since the centre is at height 1 with a half height of 1. For the rush area, z 13 to 20
// gives a centre of 16.5 and a half depth of 3.5.
void Area(Platform::Engine& engine, const char* tag, float startZ, float endZ) {
    Platform::GameObject& object = engine.CreateObject(tag);
    object.SetTag(tag);
    object.GetTransform().SetPosition({0.0f, 1.0f, (startZ + endZ) * 0.5f});
    ColliderParts::AddBox(object, glm::vec3(0.0f),
                          {CompetitionArena::CorridorHalfWidth, 1.0f, (endZ - startZ) * 0.5f}, true);
}

// The arena's own wall is drawn by its pieces along the floor's rim; the corridor's two walls, from the
// gate to the jump, are drawn here in the wall's white.
void BuildWalls(Platform::Engine& engine, Platform::Transform& root) {
    using A = CompetitionArena;
    // Half the wall height as the centre's y puts each box's underside at ground level: 1.5 high,
    // centred at 0.75.
    const float h = A::WallHeight, t = A::WallThickness, y = A::WallHeight * 0.5f;
    // The centre lies half a thickness outside the floor, at x -15.25, so the inner face is
    // exactly at -15 and no floor is lost. The length is 24 plus two thicknesses, 25 in all, which
    // closes the corners with the front and back walls.
    Blocker(engine, "WallLeft", &root, {-A::HalfWidth - t * 0.5f, y, 0.0f},
            {t, h, 2.0f * A::HalfDepth + 2.0f * t});
    Blocker(engine, "WallRight", &root, {A::HalfWidth + t * 0.5f, y, 0.0f},
            {t, h, 2.0f * A::HalfDepth + 2.0f * t});
    Blocker(engine, "WallBack", &root, {0.0f, y, -A::HalfDepth - t * 0.5f}, {2.0f * A::HalfWidth, h, t});
    // Width of the front wall on each side of the gate: 15 - 7 = 8. The two pieces are centred at
    // x -11 and 11, so they cover 7 to 15 on either side and leave a gap 14 wide that the start
    // wall fills.
    const float side = A::HalfWidth - A::CorridorHalfWidth;
    for (const float sign : {-1.0f, 1.0f})
        Blocker(engine, sign < 0.0f ? "WallFrontLeft" : "WallFrontRight", &root,
                {sign * (A::CorridorHalfWidth + side * 0.5f), y, A::HalfDepth + t * 0.5f}, {side, h, t});
    // Static, so both corridor walls share one material and later builds of the scene reuse it.
    static const std::shared_ptr<Platform::Material> wall = Flat("CorridorWall", {0.97f, 0.96f, 0.93f, 1.0f});
    // The corridor walls run from the arena's front edge to the end of the jump area: 31 - 12 = 19
    // long, centred at z 21.5.
    const float corridor = A::JumpAreaEndZ - A::HalfDepth;
    for (const float sign : {-1.0f, 1.0f})
        Block(engine, sign < 0.0f ? "CorridorLeft" : "CorridorRight", &root,
              {sign * (A::CorridorHalfWidth + t * 0.5f), y, A::HalfDepth + corridor * 0.5f}, {t, h, corridor},
              wall);
}

// Lays the tiles row by row and hands them to StartLine in that same order, so a tile's place in
// the list equals the index used for its name and its dressing. Changing the loop order would
// break that match.
StartLine& BuildStartLine(Platform::Engine& engine) {
    using A = CompetitionArena;
    Platform::GameObject& line = engine.CreateObject("StartLine");
    // The tiles' tops end level with the corridor, a hair above it so they do not flicker.
    line.GetTransform().SetPosition({0.0f, 0.01f - ArenaMeshes::TileHeight, A::StartLineZ});
    // One row fills the 14-unit corridor exactly. The same value also spaces the rows along z, so
    // the grid is square.
    const float tileWidth = 2.0f * A::CorridorHalfWidth / static_cast<float>(StartLine::TilesPerRow);
    std::vector<Platform::Transform*> tiles;
    for (int row = 0; row < A::StartLineRows; ++row)
        for (int column = 0; column < StartLine::TilesPerRow; ++column) {
            const int index = row * StartLine::TilesPerRow + column;
            Platform::GameObject& tile =
                engine.CreateObject("Tile" + std::to_string(index), &line.GetTransform());
            // The extra half column moves from a tile's left edge to its centre, which keeps the
            // outer tiles within the corridor. Row 0 lies at the line's own z and further rows go
            // towards the jump.
            tile.GetTransform().SetLocalPosition(
                {-A::CorridorHalfWidth + (static_cast<float>(column) + 0.5f) * tileWidth, 0.0f,
                 static_cast<float>(row) * tileWidth});
            ArenaPieces::DressStartTile(tile, index);
            tiles.push_back(&tile.GetTransform());
        }
    StartLine& startLine = line.AddComponent<StartLine>();
    startLine.SetTiles(tiles);
    return startLine;
}

// Places and configures the generator without asking it for a road here. Its origin is the start
// of the jump area, and the start buffer of 30 - 12 = 18 equals the distance from there back to
// the arena's front edge.
RoadGenerator& BuildTrack(Platform::Engine& engine) {
    using A = CompetitionArena;
    Platform::GameObject& object = engine.CreateObject("Track");
    object.GetTransform().SetPosition({0.0f, 0.0f, A::JumpAreaStartZ});
    RoadGenerator& road = object.AddComponent<RoadGenerator>();
    road.width = 2.0f * A::CorridorHalfWidth;
    road.thickness = 0.5f;
    road.startBuffer = A::TrackStartBuffer;
    road.endBuffer = A::TrackEndBuffer;
    road.roadMaterial = ArenaPieces::TrackMaterial();
    return road;
}

// Splits the view in two: the rig holds the follow settings and outputs to the real camera. The
// manager receives both and is registered last, so whoever fetches the instance finds them set.
CompetitionCameraManager& BuildCamera(Platform::Engine& engine) {
    Platform::GameObject& cameraObject = engine.CreateObject("Competition Camera");
    Platform::Camera& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.fieldOfView = 45.0f;
    // Held upright, the view keeps enough of the arena's width to see the items around the racer.
    camera.minHorizontalFieldOfView = 45.0f;
    camera.farClip = 900.0f;
    Platform::GameObject& rigObject = engine.CreateObject("Competition Virtual Camera");
    Platform::CameraRig& rig = rigObject.AddComponent<Platform::CameraRig>();
    rig.SetOutput(&camera);
    rig.SetFieldOfView(45.0f);
    rig.SetFollowOffset(CompetitionCameraManager::RaceStartFollowOffset);
    // The stick steers in world axes (up the screen is +z), so the view must not swing as the racer turns.
    rig.binding = Platform::CameraRig::Binding::World;
    CompetitionCameraManager& cameras =
        engine.CreateObject("CompetitionCameraManager").AddComponent<CompetitionCameraManager>();
    cameras.MainCamera = &camera;
    cameras.SetVirtualCamera(&rig);
    CompetitionCameraManager::SetInstance(&cameras);
    return cameras;
}

} // namespace

void CompetitionArena::Build(Platform::Engine& engine) {
    // The drawn pieces and the colliders keep their own constants. Changing a size on one side
    // alone stops compilation here instead of leaving walls that block where nothing is drawn.
    static_assert(ArenaPieces::FloorHalfSize.x == HalfWidth && ArenaPieces::FloorHalfSize.y == HalfDepth &&
                      ArenaPieces::GateHalfWidth == CorridorHalfWidth &&
                      ArenaPieces::WallHeight == WallHeight && ArenaPieces::WallThickness == WallThickness,
                  "the arena is drawn where its colliders stand");
    Platform::GameObject& arena = ArenaPieces::BuildArena(engine);
    arena.AddComponent<Platform::Environment>();
    Platform::Transform& root = arena.GetTransform();
    BuildWalls(engine, root);
    // Kept apart from the fixed walls because the manager is given its transform below and the
    // gate has to open during the race.
    Platform::GameObject& startWall = ArenaPieces::BuildStartWall(engine);
    startWall.GetTransform().SetPosition({0.0f, 0.0f, HalfDepth + WallThickness * 0.5f});
    // The wall's object stands at ground level, so its collider is raised by half the wall height
    // to cover the piece from the ground up.
    ColliderParts::AddBox(startWall, {0.0f, WallHeight * 0.5f, 0.0f}, ArenaPieces::StartWallSize * 0.5f,
                          false);
    StartLine& startLine = BuildStartLine(engine);
    Area(engine, "RushArea", RushAreaStartZ, RushAreaEndZ);
    Area(engine, "JumpArea", JumpAreaStartZ, JumpAreaEndZ);
    RoadGenerator& road = BuildTrack(engine);
    ArenaPieces::BuildRamp(engine).GetTransform().SetPosition({0.0f, 0.0f, JumpAreaStartZ});

    ArenaNavigation& navigation = arena.AddComponent<ArenaNavigation>();
    // Each floor is a pair of x/z corners. The corridor's rectangle starts at z 8, four units
    // inside the arena, so the two overlap across the gate instead of merely touching along an
    // edge.
    navigation.floors = {{{-HalfWidth, -HalfDepth}, {HalfWidth, HalfDepth}},
                         {{-CorridorHalfWidth, HalfDepth - 4.0f}, {CorridorHalfWidth, JumpAreaEndZ}}};
    navigation.agentRadius = RaceTemplates::BodyRadius;

    // The returned reference is not needed, since BuildCamera has already registered the manager
    // as the instance.
    BuildCamera(engine);
    const CompetitionHudLayout::Widgets hud = CompetitionHudLayout::Build(engine);
    // Nothing steers before the collection stage opens; the controller switches the stick on then.
    ArenaJoystick::Build(engine).SetInteractable(false);

    // The controller makes the player's racer as it wakes, so every reference is in place first.
    CompetitionManager& manager =
        engine.CreateObject("CompetitionManager").AddComponent<CompetitionManager>();
    manager.SetCompetitionPlayerPrefab(&RaceTemplates::Racer());
    manager.SetGuideArrowPrefab(&RaceTemplates::GuideArrow());
    manager.SetNamesConfig(std::make_shared<NamesConfig>());
    manager.SetSpeedItemKinds(&ArenaPieces::DressedSpeedItemKinds());
    // The engine is captured by reference, so it must outlive any use the manager makes of this
    // callback.
    manager.SetMarkPlayer([&engine](CompetitionPlayer& racer) {
        ArenaPieces::BuildPlayerMarker(engine, racer.GetTransform());
    });
    // Pickups still work without the effect: a missing pool, or a spawned object that has no
    // PickupPop, simply shows nothing. The pool check comes before the spawn so that an unknown
    // pool is never asked for an object.
    manager.SetPickupShow([](glm::vec3 position, float value) {
        if (!PoolManager::PoolExist("PickupPop"))
            return;
        if (PickupPop* pop = PoolManager::SpawnObject("PickupPop", position).GetComponent<PickupPop>())
            pop->Show(value);
    });
    manager.SetStartLine(&startLine);
    manager.SetStartWall(&startWall.GetTransform());
    manager.SetRoadGenerator(&road);
    manager.SetRenderTextures({hud.podiumTextures.begin(), hud.podiumTextures.end()});
    manager.SetMainCanvas(hud.mainCanvas);
    manager.SetUICompetitionMiniMap(hud.miniMap);
    manager.SetUICompetitionResult(hud.result);
    manager.SetUICountdown(hud.countdown);
    manager.SetPlayerEnergy(hud.playerEnergy);
    manager.SetPlayerDistance(hud.playerDistance);
    manager.SetRacerNames(hud.racerNames);
    // Registered after the last setter, so code that reaches the manager through the instance sees
    // it fully wired.
    CompetitionManager::SetInstance(&manager);
}

} // namespace MyGame

/*
 * Creates the race arena's scene objects, or fits existing ones with meshes, materials and effect
 * components. Art that pieces share sits in function-local statics, built at the first call that
 * needs it and kept until the program ends. Draw puts a mesh and materials on an object, and Piece
 * creates an object and hands it to Draw. Materials that change while the race runs, for a fading
 * label or scrolling lines, are made anew for each object so that one does not disturb another.
 * Speed items need their kind dressed first, which DressedSpeedItemKinds does by looking up a gem
 * under the kind's name.
 */
#include "content/templates/ArenaPieces.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "content/meshes/ArenaMeshes.h"
#include "content/motion/PickupPop.h"
#include "content/motion/StartWallDrop.h"
#include "content/motion/TextureScroll.h"
#include "content/textures/ArenaTextures.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/TextMesh.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace MyGame {

namespace {

// Past the end of the longest track the race lays.
constexpr float GroundHalfExtent = 2500.0f;
// The longest text is "-2147483648m": eleven characters for the number and one for the unit.
constexpr std::size_t SignCapacity = 12;
// Distance signs stand beside the track, clear of the racers.
constexpr float SignSide = 0.5f * ArenaPieces::TrackWidth + 1.4f;

// Takes 0xRRGGBB and ignores higher bits, so opacity has to come through `alpha`. 0xFFD23F gives
// 255/255 = 1.0, 210/255 = 0.82 and 63/255 = 0.25.
glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// The defaults describe a plain white, lit, opaque material, so a call names only what differs.
// Designated initializers must follow the order of these fields, so moving a field can stop the
// calls below from compiling.
struct MaterialLook {
    glm::vec4 color{1.0f};
    std::shared_ptr<Platform::Texture> texture{};
    glm::vec2 scale{1.0f};
    bool lit = true;
    bool transparent = false;
    bool backdrop = false;
    glm::vec3 emission{0.0f};
};

// Each call returns a separate material. Sharing comes from keeping the returned pointer, not from
// the name.
std::shared_ptr<Platform::Material> MakeMaterial(std::string name, MaterialLook look) {
    auto material = std::make_shared<Platform::Material>();
    material->name = std::move(name);
    material->color = look.color;
    material->mainTexture = std::move(look.texture);
    material->mainTextureScale = look.scale;
    material->lit = look.lit;
    material->transparent = look.transparent;
    material->backdrop = look.backdrop;
    material->emission = glm::vec4(look.emission, 0.0f);
    return material;
}

// Everything the pieces share, made on first use.
struct Looks {
    std::shared_ptr<Platform::Material> sand = MakeMaterial("ArenaSand", {.texture = ArenaTextures::Sand()});
    std::shared_ptr<Platform::Material> paint = MakeMaterial("ArenaPaint", {.color = Rgb(0xFFF7EA)});
    // Left at the defaults, white and untextured. The wall, the flags, the ramp and the sign
    // boards all use this one material, so a change here shows on all of them.
    std::shared_ptr<Platform::Material> painted = MakeMaterial("ArenaPainted", {});
    std::shared_ptr<Platform::Material> banner = MakeMaterial("Banner", {.texture = ArenaTextures::Banner()});
    std::shared_ptr<Platform::Material> grass =
        MakeMaterial("ArenaGrass", {.texture = ArenaTextures::Grass(), .backdrop = true});
    // Both texture coordinates are scaled by 1/1.2, so the stripes repeat once every 1.2 units of
    // mesh coordinate.
    std::shared_ptr<Platform::Material> barrier = MakeMaterial(
        "StartWall", {.texture = ArenaTextures::BarrierStripes(), .scale = glm::vec2(1.0f / 1.2f)});
    std::shared_ptr<Platform::Material> tileLight = MakeMaterial("StartTileLight", {.color = Rgb(0xFFFFFF)});
    std::shared_ptr<Platform::Material> tileDark = MakeMaterial("StartTileDark", {.color = Rgb(0x2B2F3A)});
    std::shared_ptr<Platform::Material> ramp =
        MakeMaterial("Ramp", {.texture = ArenaTextures::RampChevrons()});
    // Only the second coordinate is scaled: the lanes keep their fit across the width while the
    // pattern repeats along the length.
    std::shared_ptr<Platform::Material> track = MakeMaterial(
        "Track", {.texture = ArenaTextures::TrackLanes(), .scale = {1.0f, 1.0f / ArenaTextures::TrackTile}});
    // The texture has to come from the same glyph set that the signs' TextMesh is configured with,
    // or the letters would be cut from the wrong places.
    std::shared_ptr<Platform::Material> signLabel =
        MakeMaterial("SignLabel", {.color = Rgb(0x1B2A4A),
                                   .texture = ArenaTextures::SignGlyphs()->texture,
                                   .lit = false,
                                   .transparent = true});
    std::shared_ptr<Platform::Material> bright = MakeMaterial("Bright", {.lit = false});
    std::shared_ptr<Platform::Material> shade = MakeMaterial("Shade", {.lit = false, .transparent = true});
    std::shared_ptr<Platform::Material> glow =
        MakeMaterial("Glow", {.texture = ArenaTextures::Glow(), .lit = false, .transparent = true});
    std::shared_ptr<Platform::Mesh> tile = ArenaMeshes::StartTile(ArenaPieces::StartTileSize);
    // SignSide goes into this mesh and also into the label's position in DressDistanceSign. Both
    // must use the same value, or the text leaves the board.
    std::shared_ptr<Platform::Mesh> sign = ArenaMeshes::SignBoard(ArenaPieces::TrackWidth, SignSide);
    std::shared_ptr<Platform::Mesh> arrow = ArenaMeshes::GuideArrow();
    std::shared_ptr<Platform::Mesh> ring = ArenaMeshes::PlayerRing();
    std::shared_ptr<Platform::Mesh> speedLines = ArenaMeshes::SpeedLines();
};

// The first call makes every material and mesh in Looks at once, in the order of its fields. If
// one of them throws, the static stays unset and the next call starts over.
const Looks& Shared() {
    static const Looks looks;
    return looks;
}

// Each speed item kind's gem, by the kind's name.
struct GemArt {
    std::string_view kind;
    // A plain function pointer keeps the table constexpr, and no gem mesh is made until its kind
    // is dressed.
    std::shared_ptr<Platform::Mesh> (*mesh)();
};
constexpr GemArt Gems[] = {{"Yellow", &ArenaMeshes::SpeedStar}, {"Blue", &ArenaMeshes::SpeedDiamond}};

// Callback for DressedSpeedItemKinds. The kind named "Blue" gets the diamond mesh and a material
// called "SpeedBlue" in its own colour and glow. A kind added without a row in Gems ends in the
// exception below instead of being drawn with no shape.
void DressKind(SpeedItemKind& kind) {
    const auto gem = std::find_if(std::begin(Gems), std::end(Gems),
                                  [&kind](const GemArt& art) { return art.kind == kind.name; });
    if (gem == std::end(Gems))
        throw Platform::Error("Speed item kind '" + kind.name + "' has no gem among the arena's pieces");
    kind.mesh = gem->mesh();
    kind.material = MakeMaterial("Speed" + kind.name, {.color = Rgb(kind.colour), .emission = kind.glow});
}

// The arena itself stands still: every race draws the same four meshes, made for the first race.
struct StandingPieces {
    std::shared_ptr<Platform::Mesh> ground = ArenaMeshes::Ground(GroundHalfExtent, ArenaPieces::GroundHeight);
    std::shared_ptr<Platform::Mesh> floor =
        ArenaMeshes::Floor(ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius, ArenaPieces::StartRadius);
    std::shared_ptr<Platform::Mesh> wall =
        ArenaMeshes::Wall(ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius, ArenaPieces::GateHalfWidth,
                          ArenaPieces::WallHeight, ArenaPieces::WallThickness);
    std::shared_ptr<Platform::Mesh> flags = ArenaMeshes::FlagsAndBanner(
        ArenaPieces::FloorHalfSize, ArenaPieces::CornerRadius, ArenaPieces::GateHalfWidth);
};

// Kept apart from Shared so that dressing a sign or a speed item does not also build the large
// arena meshes.
const StandingPieces& Standing() {
    static const StandingPieces pieces;
    return pieces;
}

// Can be called again on the same object: the components are looked up first and added only when
// absent, so a pooled item changes its look without gaining a second renderer. The whole material
// list is replaced, and its order must match the mesh's material slots.
Platform::MeshRenderer& Draw(Platform::GameObject& object, std::shared_ptr<Platform::Mesh> mesh,
                             std::vector<std::shared_ptr<Platform::Material>> materials) {
    Platform::MeshFilter* filter = object.GetComponent<Platform::MeshFilter>();
    if (!filter)
        filter = &object.AddComponent<Platform::MeshFilter>();
    filter->SetMesh(std::move(mesh));
    Platform::MeshRenderer* renderer = object.GetComponent<Platform::MeshRenderer>();
    if (!renderer)
        renderer = &object.AddComponent<Platform::MeshRenderer>();
    renderer->SetMaterials(std::move(materials));
    return *renderer;
}

// Leaves the new object's local transform as the engine made it, so placing the piece is up to the
// caller.
Platform::GameObject& Piece(Platform::Engine& engine, std::string name, Platform::Transform* parent,
                            std::shared_ptr<Platform::Mesh> mesh,
                            std::vector<std::shared_ptr<Platform::Material>> materials) {
    Platform::GameObject& object = engine.CreateObject(std::move(name), parent);
    Draw(object, std::move(mesh), std::move(materials));
    return object;
}

} // namespace

Platform::GameObject& ArenaPieces::BuildArena(Platform::Engine& engine, Platform::Transform* parent) {
    const Looks& looks = Shared();
    Platform::GameObject& arena = engine.CreateObject("Arena", parent);
    Platform::Transform* root = &arena.GetTransform();
    const StandingPieces& pieces = Standing();
    Piece(engine, "Ground", root, pieces.ground, {looks.grass});
    // Slot 0 is the sand and slot 1 the paint of the start circle, so the order matters.
    Piece(engine, "Floor", root, pieces.floor, {looks.sand, looks.paint});
    Piece(engine, "Wall", root, pieces.wall, {looks.painted});
    Piece(engine, "Flags", root, pieces.flags, {looks.painted, looks.banner});
    return arena;
}

Platform::GameObject& ArenaPieces::BuildStartWall(Platform::Engine& engine, Platform::Transform* parent) {
    static const std::shared_ptr<Platform::Mesh> mesh = ArenaMeshes::StartWall(StartWallSize);
    Platform::GameObject& wall = Piece(engine, "StartWall", parent, mesh, {Shared().barrier});
    // Created under the wall's parent and not under the wall, because the race deactivates the
    // wall just when this object has to start working.
    Platform::GameObject& dropper = engine.CreateObject("StartWallDrop", parent);
    Platform::GameObject& copy = Piece(engine, "Barrier", &dropper.GetTransform(), mesh, {Shared().barrier});
    // Hidden until the drop starts; otherwise two identical barriers would be drawn at once.
    copy.SetActive(false);
    // The wall height plus a margin is 1.5 + 0.05 = 1.55, enough to take the top edge 0.05 below
    // the level of the foot.
    dropper.AddComponent<StartWallDrop>().SetWall(&wall, &copy, StartWallSize.y + 0.05f);
    return wall;
}

// Adding row and column shifts the pattern by one in each row. Index 0 gives 0 + 0 and is light;
// index 6 starts the next row with 1 + 0 and is dark. By column alone the tiles would form
// stripes.
void ArenaPieces::DressStartTile(Platform::GameObject& tile, int index) {
    const Looks& looks = Shared();
    const int row = index / 6, column = index % 6;
    Draw(tile, looks.tile, {(row + column) % 2 == 0 ? looks.tileLight : looks.tileDark});
}

Platform::GameObject& ArenaPieces::BuildRamp(Platform::Engine& engine, Platform::Transform* parent) {
    static const std::shared_ptr<Platform::Mesh> mesh = ArenaMeshes::Ramp(TrackWidth, RampLength, RampHeight);
    return Piece(engine, "Ramp", parent, mesh, {Shared().ramp, Shared().painted, Shared().shade});
}

// The reference is to the pointer held in the static Looks, so it stays valid, and changing the
// material through it changes every track that uses it.
const std::shared_ptr<Platform::Material>& ArenaPieces::TrackMaterial() {
    return Shared().track;
}

// Meant to be called once per marker: Draw would reuse the components, but a further "Label" child
// is created on each call.
Platform::TextMesh& ArenaPieces::DressDistanceSign(Platform::Engine& engine, Platform::GameObject& marker) {
    const Looks& looks = Shared();
    Draw(marker, looks.sign, {looks.painted});
    Platform::GameObject& label = engine.CreateObject("Label", &marker.GetTransform());
    label.GetTransform().SetLocalPosition(ArenaMeshes::SignLabelCentre(SignSide));
    label.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(ArenaMeshes::SignTiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f)));
    Platform::TextMesh& text = label.AddComponent<Platform::TextMesh>();
    text.Configure(ArenaTextures::SignGlyphs(), SignCapacity, ArenaMeshes::SignLabelHeight);
    label.AddComponent<Platform::MeshRenderer>().SetMaterials({looks.signLabel});
    return text;
}

// The material is unlit, white and shared with the player's ring, so the colours that tell the two
// apart have to come from their meshes.
void ArenaPieces::DressGuideArrow(Platform::GameObject& arrow) {
    Draw(arrow, Shared().arrow, {Shared().bright});
}

// Dressing happens once, on the first call. If DressKind throws, nothing is stored and the next
// call tries again.
const SpeedItemKinds& ArenaPieces::DressedSpeedItemKinds() {
    static const SpeedItemKinds kinds = SpeedItemKinds::Standard().Dressed(DressKind);
    return kinds;
}

// Accepts a kind only after DressKind has filled in its art. Since Draw replaces mesh and
// materials together, a pooled item can be dressed as another kind at any time.
Platform::MeshRenderer& ArenaPieces::DressSpeedItem(Platform::GameObject& item, const SpeedItemKind& kind) {
    if (!kind.mesh || !kind.material)
        throw Platform::Error("Speed item kind '" + kind.name + "' has no art to dress an item with");
    Platform::MeshRenderer& renderer = Draw(item, kind.mesh, {kind.material, Shared().glow});
    renderer.castShadow = true;
    renderer.shadowRadius = 0.28f;
    return renderer;
}

PickupPop& ArenaPieces::DressPickupPop(Platform::Engine& engine, Platform::GameObject& pop) {
    Platform::ParticleSystem& burst = pop.AddComponent<Platform::ParticleSystem>();
    // Enabling the object must not fire the sparkles; they wait for the show to start them.
    burst.playOnEnable = false;
    // Gravity aside, a sparkle flies between 1.5 * 0.5 = 0.75 and 3.2 * 0.5 = 1.6 units before it
    // dies.
    burst.Configure({.count = 18,
                     .lifetime = 0.5f,
                     .speedMin = 1.5f,
                     .speedMax = 3.2f,
                     .size = 0.09f,
                     .gravity = -3.0f,
                     .spread = -0.2f,
                     .palette = {Rgb(0xFFD23F), Rgb(0xFFFFFF), Rgb(0xFFF1A8)}});
    Platform::GameObject& label = engine.CreateObject("Label", &pop.GetTransform());
    label.GetTransform().SetLocalPosition({0.0f, PickupPop::StartHeight, 0.0f});
    // A turn of 45 degrees about x carries the label's up axis halfway toward +z.
    label.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    Platform::TextMesh& text = label.AddComponent<Platform::TextMesh>();
    text.Configure(ArenaTextures::SignGlyphs(), 8, 0.9f);
    std::shared_ptr<Platform::Material> material =
        MakeMaterial("PickupLabel", {.color = Rgb(0xFFD23F),
                                     .texture = ArenaTextures::SignGlyphs()->texture,
                                     .lit = false,
                                     .transparent = true});
    label.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
    label.SetActive(false);
    PickupPop& show = pop.AddComponent<PickupPop>();
    // The burst and the text are passed as plain pointers; they belong to this object and its
    // child. The renderer already holds its own pointer to the material, so the local one can be
    // moved away.
    show.SetParts(&burst, &text, std::move(material));
    return show;
}

Platform::GameObject& ArenaPieces::BuildPlayerMarker(Platform::Engine& engine, Platform::Transform& racer) {
    return Piece(engine, "PlayerMarker", &racer, Shared().ring, {Shared().bright});
}

void ArenaPieces::DressSpeedLines(Platform::GameObject& object) {
    auto material = std::make_shared<Platform::Material>();
    material->name = "SpeedLines";
    material->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.95f);
    material->mainTexture = ArenaTextures::Streak();
    material->lit = false;
    material->transparent = true;
    // Renderer and TextureScroll must hold the same material, or the scrolling would change one
    // that is not drawn.
    Draw(object, Shared().speedLines, {material});
    TextureScroll& scroll = object.AddComponent<TextureScroll>();
    scroll.SetMaterial(material);
    // v runs from the near end (toward the camera) to the far one: a falling offset streams the
    // dashes toward the camera.
    scroll.velocity = glm::vec2(0.0f, -2.5f);
}

} // namespace MyGame

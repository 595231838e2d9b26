#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/world/Engine.h"

namespace Platform {
class MeshRenderer;
class TextMesh;
} // namespace Platform

namespace MyGame {

class PickupPop;
class SpeedItemKinds;
struct SpeedItemKind;

// The race arena's looks as scene objects, ready to be placed by the competition scene. The arena is a
// stadium of warm sand centred on the origin, drawn to the competition scene's colliders: a floor of
// 30 x 24 (every speed item lies in x [-15, 15], z [-12, 12], the racers start on a circle of radius 3),
// a wall as high and thick as the blocking wall round it, with a gate on the +z side as wide as the
// corridor (GateHalfWidth either side of x = 0) under a banner arch. Beyond the gate the corridor and
// then the track run along +z, as wide as the gate (the flight keeps within +-4 of the middle).
//
// Build* functions make a new object (a child of `parent` when given) and return it; Dress* functions
// give an existing object (a template's root, a pooled copy) its mesh slot, drawing component and
// materials, adding what is missing. Meshes and materials are made once and shared, apart from those
// that a piece changes at run time (noted below).
class ArenaPieces {
public:
    static constexpr glm::vec2 FloorHalfSize{15.0f, 12.0f};
    static constexpr float CornerRadius = 0.0f;
    static constexpr float GateHalfWidth = 7.0f;
    static constexpr float StartRadius = 3.0f;
    static constexpr float TrackWidth = 2.0f * GateHalfWidth;
    static constexpr float WallHeight = 1.5f;
    static constexpr float WallThickness = 0.5f;
    static constexpr glm::vec3 StartWallSize{TrackWidth, WallHeight, WallThickness};
    // Ramp size: as wide as the track, rising to RampHeight over RampLength.
    static constexpr float RampLength = 4.0f;
    static constexpr float RampHeight = 1.4f;
    // Start line tiles for rows of six across the track.
    static constexpr float StartTileSize = TrackWidth / 6.0f;

    // "Arena": the floor (with the painted start circle), the wall, the flags and the banner over the gate,
    // and the grass ground around them, GroundHeight below the floor's top so the floor and a track
    // whose top is level with it stand out as raised. Static: nothing on it moves.
    static constexpr float GroundHeight = -0.35f;
    static Platform::GameObject& BuildArena(Platform::Engine& engine, Platform::Transform* parent = nullptr);

    // "StartWall": the striped barrier closing the gate, centred on x = 0 with its foot on y = 0 and its
    // middle on z = 0 of its own frame; place it at (0, 0, FloorHalfSize.y) to close the gate. The race
    // deactivates it when the jump stage opens, and a sibling "StartWallDrop" then sinks a copy of it into
    // the ground (StartWallDrop), so the way opens with a drop.
    static Platform::GameObject& BuildStartWall(Platform::Engine& engine,
                                                Platform::Transform* parent = nullptr);

    // A start line tile, StartTileSize square with its top TileHeight (ArenaMeshes) above its origin, in a
    // checker by its place in the rows of six: tile `index` is white or charcoal.
    static void DressStartTile(Platform::GameObject& tile, int index);

    // "Ramp": the jump ramp, as wide as the track, its foot on z = 0 of its own frame and rising along +z.
    // Put the jump area's trigger at its foot: the flight's arc clears the slope from take-off.
    static Platform::GameObject& BuildRamp(Platform::Engine& engine, Platform::Transform* parent = nullptr);

    // The track box's material, for the road generator's roadMaterial: clay-red lanes with white lines
    // across the track's width, repeating every ArenaTextures::TrackTile units along it.
    static const std::shared_ptr<Platform::Material>& TrackMaterial();

    // A distance marker's look: a white line across the track at the object's origin, a signboard beside
    // the track (to the right, facing -z), and its label, a
    // child "Label" carrying a TextMesh that holds up to 12 characters (any 32-bit number of metres and
    // the "m"). Returns the label: the marker shows its distance with SetText("300m"). Each marker has
    // its own label mesh.
    static Platform::TextMesh& DressDistanceSign(Platform::Engine& engine, Platform::GameObject& marker);

    // The guide arrow's look, lying at the object's origin and pointing along its +z.
    static void DressGuideArrow(Platform::GameObject& arrow);

    // The race's speed item kinds (SpeedItemKinds::Standard) with their art, made on first use: the kind's
    // gem and glow (ArenaMeshes::SpeedStar, SpeedDiamond; one per kind, picked by the kind's name) and a
    // gem material of the kind's colour and glow.
    static const SpeedItemKinds& DressedSpeedItemKinds();
    // A speed item's body drawn as the kind (which must carry its art), spinning with the object, with a
    // shadow blob. The kinds differ in shape as well as colour, so a change of kind changes the mesh slot
    // along with material slot 0; slot 1 stays the glow. Returns the drawing component.
    static Platform::MeshRenderer& DressSpeedItem(Platform::GameObject& item, const SpeedItemKind& kind);

    // The show of a collected speed item on the object: a burst of sparkles and a gold "+0.1" rising over
    // it, leaning back toward the arena camera (see PickupPop; its label has its own material to fade).
    // Place the object where the item was and call Show(value).
    static PickupPop& DressPickupPop(Platform::Engine& engine, Platform::GameObject& pop);

    // "PlayerMarker": the blue ring under the feet of the player's racer, a child of `racer` at its origin.
    static Platform::GameObject& BuildPlayerMarker(Platform::Engine& engine, Platform::Transform& racer);

    // The flight's speed lines on the object, streaming past the camera (a TextureScroll moves them; each
    // object has its own material for it). Made for the racer's speed-line object: a child 9 units behind
    // the racer, turned to face back along -z.
    static void DressSpeedLines(Platform::GameObject& object);
};

} // namespace MyGame

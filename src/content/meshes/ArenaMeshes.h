#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/graphics/Mesh.h"

namespace MyGame {

// The race arena's shapes, built in code in the low-poly toy look of the main mode. Units are world
// units (a figure is about 1 tall), y up, +z toward the track. Props are vertex-coloured so one
// material draws them; surfaces that carry a picture from ArenaTextures are named below, with the
// sub-mesh that holds them. Each call builds a fresh mesh.
class ArenaMeshes {
public:
    // The stadium floor: a rounded rectangle centred on the origin, its top at y = 0 and its edge a
    // FloorDepth deep skirt. Sub-mesh 0 is the sand (texture coordinates in world units / SandTile);
    // sub-mesh 1 the painted marks a hair above it (the circle the racers start on, radius
    // startRadius, and a centre spot).
    static constexpr float FloorDepth = 0.4f;
    static std::shared_ptr<Platform::Mesh> Floor(glm::vec2 halfSize, float cornerRadius, float startRadius);

    // The low wall standing on the floor's rim, in blocks of two bright colours, open on the +z side
    // for |x| < gateHalfWidth. One sub-mesh, vertex-coloured.
    static std::shared_ptr<Platform::Mesh> Wall(glm::vec2 halfSize, float cornerRadius, float gateHalfWidth,
                                                float height = 0.55f, float thickness = 0.35f);

    // Pennants on poles just outside the wall, and the banner arch over the gate. Sub-mesh 0 is
    // vertex-coloured; sub-mesh 1 the banner's cloth (the Banner picture across it).
    static std::shared_ptr<Platform::Mesh> FlagsAndBanner(glm::vec2 halfSize, float cornerRadius,
                                                          float gateHalfWidth);

    // A wide flat plane of ground around everything, at y = groundHeight, texture coordinates in world
    // units / ArenaTextures::GrassTile.
    static std::shared_ptr<Platform::Mesh> Ground(float halfExtent, float groundHeight);

    // The start wall: a barrier `size` large, standing on y = 0 and centred on x = 0 and z = 0; its
    // texture coordinates are in world units, for the BarrierStripes picture. One sub-mesh.
    static std::shared_ptr<Platform::Mesh> StartWall(glm::vec3 size);

    // One start line tile: a square slab `size` across, its top TileHeight above its origin and its
    // body reaching well below, with a lighter raised top inset from a darker rim (vertex colours, to be
    // tinted by the material). One sub-mesh.
    static constexpr float TileHeight = 0.1f;
    static std::shared_ptr<Platform::Mesh> StartTile(float size);

    // The jump ramp: a wedge `width` across, rising along +z from y = 0 at z = 0 to `height` at
    // z = `length`. Sub-mesh 0 is the slope (RampChevrons: u across, v up the slope, one repeat per two
    // units); sub-mesh 1 the sides, the rails, the lip and the back, vertex-coloured; sub-mesh 2 the
    // ramp's shade on the ground beyond it, black fading from RampShadeOpacity to nothing over
    // RampShadeLength (vertex alpha, for a transparent material).
    static constexpr float RampRailWidth = 0.3f;
    static constexpr float RampRailHeight = 0.3f;
    static constexpr float RampLipDepth = 0.3f;
    static constexpr float RampShadeLength = 2.5f;
    static constexpr float RampShadeOpacity = 0.4f;
    static std::shared_ptr<Platform::Mesh> Ramp(float width, float length, float height);

    // A distance marker: a white line across the track at the marker's origin, a hair above it, and a
    // signboard beside the track, `sideOffset` to the right (+x), on two legs reaching down into the
    // ground. The board faces -z and leans back by SignTiltDegrees degrees, so the chase camera reads it from
    // behind and above; SignLabelCentre is where its label goes, just in front of the face. One
    // sub-mesh, vertex-coloured.
    static constexpr float SignTiltDegrees = 20.0f;
    static constexpr float SignLabelHeight = 0.7f;
    static std::shared_ptr<Platform::Mesh> SignBoard(float trackWidth, float sideOffset);
    static glm::vec3 SignLabelCentre(float sideOffset);

    // The guide arrow: a flat green arrow with a white rim lying just above the ground, pointing along
    // +z from 2.3 to 3.65 units ahead of its origin, so it circles a racer it is attached to, beyond the
    // widget that stands over the racer's head as the chase camera sees it. One sub-mesh, vertex-coloured.
    static std::shared_ptr<Platform::Mesh> GuideArrow();

    // The two speed items, told apart by shape: a puffy five-pointed star and a cut diamond, about half a
    // unit across and centred ItemCentre above the item's origin. Sub-mesh 0 is the gem (one material
    // per kind gives the colour); sub-mesh 1 its soft glow, three crossed squares for the Glow picture,
    // vertex-coloured gold or sky blue.
    static constexpr float ItemCentre = 0.3f;
    static std::shared_ptr<Platform::Mesh> SpeedStar();
    static std::shared_ptr<Platform::Mesh> SpeedDiamond();

    // The player's marker: a bright blue ring with a white inner edge lying under the racer's feet.
    // One sub-mesh, vertex-coloured.
    static std::shared_ptr<Platform::Mesh> PlayerRing();

    // Speed lines for the flight: `count` long thin streaks on a tube of radius 2.5 to 5 around the line
    // x = 0, y = SpeedLinesAxisHeight, running along z from SpeedLinesNear down to SpeedLinesFar (the
    // object faces back toward the camera when flying, so these lie between the camera and well past the
    // racer). Each streak faces the tube's axis; v runs along it (Streak repeats, SpeedLineRepeats per
    // streak) and vertex alpha fades it in and out at its ends. One sub-mesh.
    static constexpr float SpeedLinesAxisHeight = 1.5f;
    static constexpr float SpeedLinesNear = 2.0f;
    static constexpr float SpeedLinesFar = -30.0f;
    static constexpr float SpeedLineRepeats = 3.0f;
    static std::shared_ptr<Platform::Mesh> SpeedLines(int count = 48);

    // One point of an outline with its outward normal, in the floor plane (x, z).
    struct OutlinePoint {
        glm::vec2 position;
        glm::vec2 normal;
    };
    // The rounded rectangle's rim as an open line from the gate's +x post round the arena to its -x post
    // (the whole loop, closed by repeating the first point, when gateHalfWidth is 0), points at most
    // `step` apart on the straight edges.
    static std::vector<OutlinePoint> Outline(glm::vec2 halfSize, float cornerRadius, float gateHalfWidth,
                                             float step = 1.0f);
};

} // namespace MyGame

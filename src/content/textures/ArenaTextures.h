#pragma once

#include <memory>

#include "platform/graphics/TextMesh.h"
#include "platform/graphics/Texture.h"

namespace MyGame {

// The race arena's pictures, made in code. Surface textures repeat seamlessly both ways. Mesh texture
// coordinates put (0, 0) at a picture's bottom left, so "along" below means up the picture.
class ArenaTextures {
public:
    // World units covered by one repetition of the sand and of the track's texture along the track.
    static constexpr float SandTile = 6.0f;
    static constexpr float GrassTile = 12.0f;
    static constexpr float TrackTile = 4.0f;
    static constexpr int TrackLaneCount = 8;

    // Warm sand in large soft squares of two shades, with fine grain.
    static std::shared_ptr<Platform::Texture> Sand();
    // Pastel grass with soft patches, for the ground outside the wall.
    static std::shared_ptr<Platform::Texture> Grass();
    // The runway across u (0 to 1 over the track's width): TrackLaneCount lanes of clay-red between white
    // lines, bolder lines at the edges; it repeats along v.
    static std::shared_ptr<Platform::Texture> TrackLanes();
    // Bold diagonal stripes, red and white, for the start wall.
    static std::shared_ptr<Platform::Texture> BarrierStripes();
    // White chevrons pointing up the picture (along the ramp) on sunny yellow.
    static std::shared_ptr<Platform::Texture> RampChevrons();
    // The banner's cloth: a deep blue field with a row of gold stars between checkered borders.
    static std::shared_ptr<Platform::Texture> Banner();
    // A soft round glow: white, its alpha falling from the middle to nothing at the rim.
    static std::shared_ptr<Platform::Texture> Glow();
    // Streaks for the speed lines: bright in the middle of u, fading out across and at both ends of v.
    static std::shared_ptr<Platform::Texture> Streak();
    // The distance signs' glyphs "0123456789m-" in bold rounded strokes, dark navy on clear.
    static std::shared_ptr<const Platform::GlyphStrip> SignGlyphs();
};

} // namespace MyGame

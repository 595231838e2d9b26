#pragma once

#include <memory>
#include <vector>

#include "geometry/RoadInfoData.h"
#include "platform/graphics/Texture.h"

namespace MyGame {

// The road looks made in code: dark slate surfaces with a light repeating pattern, and the bold
// checker of the finish band. u runs across the road, v along it; every road texture repeats
// seamlessly along v.
class RoadTextures {
public:
    // Road length covered by one repetition of each surface texture; its pixels come out square on
    // a road 0.8 wide.
    static constexpr float StripesUnitLength = 1.6f;
    static constexpr float TilesUnitLength = 0.8f;

    // Light edge lines and a dashed centre line.
    static std::shared_ptr<Platform::Texture> SlateStripes();
    // Paving tiles, two across, with light joints.
    static std::shared_ptr<Platform::Texture> SlateTiles();
    // Four squares across the band and ten along it, black and white.
    static std::shared_ptr<Platform::Texture> FinishChecker();
    // The looks a level road picks from when none is preset.
    static std::vector<std::shared_ptr<const RoadInfoData>> RoadLooks();
};

} // namespace MyGame

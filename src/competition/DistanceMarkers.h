#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace MyGame {

class DistanceText;

// The jump stage's distance markers: MarkerCount pooled signs, one in each MarkerSpacing slot of the track
// from the road's origin on, lifted MarkerLift above it. As the player's racer passes into a new slot they
// move ahead with it, so they always cover the MarkerCount slots from the racer's on, each labelled with the
// metres at its slot's far end, MetresPerMarker apart. Made once a race and moved, never made anew; given
// back to their pool, which outlives the race, when the race goes.
class DistanceMarkers {
public:
    static constexpr std::string_view EntityName = "DistanceText";
    static constexpr int MarkerCount = 30;
    static constexpr float MarkerSpacing = 10.0f;
    // A marker stands this far into its slot, as a share of the slot.
    static constexpr float SlotCentre = 0.5f;
    static constexpr float MarkerLift = 0.01f;
    static constexpr std::int32_t MetresPerMarker = 100;

    DistanceMarkers();

    const std::vector<DistanceText*>& Markers() const { return distanceTexts; }

    // Takes the markers from their pool along the track from `origin`; the first Follow labels them.
    void Lay(glm::vec3 origin);
    // Moves and labels the markers for the slot the racer at `racerZ` stands in (never one before the
    // track's start), when that slot or the track's origin has changed.
    void Follow(glm::vec3 origin, float racerZ);
    void GiveBack();

    // The mini-map's far end for the greatest estimated flight: rounded up to whole MetresPerMarker, inside
    // the 32-bit range.
    static std::int32_t MiniMapScale(float greatestEstimate);

private:
    static glm::vec3 Place(glm::vec3 origin, std::int32_t slot);

    std::vector<DistanceText*> distanceTexts;
    // Where the markers were last placed: they move only when the player's slot or the track does.
    bool m_Placed = false;
    std::int32_t m_Slot = 0;
    glm::vec3 m_Origin{0.0f};
};

} // namespace MyGame

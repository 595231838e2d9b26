/*
 * Keeps one list of pooled signs and slides it along the track. Lay fills the list, Follow
 * positions and labels its signs when the slot or origin differs from the remembered one, and
 * GiveBack empties it. Lay appends, so a second Lay needs a GiveBack before it. Sums and products
 * of slots and metres saturate at the 32-bit limits.
 */
#include "competition/DistanceMarkers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/DistanceText.h"
#include "platform/world/GameObject.h"
#include "services/PoolManager.h"

namespace MyGame {

namespace {

// A float cut to a whole number inside the 32-bit range (NaN gives 0).
std::int32_t SaturatingInt32(float value) {
    // NaN is the one value unequal to itself. The two bounds come before the cast because
    // converting a float outside the integer's range is undefined.
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

DistanceMarkers::DistanceMarkers() {
    distanceTexts.reserve(MarkerCount);
}

glm::vec3 DistanceMarkers::Place(glm::vec3 origin, std::int32_t slot) {
    return {origin.x, origin.y + MarkerLift,
            origin.z + (static_cast<float>(slot) + SlotCentre) * MarkerSpacing};
}

void DistanceMarkers::Lay(glm::vec3 origin) {
    m_Placed = false;
    for (int i = 0; i < MarkerCount; ++i) {
        Platform::GameObject& object = PoolManager::SpawnObject(EntityName, Place(origin, i));
        if (DistanceText* marker = object.GetComponent<DistanceText>())
            distanceTexts.push_back(marker);
        else
            PoolManager::ReleaseObject(object);
    }
}

void DistanceMarkers::Follow(glm::vec3 origin, float racerZ) {
    // With the origin at z 0 and the racer at 37 the slot is 3, so the first sign stands at z 35
    // and reads 400. A racer behind the origin counts as slot 0.
    const std::int32_t slot =
        SaturatingInt32(std::floor((std::max(origin.z, racerZ) - origin.z) / MarkerSpacing));
    if (m_Placed && slot == m_Slot && origin == m_Origin)
        return;
    for (std::size_t k = 0; k < distanceTexts.size(); ++k) {
        // Added as floats and then cut, so a slot at the integer limit cannot overflow.
        const std::int32_t index = SaturatingInt32(static_cast<float>(slot) + static_cast<float>(k));
        distanceTexts[k]->GetTransform().SetPosition(Place(origin, index));
        distanceTexts[k]->SetDistance(SaturatingMul(
            index < std::numeric_limits<std::int32_t>::max() ? index + 1 : index, MetresPerMarker));
    }
    m_Placed = true;
    m_Slot = slot;
    m_Origin = origin;
}

void DistanceMarkers::GiveBack() {
    // The pool or single signs may already be gone; those are skipped.
    if (PoolManager::HasInstance())
        for (DistanceText* marker : distanceTexts)
            if (marker->IsAlive())
                PoolManager::ReleaseObject(marker->GetGameObject());
    distanceTexts.clear();
    m_Placed = false;
}

std::int32_t DistanceMarkers::MiniMapScale(float greatestEstimate) {
    // An estimate of 1230 gives 12.3, rounded up to 13, hence 1300.
    return SaturatingMul(SaturatingInt32(std::ceil(greatestEstimate / static_cast<float>(MetresPerMarker))),
                         MetresPerMarker);
}

} // namespace MyGame

#include "app/RaceAutopilot.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "geometry/GuideArrow.h"
#include "geometry/SpeedItem.h"
#include "platform/world/GameObject.h"

using MyGame::CompetitionManager;

namespace {

// Four floats in one register, with each lane's arithmetic its own IEEE operation.
using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(glm::vec2) * 2 == sizeof(Lanes));

// Gives a unit vector over X and Z, ignoring height: an offset of (3, 4) becomes (0.6, 0.8).
// Within 0.05 units the result is zero, which also avoids dividing by a zero length.
glm::vec2 Toward(glm::vec3 from, glm::vec3 to) {
    const glm::vec2 flat(to.x - from.x, to.z - from.z);
    const float length = glm::length(flat);
    return length > 0.05f ? flat / length : glm::vec2(0.0f);
}

} // namespace

bool RaceAutopilot::Steer(glm::vec2& axes) {
    if (!CompetitionManager::HasInstance())
        return false;
    const CompetitionManager& race = CompetitionManager::Instance();
    const MyGame::CompetitionPlayer* racer = race.GetPlayer();
    axes = glm::vec2(0.0f);
    if (!racer || !racer->CanFreeMove())
        return true;
    const glm::vec3 position = racer->GetTransform().Position();
    if (race.State() == CompetitionManager::States::StartCollect) {
        // The first of the nearest items, by the places the race keeps beside its list (each item's world
        // x and z). Distances are compared as they are, but an item whose squared distance is already above
        // the nearest one's cannot be nearer (the root keeps the order), so its root is not taken. The
        // squared distances are worked out two items at a time, lane by lane as one item's would be.
        const std::vector<glm::vec2>& places = race.SpeedItemPlaces();
        float nearest = std::numeric_limits<float>::infinity();
        float nearestSquared = std::numeric_limits<float>::infinity();
        std::size_t target = places.size();
        const auto consider = [&](std::size_t i, float squared) {
            if (squared > nearestSquared)
                return;
            const float distance = std::sqrt(squared);
            if (distance < nearest) {
                nearest = distance;
                nearestSquared = squared;
                target = i;
            }
        };
        const Lanes from{position.x, position.z, position.x, position.z};
        std::size_t i = 0;
        for (; i + 1 < places.size(); i += 2) {
            Lanes pair;
            std::memcpy(&pair, &places[i], sizeof pair);
            const Lanes offset = pair - from;
            const Lanes squares = offset * offset;
            const Lanes sums = squares + __builtin_shufflevector(squares, squares, 1, 0, 3, 2);
            if (sums[0] > nearestSquared && sums[2] > nearestSquared)
                continue;
            consider(i, sums[0]);
            consider(i + 1, sums[2]);
        }
        if (i < places.size()) {
            const glm::vec2 offset = places[i] - glm::vec2(position.x, position.z);
            consider(i, glm::dot(offset, offset));
        }
        if (target < places.size())
            axes = Toward(position, race.SpeedItems()[target]->GetTransform().Position());
    } else if (race.State() == CompetitionManager::States::StartJump) {
        if (const MyGame::GuideArrow* arrow = race.GetGuideArrow())
            axes = Toward(position, arrow->TargetPos());
    }
    return true;
}

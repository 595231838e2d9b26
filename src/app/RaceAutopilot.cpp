/*
 * Picks a stick direction from the current state of the race. Steer finds the point worth heading
 * for, the nearest speed item or the guide arrow's target, and Toward turns it into a deflection
 * on the ground plane. Nothing is remembered between calls, so the target is chosen afresh each
 * time.
 */
#include "app/RaceAutopilot.h"

#include <limits>

#include <glm/geometric.hpp>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "geometry/GuideArrow.h"
#include "geometry/SpeedItem.h"
#include "platform/world/GameObject.h"

using MyGame::CompetitionManager;

namespace {

// Gives a unit vector over X and Z, ignoring height: an offset of (3, 4) becomes (0.6, 0.8).
// Within 0.05 units the result is zero, which also avoids dividing by a zero length.
glm::vec2 Toward(glm::vec3 from, glm::vec3 to) {
    const glm::vec2 flat(to.x - from.x, to.z - from.z);
    const float length = glm::length(flat);
    return length > 0.05f ? flat / length : glm::vec2(0.0f);
}

} // namespace

bool RaceAutopilot::Steer(glm::vec2& axes) {
    // On false the axes are left untouched; a true result with zero axes means a race exists but
    // the stick should rest.
    if (!CompetitionManager::HasInstance())
        return false;
    const CompetitionManager& race = CompetitionManager::Instance();
    const MyGame::CompetitionPlayer* racer = race.GetPlayer();
    axes = glm::vec2(0.0f);
    if (!racer || !racer->CanFreeMove())
        return true;
    const glm::vec3 position = racer->GetTransform().Position();
    if (race.State() == CompetitionManager::States::StartCollect) {
        // The first of the nearest items. Distances are compared as they are, but an item whose squared
        // distance is already above the nearest one's cannot be nearer (the root keeps the order), so its
        // root is not taken.
        float nearest = std::numeric_limits<float>::infinity();
        float nearestSquared = std::numeric_limits<float>::infinity();
        const MyGame::SpeedItem* target = nullptr;
        const glm::vec2 from(position.x, position.z);
        for (const MyGame::SpeedItem* item : race.SpeedItems()) {
            const glm::vec3 at = item->GetTransform().Position();
            const glm::vec2 offset = glm::vec2(at.x, at.z) - from;
            const float squared = glm::dot(offset, offset);
            if (squared > nearestSquared)
                continue;
            const float distance = glm::distance(glm::vec2(at.x, at.z), from);
            // Strictly less, so on a tie the earlier item in the list stays the target.
            if (distance < nearest) {
                nearest = distance;
                nearestSquared = squared;
                target = item;
            }
        }
        if (target)
            axes = Toward(position, target->GetTransform().Position());
    } else if (race.State() == CompetitionManager::States::StartJump) {
        if (const MyGame::GuideArrow* arrow = race.GetGuideArrow())
            axes = Toward(position, arrow->TargetPos());
    }
    return true;
}

#include "app/RaceAutopilot.h"

#include <cstddef>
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
        // the nearest one's cannot be nearer (the root keeps the order), so its root is not taken.
        const std::vector<glm::vec2>& places = race.SpeedItemPlaces();
        float nearest = std::numeric_limits<float>::infinity();
        float nearestSquared = std::numeric_limits<float>::infinity();
        std::size_t target = places.size();
        const glm::vec2 from(position.x, position.z);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const glm::vec2 offset = places[i] - from;
            const float squared = glm::dot(offset, offset);
            if (squared > nearestSquared)
                continue;
            const float distance = glm::distance(places[i], from);
            if (distance < nearest) {
                nearest = distance;
                nearestSquared = squared;
                target = i;
            }
        }
        if (target < places.size())
            axes = Toward(position, race.SpeedItems()[target]->GetTransform().Position());
    } else if (race.State() == CompetitionManager::States::StartJump) {
        if (const MyGame::GuideArrow* arrow = race.GetGuideArrow())
            axes = Toward(position, arrow->TargetPos());
    }
    return true;
}

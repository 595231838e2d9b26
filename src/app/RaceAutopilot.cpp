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
        float nearest = std::numeric_limits<float>::infinity();
        for (const MyGame::SpeedItem* item : race.SpeedItems()) {
            const glm::vec3 at = item->GetTransform().Position();
            const float distance = glm::distance(glm::vec2(at.x, at.z), glm::vec2(position.x, position.z));
            if (distance < nearest) {
                nearest = distance;
                axes = Toward(position, at);
            }
        }
    } else if (race.State() == CompetitionManager::States::StartJump) {
        if (const MyGame::GuideArrow* arrow = race.GetGuideArrow())
            axes = Toward(position, arrow->TargetPos());
    }
    return true;
}

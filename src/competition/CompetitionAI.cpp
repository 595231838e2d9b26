/*
 * Connects an opponent's racer with its navigation agent. Awake ties the two together.
 * CollectingUpdate then runs one step of a loop per call: look for a target if none is set, clear
 * it on arrival, and send the agent on while one is set. The target position doubles as the state,
 * since negative infinity in x means no target. MoveToStartLine steers the agent directly and
 * leaves that target alone, so it must come after the last CollectingUpdate.
 */
#include "competition/CompetitionAI.h"

#include <array>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"

namespace MyGame {

void CompetitionAI::Awake() {
    Platform::GameObject& object = GetGameObject();
    CompetitionPlayer* racer = object.GetComponent<CompetitionPlayer>();
    if (!racer)
        throw Platform::Error("CompetitionAI on '" + object.Name() +
                              "' finds no CompetitionPlayer beside it");
    m_CompetitionPlayer = Platform::Ref<CompetitionPlayer>(racer);
    Platform::NavigationAgent* agent = object.GetComponent<Platform::NavigationAgent>();
    // An agent already on the object keeps its own settings; these values go only to one added
    // here. The speed is read from the racer once, so the racer's base speed must be set before
    // this component wakes.
    if (!agent) {
        agent = &object.AddComponent<Platform::NavigationAgent>();
        agent->SetSpeed(racer->CompetitionBaseSpeed());
        agent->SetRadius(AgentRadius);
        agent->SetAngularSpeed(AgentAngularSpeed);
        agent->SetAcceleration(AgentAcceleration);
        agent->SetStoppingDistance(AgentStoppingDistance);
    }
    m_MeshAgent = Platform::Ref<Platform::NavigationAgent>(agent);
    racer->OnRushEvent().AddListener([self = Platform::Ref<CompetitionAI>(this)](CompetitionPlayer& player) {
        if (CompetitionAI* ai = self.Get())
            ai->OnPlayerStartRush(player);
    });
}

void CompetitionAI::CollectingUpdate() {
    CompetitionPlayer* racer = m_CompetitionPlayer.Get();
    Platform::NavigationAgent* agent = m_MeshAgent.Get();
    if (!racer || !agent)
        return;
    if (!HasTarget()) {
        std::array<Platform::Collider*, SearchCapacity> found{};
        Platform::Engine& engine = Platform::Engine::Current();
        const int mask = Platform::LayerTable::Mask(Constant::Layer::SpeedItemLayer());
        const std::size_t count =
            std::min(engine.Physics().OverlapBox(racer->GetTransform().Position(),
                                                 glm::vec3(SearchHalfExtent), found, mask),
                     found.size());
        // With nothing in reach the target stays unset, and the next call searches again. The pick
        // is used as an index, so Range has to leave out its upper bound.
        if (count > 0) {
            const int pick = engine.GetRandom().Range(0, static_cast<int>(count));
            m_TargetPos = found[static_cast<std::size_t>(pick)]->GetTransform().Position();
        }
    } else if (!agent->PathPending() && (!agent->HasPath() || agent->Velocity() == glm::vec3(0.0f)) &&
               agent->RemainingDistance() <= agent->StoppingDistance()) {
        // Arrived. The walk along the path's corners comes last: a walking agent is not there yet.
        ClearTarget();
    }
    // The destination is sent again on each call while a target is set. After an arrival this is
    // skipped, so the racer stands until the next call picks anew.
    if (HasTarget()) {
        agent->SetStopped(false);
        agent->SetDestination(m_TargetPos);
        racer->SetIsRunning(true);
    }
}

void CompetitionAI::ClearTarget() {
    // Fills all three components, though HasTarget tests only x.
    m_TargetPos = glm::vec3(-std::numeric_limits<float>::infinity());
    if (CompetitionPlayer* racer = m_CompetitionPlayer.Get())
        racer->SetIsRunning(false);
    if (Platform::NavigationAgent* agent = m_MeshAgent.Get())
        agent->SetStopped(true);
}

void CompetitionAI::MoveToStartLine(glm::vec3 pos) {
    CompetitionPlayer* racer = m_CompetitionPlayer.Get();
    Platform::NavigationAgent* agent = m_MeshAgent.Get();
    if (!racer || !agent)
        return;
    racer->SetIsRunning(true);
    agent->SetStopped(false);
    const float u = Platform::Engine::Current().GetRandom().Range(0.0f, StartLineSpread);
    // With pos.x 0 and a draw of 2, a racer at x = -3 heads for -2 and one at x = 3 for 2. A racer
    // at exactly 0 counts as the positive side.
    const float side = racer->GetTransform().Position().x < 0.0f ? -1.0f : 1.0f;
    agent->SetDestination({pos.x + side * u, pos.y, pos.z});
}

void CompetitionAI::OnPlayerStartRush(CompetitionPlayer&) {
    if (Platform::NavigationAgent* agent = m_MeshAgent.Get()) {
        agent->SetStopped(true);
        agent->SetEnabled(false);
    }
}

} // namespace MyGame

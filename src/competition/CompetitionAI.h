#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace Platform {
class NavigationAgent;
} // namespace Platform

namespace MyGame {

class CompetitionPlayer;

// Drives an opponent's racer with a navigation agent while it moves freely: in the collection stage it
// picks a speed item within a 30-unit box around it, walks there and picks again; when the jump stage
// opens it walks to a point of the start line on its own side; once its racer rushes it stops and
// switches the agent off. It has no tick of its own: the race controller calls it.
class CompetitionAI : public Platform::Component {
public:
    static constexpr float AgentRadius = 0.3f;
    static constexpr float AgentAngularSpeed = 1000.0f;
    static constexpr float AgentAcceleration = 50.0f;
    static constexpr float AgentStoppingDistance = 0.5f;
    static constexpr float SearchHalfExtent = 15.0f;
    static constexpr float StartLineSpread = 5.0f;
    // Items the search looks at; the arena never holds more at once than a few batches.
    static constexpr std::size_t SearchCapacity = 256;

    void CollectingUpdate();
    void ClearTarget();
    void MoveToStartLine(glm::vec3 pos);
    void OnPlayerStartRush(CompetitionPlayer& player);

    bool HasTarget() const { return m_TargetPos.x != -std::numeric_limits<float>::infinity(); }
    glm::vec3 TargetPos() const { return m_TargetPos; }
    Platform::NavigationAgent* MeshAgent() const { return m_MeshAgent.Get(); }
    CompetitionPlayer* Racer() const { return m_CompetitionPlayer.Get(); }

protected:
    void Awake() override;

private:
    Platform::Ref<CompetitionPlayer> m_CompetitionPlayer;
    Platform::Ref<Platform::NavigationAgent> m_MeshAgent;
    glm::vec3 m_TargetPos{-std::numeric_limits<float>::infinity()};
};

} // namespace MyGame

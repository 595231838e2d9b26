#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Object.h"
#include "platform/world/Component.h"

namespace Platform {

class CharacterMover;
class NavigationWorld;

// Walks its object over the walkable area (engine.Navigation()) to a destination: it accelerates up to
// its speed, turns its object toward where it walks at its angular speed, slows into its stopping
// distance and then stands still with a velocity of exactly zero. It keeps apart from the other agents
// and moves its object through the object's character mover when there is one, so solids and trigger
// volumes apply to it as to any body; without a mover it sets the position itself, staying on the
// walkable area. Agents step at the engine's navigation point, before physics.
//
//   NavigationAgent& agent = racer.AddComponent<NavigationAgent>();
//   agent.SetSpeed(6); agent.SetRadius(0.3f); agent.SetAngularSpeed(1000);
//   agent.SetAcceleration(50); agent.SetStoppingDistance(0.5f);
//   agent.SetStopped(false);
//   agent.SetDestination(target);
//   if (!agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() &&
//       (!agent.HasPath() || agent.Velocity() == glm::vec3(0))) ...arrived...
//   agent.SetEnabled(false); // switches the agent off: it no longer moves its object
//
// A destination off the walkable area, or in a part of it the agent cannot reach, is replaced by the
// nearest point it can reach. Paths are found at once, so PathPending is always false; setting the same
// destination again keeps the path (the AI does so every frame).
class NavigationAgent : public Component {
public:
    NavigationAgent() = default;
    ~NavigationAgent() override;

    // Units per second.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);
    // Kept from other agents; the walkable area keeps its own clearance from walls.
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    // Degrees per second.
    float AngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // Units per second squared, for speeding up and braking.
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance);

    // A stopped agent brakes to a stand and keeps its path.
    bool IsStopped() const { return m_Stopped; }
    void SetStopped(bool stopped);

    // Finds a path to the destination, or to the nearest reachable point. False when there is no
    // walkable area or the agent stands nowhere near it; the agent then keeps no path.
    bool SetDestination(glm::vec3 destination);
    // The point the path leads to (the destination, or the reachable point taken for it).
    glm::vec3 Destination() const { return m_Destination; }
    void ResetPath();

    bool PathPending() const { return false; }
    bool HasPath() const { return m_HasPath; }
    // Along the path from where the agent stands to its end; 0 without a path.
    float RemainingDistance() const;
    glm::vec3 Velocity() const { return m_Velocity; }
    // The path's corners from the agent's position (first) to its end (last).
    const std::vector<glm::vec3>& PathCorners() const { return m_Corners; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationWorld;

    void Unregister();
    // SetDestination for a destination that is not the one the path was found for.
    bool HeadFor(glm::vec3 destination);
    // RemainingDistance with the agent standing at `position`.
    float RemainingDistanceFrom(glm::vec3 position) const;
    // After the corners of a new path.
    void MeasureLegs();

    float m_Speed = 3.5f;
    float m_Radius = 0.5f;
    float m_AngularSpeed = 120.0f;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    bool m_Stopped = false;

    NavigationWorld* m_World = nullptr;
    Ref<CharacterMover> m_Mover;
    bool m_HasPath = false;
    glm::vec3 m_RequestedDestination{0.0f};
    glm::vec3 m_Destination{0.0f};
    glm::vec3 m_Velocity{0.0f};
    // Path corners, the first being where the agent stood when the path was found; m_NextCorner is
    // the one it walks toward.
    std::vector<glm::vec3> m_Corners;
    // The length of each leg of the path on the ground, the one that ends at each corner (0 for the
    // first), measured once for the path.
    std::vector<float> m_Legs;
    std::size_t m_NextCorner = 0;
    // The walkable area's version the path was found on.
    unsigned m_PathVersion = 0;
    // The last turn's inputs with what follows from each (once known): the yaw the object's rotation
    // faces, the yaw of the velocity, the rotation for the yaw turned to; and, from when it was last
    // set, whether the object had a parent, the parent's rotation and the object's local rotation.
    struct Turn {
        bool known = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float rotationYaw = 0.0f;
        glm::vec2 velocity{0.0f};
        float velocityYaw = 0.0f;
        float yaw = 0.0f;
        glm::quat turned{1.0f, 0.0f, 0.0f, 0.0f};
        bool parented = false;
        glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat local{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Turn m_Turn;
};

} // namespace Platform

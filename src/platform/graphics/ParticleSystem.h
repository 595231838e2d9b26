#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/world/Component.h"

namespace Platform {

// A burst of simple particles: all are emitted when playback starts (on activation when playOnEnable is
// set), fly with gravity and fade. Once the last particle is gone the system has stopped and the stop
// callback runs, once per playback.
class ParticleSystem : public Component {
public:
    ParticleSystem() { MarkKind(ComponentKind::ParticleSystem); }
    struct Settings {
        int count = 40;
        float lifetime = 1.5f;
        float speedMin = 2.0f;
        float speedMax = 6.0f;
        float size = 0.12f;
        float gravity = -9.0f;
        // Emission cone around +Y, as the cosine of its half angle (1 = straight up, -1 = every way).
        float spread = 0.2f;
        std::vector<glm::vec4> palette{glm::vec4(1.0f)};
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 color;
        float age;
        float size;
    };

    void Configure(Settings settings);
    const Settings& GetSettings() const { return m_Settings; }
    bool playOnEnable = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    void SetStopCallback(std::function<void()> callback) { m_OnStopped = std::move(callback); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    int AliveCount() const { return m_Alive; }

protected:
    void OnEnable() override;
    void Update(float deltaSeconds) override;

private:
    Settings m_Settings;
    std::vector<Particle> m_Particles;
    std::function<void()> m_OnStopped;
    int m_Alive = 0;
    // The particles' shared age, kept where they are not moved (nobody draws them).
    float m_Age = 0.0f;
    bool m_Playing = false;
};

template <> inline constexpr ComponentKind ComponentKindOf<ParticleSystem> = ComponentKind::ParticleSystem;

} // namespace Platform

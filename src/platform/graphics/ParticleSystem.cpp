/*
 * Simulates a burst of particles on the CPU. Play fills the whole array at the object's position,
 * Update ages and moves it, and Stop ends the playback and runs the callback. Configure sets the
 * count and palette that the next Play draws from.
 */
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

namespace Platform {

void ParticleSystem::Configure(Settings settings) {
    m_Settings = std::move(settings);
    m_Settings.count = std::max(0, m_Settings.count);
    // Play picks an index into the palette, so it must hold at least one colour.
    if (m_Settings.palette.empty())
        m_Settings.palette.push_back(glm::vec4(1.0f));
    m_Particles.assign(static_cast<std::size_t>(m_Settings.count), Particle{});
}

void ParticleSystem::Play() {
    Random& random = Engine::Current().GetRandom();
    const glm::vec3 origin = GetTransform().Position();
    m_Particles.resize(static_cast<std::size_t>(m_Settings.count));
    for (Particle& particle : m_Particles) {
        // A direction inside the cone around +Y.
        const float cosine = random.Range(m_Settings.spread, 1.0f);
        // Completes a unit vector: cosine 0.6 gives sine 0.8. The max keeps rounding from putting
        // a negative number under the root.
        const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        const float angle = random.Range(0.0f, 6.2831853f);
        const glm::vec3 direction(sine * std::cos(angle), cosine, sine * std::sin(angle));
        const int colorIndex = random.Range(0, static_cast<int>(m_Settings.palette.size()));
        particle = {origin, direction * random.Range(m_Settings.speedMin, m_Settings.speedMax),
                    m_Settings.palette[static_cast<std::size_t>(colorIndex)], 0.0f,
                    m_Settings.size * random.Range(0.7f, 1.3f)};
    }
    // With a count of 0 playback still starts, and the next Update stops it and runs the callback.
    m_Alive = m_Settings.count;
    m_Age = 0.0f;
    m_Playing = true;
}

void ParticleSystem::Stop() {
    if (!m_Playing)
        return;
    // The state is settled before the callback runs, so a callback may call Play again and the new
    // burst survives.
    m_Playing = false;
    m_Alive = 0;
    if (m_OnStopped)
        m_OnStopped();
}

void ParticleSystem::OnEnable() {
    if (playOnEnable)
        Play();
}

void ParticleSystem::Update(float deltaSeconds) {
    if (!m_Playing)
        return;
    const float dt = deltaSeconds;
    int alive = 0;
    // Born together, the particles age alike: a run nobody draws keeps one age and moves none of them.
    if (!GetGameObject().GetEngine().Presenting()) {
        if (m_Age < m_Settings.lifetime)
            m_Age += dt;
        m_Alive = m_Age < m_Settings.lifetime ? m_Settings.count : 0;
        if (m_Alive == 0)
            Stop();
        return;
    }
    for (Particle& particle : m_Particles) {
        if (particle.age >= m_Settings.lifetime)
            continue;
        particle.age += dt;
        particle.velocity.y += m_Settings.gravity * dt;
        // Drag takes 15% of the speed at a step of 0.1 s. The min stops a long step from reversing
        // the velocity.
        particle.velocity *= 1.0f - std::min(1.0f, 1.5f * dt);
        particle.position += particle.velocity * dt;
        alive += particle.age < m_Settings.lifetime ? 1 : 0;
    }
    m_Alive = alive;
    if (alive == 0)
        Stop();
}

} // namespace Platform

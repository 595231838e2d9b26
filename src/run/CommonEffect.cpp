/*
 * Ties a pooled object's release to the end of its particles: Start registers a stop callback that
 * gives the object back. Without a particle system that moment would never come, so Start throws.
 */
#include "run/CommonEffect.h"

#include "platform/world/GameObject.h"
#include "services/PoolManager.h"

namespace MyGame {

void CommonEffect::Start() {
    Platform::ParticleSystem* particles = GetGameObject().GetComponent<Platform::ParticleSystem>();
    if (!particles)
        throw Platform::Error("Effect '" + Name() + "' has no particle system to wait for");
    m_ParticleSystem = Platform::Ref<Platform::ParticleSystem>(particles);
    Platform::GameObject* self = &GetGameObject();
    particles->SetStopCallback([self] { PoolManager::ReleaseObject(*self); });
}

} // namespace MyGame

#pragma once

#include "platform/graphics/ParticleSystem.h"

namespace MyGame {

// Sits on a pooled particle effect and hands its object back to the pool once the particles are gone.
class CommonEffect : public Platform::Component {
protected:
    void Start() override;

private:
    Platform::Ref<Platform::ParticleSystem> m_ParticleSystem;
};

} // namespace MyGame

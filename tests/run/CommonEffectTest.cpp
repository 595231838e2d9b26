/*
 * Checks that a pooled particle effect returns itself to its pool when its particles have stopped.
 * A prefab with a short burst is registered with a pool manager, spawned by name and stepped until
 * the pool counts no used item. An effect without a particle system must fail with a clear
 * message.
 */
#include <gtest/gtest.h>

#include "platform/graphics/ParticleSystem.h"
#include "platform/world/Engine.h"
#include "run/CommonEffect.h"
#include "services/PoolManager.h"
#include "support/ThrownMessage.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(CommonEffect, TheEffectGoesBackToThePoolWhenItsParticlesStop) {
    Platform::Engine engine;
    // Static because the pool group keeps its address, so the prefab has to outlive the engine
    // declared above.
    static const Platform::Prefab burst("Burst", [](Platform::Engine&, Platform::GameObject& object) {
        object.AddComponent<Platform::ParticleSystem>().Configure({.count = 5, .lifetime = 0.5f});
        object.AddComponent<MyGame::CommonEffect>();
    });
    MyGame::PoolManager* pools = nullptr;
    {
        const Platform::Engine::BuildScope build(engine);
        pools = &engine.CreateObject("PoolManager").AddComponent<MyGame::PoolManager>();
        pools->SetEntityGroups({{"Burst", &burst, 2, {}}});
    }
    engine.Step(Frame);
    const MyGame::PoolManager::Pool& pool = *pools->FindPool("Burst");

    // Twice, so the second playback of a reused copy also hands it back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Platform::GameObject& effect = MyGame::PoolManager::SpawnObject("Burst", {1, 2, 3});
        engine.Step(Frame);
        // One frame in, the burst is still playing, so the copy must not have gone back yet.
        EXPECT_EQ(pool.CountUsedItems(), 1u);
        EXPECT_TRUE(effect.ActiveSelf());
        // Sixty frames are 1 s, twice the particle lifetime. The limit turns an effect that never
        // returns into a failed check instead of an endless loop.
        for (int i = 0; i < 60 && pool.CountUsedItems() > 0; ++i)
            engine.Step(Frame);
        EXPECT_EQ(pool.CountUsedItems(), 0u);
        EXPECT_FALSE(effect.ActiveSelf());
    }
}

TEST(CommonEffect, AnEffectWithoutParticlesSaysSo) {
    Platform::Engine engine;
    // Adding the component must succeed; the complaint is expected from the first step, which
    // alone is inside the caught call.
    engine.CreateObject("Broken").AddComponent<MyGame::CommonEffect>();
    EXPECT_NE(Testing::ThrownMessage([&] { engine.Step(Frame); }).find("no particle system"),
              std::string::npos);
}

} // namespace

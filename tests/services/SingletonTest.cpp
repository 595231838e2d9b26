/*
 * Checks how Singleton::Instance() settles on one component: it makes one when none is there,
 * adopts a single active one, and replaces duplicates with a fresh one. Each test has its own
 * engine, so the copies it places are the ones that count.
 */
#include "services/Singleton.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

class Probe : public MyGame::Singleton<Probe> {
public:
    static constexpr std::string_view ClassName = "Probe";
};

TEST(SingletonTest, WithNoneInTheScenesOneIsMadeOnAnObjectNamedAfterTheClassThatOutlivesScenes) {
    Platform::Engine engine;
    Probe& made = Probe::Instance();
    EXPECT_EQ(made.GetGameObject().Name(), "Probe");
    EXPECT_EQ(made.GetGameObject().GetScene(), &engine.PersistentScene());
    EXPECT_EQ(&Probe::Instance(), &made);
}

TEST(SingletonTest, TheOneActiveCopyIsAdoptedAndRenamed) {
    Platform::Engine engine;
    // Were the inactive copy counted, the two would be duplicates and both destroyed, instead of
    // the second being adopted.
    engine.CreateObject("Inactive").AddComponent<Probe>().GetGameObject().SetActive(false);
    Probe& placed = engine.CreateObject("Placed").AddComponent<Probe>();
    EXPECT_EQ(&Probe::Instance(), &placed);
    EXPECT_EQ(placed.GetGameObject().Name(), "Probe");
}

TEST(SingletonTest, DuplicatesAreAllDestroyedWithAnErrorAndAFreshOneIsMade) {
    Platform::Engine engine;
    Probe& first = engine.CreateObject("First").AddComponent<Probe>();
    Probe& second = engine.CreateObject("Second").AddComponent<Probe>();
    Testing::LogCapture log;
    Probe& fresh = Probe::Instance();
    EXPECT_TRUE(log.Contains(
        "Class Probe exists multiple times in violation of singleton pattern. Destroying all copies"));
    EXPECT_TRUE(first.GetGameObject().IsDestroying());
    EXPECT_TRUE(second.GetGameObject().IsDestroying());
    EXPECT_NE(&fresh, &first);
    EXPECT_NE(&fresh, &second);
    // Until this step the duplicates are only marked, so first and second could still be read
    // above; afterwards they must not be used.
    engine.Step(0.1f);
    EXPECT_EQ(&Probe::Instance(), &fresh);

    // A destroyed instance counts as absent.
    engine.Destroy(fresh.GetGameObject());
    EXPECT_FALSE(Probe::HasInstance());
}

} // namespace

/*
 * Checks an object pool that makes its copies up front, hands them out in turn and takes them back
 * instead of destroying them. The tests spawn and release through the manager's static calls and
 * then look at the named pool in the fixture's manager. Spawning activates a copy and counts it as
 * used; releasing undoes both, at once or after a delay in game time. Growth, unloading, misuse
 * errors, the status log and copies destroyed behind the pool's back are covered too.
 */
#include "services/PoolManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::EntityGroup;
using MyGame::PoolManager;
using Platform::GameObject;
using Testing::LogCapture;

// A pool manager warmed with a world-object pool "Spark" (capacity 3) and a user-interface pool "Label"
// (capacity 2), as the start scene sets it up.
class PoolManagerTest : public ::testing::Test {
protected:
    // The groups are set while the build scope is still open. The tests count on full pools as
    // soon as this constructor ends, without stepping a frame.
    PoolManagerTest() {
        Platform::Engine::BuildScope build(m_Engine, &m_Engine.StartScene());
        m_Pools = &m_Engine.CreateObject("Pools").AddComponent<PoolManager>();
        m_Pools->SetEntityGroups({{"Spark", &m_Spark, 3, {}}, {"Label", &m_Label, 2, {}}});
    }

    // Dereferences the result of the lookup, so it is only for names that have a pool; after
    // unloading, ask PoolExist instead.
    const PoolManager::Pool& PoolOf(std::string_view name) const { return *m_Pools->FindPool(name); }

    Platform::Engine m_Engine;
    // The groups hold the addresses of these templates, so the templates must stay in place as
    // long as the pools may make copies.
    Platform::Prefab m_Spark{"Spark", [](Platform::Engine&, GameObject&) {}};
    Platform::Prefab m_Label{"Label", [](Platform::Engine&, GameObject&) {}, true};
    PoolManager* m_Pools = nullptr;
};

TEST_F(PoolManagerTest, WarmingMakesEveryCopyUpFrontKeptInactive) {
    ASSERT_TRUE(PoolManager::PoolExist("Spark"));
    EXPECT_EQ(PoolOf("Spark").Count(), 3u);
    EXPECT_EQ(PoolOf("Label").Count(), 2u);
    for (GameObject* copy : PoolOf("Spark").Items()) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), &m_Pools->GetTransform());
    }
}

TEST_F(PoolManagerTest, APoolThatRunsOutGrowsByOneCopyPerSpawnAndReportsIt) {
    std::vector<GameObject*> spawned;
    // Three copies are warmed and none is released, so the fourth spawn has to add one: 4 in total
    // and 4 in use.
    for (int i = 0; i < 4; ++i)
        spawned.push_back(&PoolManager::SpawnObject("Spark", {1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(PoolOf("Spark").Count(), 4u);
    EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 4u);
    for (GameObject* copy : spawned)
        EXPECT_TRUE(copy->ActiveSelf());

    LogCapture log;
    // Prints one line per pool when called directly, although logStatus is off.
    m_Pools->PrintStatus();
    EXPECT_TRUE(log.Contains("Object Pool for Prefab: Spark In Use: 4 Total 4"));
    EXPECT_TRUE(log.Contains("Object Pool for Prefab: Label In Use: 0 Total 2"));
}

TEST_F(PoolManagerTest, CopiesAreHandedOutRoundRobinAndReusedWithoutMakingNewOnes) {
    const std::vector<GameObject*> items = PoolOf("Spark").Items();
    GameObject& first = PoolManager::SpawnObject("Spark");
    GameObject& second = PoolManager::SpawnObject("Spark");
    EXPECT_EQ(&first, items[0]);
    EXPECT_EQ(&second, items[1]);
    PoolManager::ReleaseObject(first);
    // The search goes on after the last position it examined, wrapping round to the freed first copy.
    EXPECT_EQ(&PoolManager::SpawnObject("Spark"), items[2]);
    EXPECT_EQ(&PoolManager::SpawnObject("Spark"), items[0]);
    // Still three: a freed copy is looked for all the way round before the pool would grow.
    EXPECT_EQ(PoolOf("Spark").Count(), 3u);
}

TEST_F(PoolManagerTest, SpawnPlacesWorldCopiesByPositionAndUserInterfaceCopiesByAnchoredPosition) {
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // A position alone keeps the rotation the copy had.
    GameObject& first = *PoolOf("Spark").Items()[0];
    // Turned while still inactive. This relies on the first spawn handing out the first copy,
    // which the next line asserts.
    first.GetTransform().SetRotation(turned);
    ASSERT_EQ(&PoolManager::SpawnObject("Spark", {4.0f, 5.0f, 6.0f}), &first);
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(4.0f, 5.0f, 6.0f));
    // For unit quaternions a dot product of 1 means the same rotation, so this allows for
    // rounding.
    EXPECT_NEAR(glm::dot(first.GetTransform().Rotation(), turned), 1.0f, 1e-6f);

    const glm::quat other = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    GameObject& placed = PoolManager::SpawnObject("Spark", {1.0f, 2.0f, 3.0f}, other);
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(glm::dot(placed.GetTransform().Rotation(), other), 1.0f, 1e-6f);

    // Only x and y become the anchored position; the 99 in z plays no part in it.
    GameObject& label = PoolManager::SpawnObject("Label", {-150.0f, 149.0f, 99.0f});
    EXPECT_EQ(label.GetTransform().As<Platform::RectTransform>()->AnchoredPosition(),
              glm::vec2(-150.0f, 149.0f));

    // Takes the third and last warmed copy. With no arguments it stands at the origin with the
    // identity rotation.
    GameObject& atOrigin = PoolManager::SpawnObject("Spark");
    EXPECT_EQ(atOrigin.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::dot(atOrigin.GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f, 1e-6f);
}

TEST_F(PoolManagerTest, AReleaseWithoutAPositiveDelayIsImmediateAndAPositiveOneWaitsInGameTime) {
    // Both delays release inside the call, so the copy is inactive and free again without a frame
    // being stepped.
    for (const float delay : {0.0f, -1.0f}) {
        GameObject& copy = PoolManager::SpawnObject("Spark");
        PoolManager::ReleaseObject(copy, delay);
        EXPECT_FALSE(copy.ActiveSelf()) << delay;
        EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 0u) << delay;
    }

    GameObject& copy = PoolManager::SpawnObject("Spark");
    PoolManager::ReleaseObject(copy, 0.5f);
    // 0.25 + 0.125 = 0.375 is still short of 0.5, and the last step reaches it exactly. The steps
    // are binary fractions, so rounding cannot move the release to another frame.
    m_Engine.Step(0.25f);
    EXPECT_TRUE(copy.ActiveSelf());
    m_Engine.Step(0.125f);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 1u);
    m_Engine.Step(0.125f);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 0u);
    EXPECT_EQ(m_Pools->PendingReleases(), 0u);
}

TEST_F(PoolManagerTest, ReleasingTwiceOrReleasingAForeignObjectOnlyDeactivatesIt) {
    GameObject& copy = PoolManager::SpawnObject("Spark");
    // A second copy stays in use, so a release counted twice would show as 0 instead of 1.
    PoolManager::SpawnObject("Spark");
    PoolManager::ReleaseObject(copy);
    LogCapture log;
    // Switched on by hand, not spawned, so the pool still holds it as free; the release has only
    // the active state to undo.
    copy.SetActive(true);
    PoolManager::ReleaseObject(copy);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 1u);

    // Belongs to no pool, so releasing it switches it off without destroying it or logging
    // anything.
    GameObject& stranger = m_Engine.CreateObject("Stranger");
    PoolManager::ReleaseObject(stranger);
    EXPECT_FALSE(stranger.ActiveSelf());
    EXPECT_FALSE(stranger.IsDestroying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PoolManagerTest, UnloadingDestroysEveryCopyAndForgetsTheName) {
    GameObject& inUse = PoolManager::SpawnObject("Spark");
    // This reference turns false when its object is gone, so it can be tested after the
    // destruction, where a raw pointer could not be. The copy is in use, and unloading takes it
    // all the same.
    const Platform::Ref<GameObject> watched(&inUse);
    PoolManager::UnloadEntityGroup("Spark");
    EXPECT_FALSE(PoolManager::PoolExist("Spark"));
    EXPECT_EQ(m_Pools->EntityGroups().size(), 1u);
    EXPECT_EQ(Testing::ThrownMessage([] { PoolManager::SpawnObject("Spark"); }),
              "Pool for 'Spark' not created");
    m_Engine.Step(0.1f);
    EXPECT_FALSE(watched);
    PoolManager::UnloadEntityGroup("Spark"); // a name without a pool is ignored
    EXPECT_TRUE(PoolManager::PoolExist("Label"));
}

TEST_F(PoolManagerTest, TheTwoMisuseErrorsNameThePoolAndChangeNothing) {
    EXPECT_EQ(Testing::ThrownMessage([] {
                  PoolManager::SpawnObject("Nothing", {1.0f, 0.0f, 0.0f});
              }),
              "Pool for 'Nothing' not created");
    // Asks for 5 copies under a name already taken; the existing pool has to keep its 3.
    const EntityGroup duplicate{"Spark", &m_Spark, 5, {}};
    EXPECT_EQ(Testing::ThrownMessage([&] { PoolManager::AddEntityGroup(&duplicate); }),
              "Pool for 'Spark' has already been created");
    EXPECT_EQ(PoolOf("Spark").Count(), 3u);
    // The group went on the list before the warming failed.
    EXPECT_EQ(m_Pools->EntityGroups().size(), 3u);
    // A null group is ignored: it neither throws nor goes on the list.
    PoolManager::AddEntityGroup(nullptr);
    EXPECT_EQ(m_Pools->EntityGroups().size(), 3u);
}

TEST_F(PoolManagerTest, TheStatusIsPrintedOnlyInFramesAfterAChangeAndOnlyWhenAskedFor) {
    LogCapture log;
    m_Engine.Step(0.1f);
    EXPECT_TRUE(log.Lines().empty()) << "logStatus is off";

    m_Pools->logStatus = true;
    m_Engine.Step(0.1f); // the warming counts as a change
    // Two lines, one for each pool. Printing uses up the change, so the next frame stays silent.
    EXPECT_EQ(log.Lines().size(), 2u);
    log.Clear();
    m_Engine.Step(0.1f);
    EXPECT_TRUE(log.Lines().empty());

    GameObject& copy = PoolManager::SpawnObject("Spark");
    m_Engine.Step(0.1f);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Object Pool for Prefab: Spark In Use: 1 Total 3"));
    log.Clear();
    PoolManager::ReleaseObject(copy);
    m_Engine.Step(0.1f);
    EXPECT_TRUE(log.Contains("Object Pool for Prefab: Spark In Use: 0 Total 3"));
    log.Clear();
    PoolManager::UnloadEntityGroup("Label");
    m_Engine.Step(0.1f);
    EXPECT_TRUE(log.Lines().empty()) << "unloading is not a change the status reports";
}

TEST_F(PoolManagerTest, ACopyDestroyedOutsideThePoolIsNeverHandedOutAgain) {
    GameObject& doomed = *PoolOf("Spark").Items()[0];
    m_Engine.Destroy(doomed);
    m_Engine.Step(0.1f); // the copy's memory is gone now
    // The search starts at the first position, which is the lost copy, so this spawn throws
    // instead of moving on to a live one.
    const std::string message = Testing::ThrownMessage([] { PoolManager::SpawnObject("Spark"); });
    EXPECT_NE(message.find("Pool for 'Spark' holds a copy that was destroyed outside the pool"),
              std::string::npos)
        << message;
    // The failed spawn must not leave anything counted as in use.
    EXPECT_EQ(PoolOf("Spark").CountUsedItems(), 0u);
    // The live copies are still handed out, and unloading skips the lost one.
    EXPECT_EQ(&PoolManager::SpawnObject("Spark"), PoolOf("Spark").Items()[1]);
    PoolManager::UnloadEntityGroup("Spark");
    m_Engine.Step(0.1f);
    EXPECT_FALSE(PoolManager::PoolExist("Spark"));
}

} // namespace

/*
 * Checks that a scene's root list and object count stay right as objects are destroyed, moved to
 * the persistent scene and created, across two engine steps.
 */
#include "platform/world/Scene.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace {

using Platform::GameObject;

std::vector<std::string> RootNames(const Platform::Scene& scene) {
    std::vector<GameObject*> roots;
    scene.GetRootObjects(roots);
    std::vector<std::string> names;
    for (const GameObject* root : roots)
        names.push_back(root->Name());
    return names;
}

// Objects leave a scene in any order, destroyed or moved to another; those that stay keep their
// creation order and their count, and new ones come after them, however many have gone before.
TEST(SceneTest, ObjectsLeavingInAnyOrderLeaveTheOthersInCreationOrder) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.StartScene();
    // Counts are compared with this baseline, and names only at the list's tail, so objects
    // already in the scene don't matter.
    const std::size_t before = scene.ObjectCount();
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i)
        made.push_back(&engine.CreateObject(fmt::format("O{}", i)));
    engine.CreateObject("Child", &made[5]->GetTransform());
    EXPECT_EQ(scene.ObjectCount(), before + 9);

    engine.Destroy(*made[7]);
    engine.Destroy(*made[1]);
    engine.Destroy(*made[5]);
    engine.DontDestroyOnLoad(*made[3]);
    engine.Step(1.0f / 60.0f);
    // Of the nine, O7, O1, O5 with its child, and the moved O3 are gone: 9 - 5 = 4.
    EXPECT_EQ(scene.ObjectCount(), before + 4);
    std::vector<std::string> expected{"O0", "O2", "O4", "O6"};
    std::vector<std::string> names = RootNames(scene);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()), expected);
    EXPECT_EQ(made[3]->GetScene(), &engine.PersistentScene());

    for (int i = 8; i < 12; ++i) {
        engine.CreateObject(fmt::format("O{}", i));
        expected.push_back(fmt::format("O{}", i));
    }
    // O0 outlived the first round, so its pointer still holds; the list becomes 4 + 4 - 1 = 7
    // names.
    engine.Destroy(*made[0]);
    engine.Step(1.0f / 60.0f);
    expected.erase(expected.begin());
    names = RootNames(scene);
    // Stops the test here if names are too few, since the subtraction below would step before the
    // vector's beginning.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end()),
        expected);
    EXPECT_EQ(scene.ObjectCount(), before + expected.size());
}

} // namespace

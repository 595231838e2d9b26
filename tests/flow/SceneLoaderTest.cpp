/*
 * Drives the scene loader on a real engine whose clock moves only when a test steps it. Each test
 * queues loads or unloads, steps past the delay, then checks the callback counts and which scenes
 * the engine holds. The engine member must stay declared before the loader reference, because
 * members initialise in that order and Instance() needs a living engine.
 */
#include "flow/SceneLoader.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using MyGame::SceneLoader;

// An engine with two empty content scenes, "A" and "B".
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        for (const char* name : {"A", "B"})
            m_Engine.Scenes().Register(name, [](Platform::Engine&, Platform::Scene&) {});
    }
    bool Loaded(const char* name) { return m_Engine.Scenes().GetSceneByName(name) != nullptr; }
    void StepSeconds(float seconds) {
        // 0.125 is exact in binary, so the sum never drifts: 1.0f gives exactly 8 steps.
        for (float t = 0.0f; t < seconds; t += 0.125f)
            m_Engine.Step(0.125f);
    }

    Platform::Engine m_Engine;
    SceneLoader& m_Loader = SceneLoader::Instance();
};

TEST_F(SceneLoaderTest, ALoadCallsBackNoEarlierThanASecondLaterAndAnUnloadAsSoonAsItIsDone) {
    int loads = 0;
    m_Loader.Load("A", [&] { ++loads; });
    EXPECT_FALSE(Loaded("A"));
    StepSeconds(1.0f);
    EXPECT_EQ(loads, 0);
    StepSeconds(1.0f);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Loaded("A"));
    EXPECT_EQ(m_Loader.LoadSceneProgress(), 1.0f);

    int unloads = 0;
    m_Loader.Unload("A", [&] { ++unloads; });
    StepSeconds(1.0f);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(Loaded("A"));
    m_Loader.Load("B");
    m_Loader.Unload("B");
    StepSeconds(2.0f);
    EXPECT_TRUE(Loaded("B")) << "a load without callback still loads; the unload came too early";
}

TEST_F(SceneLoaderTest, TwoLoadsInOneFrameBothLoadAndBothCallTheSecondCallback) {
    int first = 0;
    int second = 0;
    m_Loader.Load("A", [&] { ++first; });
    m_Loader.Load("B", [&] { ++second; });
    StepSeconds(2.0f);
    EXPECT_TRUE(Loaded("A"));
    EXPECT_TRUE(Loaded("B"));
    EXPECT_EQ(first, 0);
    // The second Load replaces the pending callback, and each finished load calls whichever is
    // current, hence 0 and 2.
    EXPECT_EQ(second, 2);
}

TEST_F(SceneLoaderTest, UnknownOrUnloadedScenesGiveTheEnginesErrorAndNoCallback) {
    Testing::LogCapture log;
    int calls = 0;
    m_Loader.Load("Nowhere", [&] { ++calls; });
    m_Loader.Unload("A", [&] { ++calls; });
    StepSeconds(2.0f);
    EXPECT_EQ(calls, 0);
    // One error comes from the unregistered name and one from unloading a scene that was not
    // loaded.
    EXPECT_EQ(log.Count(Platform::Debug::Level::Error), 2);
}

} // namespace

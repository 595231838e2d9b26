/*
 * Checks that GameFlow::Current() finds the live controller through the interface alone, and
 * throws a clear message when there is none. A counting controller stands in for the game and
 * records the calls that reach it.
 */
#include "services/GameFlow.h"

#include <gtest/gtest.h>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "services/Singleton.h"
#include "support/ThrownMessage.h"

namespace {

// A controller that counts what the modes ask of it.
class CountingFlow : public MyGame::Singleton<CountingFlow, MyGame::GameFlow> {
public:
    static constexpr std::string_view ClassName = "CountingFlow";
    void OnMainBgTapped() override { ++taps; }
    void StartCompetition() override {}
    void GotoNextLevel() override {}
    void EndCompetition() override { ++ends; }
    bool ResetProgress() override { return false; }

    int taps = 0;
    int ends = 0;
};

TEST(GameFlowTest, TheModesReachTheLiveControllerAndFailLoudlyWithoutOne) {
    Platform::Engine engine;
    EXPECT_EQ(Testing::ThrownMessage([] { MyGame::GameFlow::Current(); }),
              "No game controller is running: the start scene must make one");

    CountingFlow& flow = engine.CreateObject("Game").AddComponent<CountingFlow>();
    MyGame::GameFlow::Current().OnMainBgTapped();
    MyGame::GameFlow::Current().EndCompetition();
    EXPECT_EQ(flow.taps, 1);
    EXPECT_EQ(flow.ends, 1);
    EXPECT_FALSE(MyGame::GameFlow::Current().ResetProgress());
    // Current() found the controller without going through Instance(), so the singleton still
    // holds no instance.
    EXPECT_FALSE(CountingFlow::HasInstance()) << "reaching it through the interface adopts nothing";

    // No step follows, so the object is only marked for destruction, and Current() must already
    // refuse it.
    engine.Destroy(flow.GetGameObject());
    EXPECT_EQ(Testing::ThrownMessage([] { MyGame::GameFlow::Current(); }),
              "No game controller is running: the start scene must make one")
        << "a controller on its way out is not current";
}

} // namespace

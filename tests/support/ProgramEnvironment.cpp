#include <gtest/gtest.h>

#include "content/StreaklineGame.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"

namespace {

// What the program gives the engine at start, given once for every test: the data folder's name after
// the game, and the shipped resources. Tests that make a Session have it given again by the session.
class ProgramEnvironment : public testing::Environment {
public:
    void SetUp() override {
        const std::string name = MyGame::StreaklineGame().Name();
        Platform::DataFolder::SetApplication(name, name);
        Platform::Resources::SetRoot(STREAKLINE_RESOURCE_DIR);
    }
};

[[maybe_unused]] testing::Environment* const g_ProgramEnvironment =
    testing::AddGlobalTestEnvironment(new ProgramEnvironment);

} // namespace

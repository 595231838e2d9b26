/*
 * Checks where the program's data folder lies and when it is created. Locate works the path out
 * from XDG_DATA_HOME and HOME, Path also creates the folder, and an override replaces the located
 * place until it is cleared. Environment and override belong to the whole process, so the guard
 * class and the fixture put them back after use, and tests that change them must not run side by
 * side in one process.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using Platform::DataFolder;
using testing::HasSubstr;

namespace {

// Sets or unsets an environment variable and puts the old value back at the end.
class EnvironmentVariable {
public:
    // The name is kept as a pointer, so it must outlive this object; the tests pass literals. An
    // empty optional unsets the variable, while an empty string sets it to nothing.
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : m_Name(name) {
        // The old value is copied before Set runs, because changing the environment may invalidate
        // the pointer getenv gave. Null means the variable was not set, and m_Old then stays
        // empty.
        if (const char* old = std::getenv(name))
            m_Old = old;
        Set(value);
    }
    ~EnvironmentVariable() { Set(m_Old); }
    // A copy would put the old value back a second time, perhaps over a later change.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(m_Name, value->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

    const char* m_Name;
    // Empty when the variable did not exist before, so that the destructor unsets it again instead
    // of leaving an empty value.
    std::optional<std::string> m_Old;
};

// Clears the override at the end, whatever the test set.
class DataFolderTest : public testing::Test {
protected:
    // Runs before m_Dir is destroyed, so the override is gone before the folder it may name.
    ~DataFolderTest() override { DataFolder::SetOverride({}); }

    Testing::TempDir m_Dir;
};

} // namespace

TEST_F(DataFolderTest, LocateFollowsTheEnvironmentRules) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string organisation;
        std::string application;
        std::string expected;
    };
    // XDG_DATA_HOME counts just when it is an absolute path; unset, empty or relative, it gives
    // way to .local/share under HOME. An empty organisation drops its level, so "/xdg" with "App"
    // gives "/xdg/App/". The result ends in one slash whether or not the variable did.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "Streakline", "Streakline", "/xdg/data/Streakline/Streakline/"},
        {"/xdg/data/", "/home/ann", "Org", "App", "/xdg/data/Org/App/"},
        {std::nullopt, "/home/ann", "Streakline", "Streakline",
         "/home/ann/.local/share/Streakline/Streakline/"},
        {"", "/home/ann", "Org", "App", "/home/ann/.local/share/Org/App/"},
        {"relative/data", "/home/ann", "Org", "App", "/home/ann/.local/share/Org/App/"},
        {"/xdg", std::nullopt, "Org", "App", "/xdg/Org/App/"},
        {"/xdg", "/home/ann", "", "App", "/xdg/App/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with the round, so no case sees the variables of the one before.
        const EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
        const EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(DataFolder::Locate(c.organisation, c.application).string(), c.expected);
    }
}

TEST_F(DataFolderTest, LocateRefusesWhenNoPlaceOrNameIsUsable) {
    {
        const EnvironmentVariable xdg("XDG_DATA_HOME", "relative");
        const EnvironmentVariable home("HOME", std::nullopt);
        EXPECT_THAT(Testing::ThrownMessage([] { DataFolder::Locate(); }),
                    HasSubstr("neither XDG_DATA_HOME nor HOME is set"));
    }
    // A usable place, so the refusals below can come just from the names. An empty application is
    // refused, although an empty organisation is allowed.
    const EnvironmentVariable xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_THROW(DataFolder::Locate("Org", ""), Platform::Error);
    EXPECT_THAT(Testing::ThrownMessage([] { DataFolder::Locate("Org", "a/b"); }), HasSubstr("'a/b'"));
    EXPECT_THROW(DataFolder::Locate("..", "App"), Platform::Error);
}

TEST_F(DataFolderTest, PathCreatesTheLocatedFolder) {
    const EnvironmentVariable xdg("XDG_DATA_HOME", m_Dir.Path().string());
    const std::filesystem::path folder = DataFolder::Path();
    // The empty last part makes the expected path end in a slash. Paths compare part by part, so
    // without it they would differ.
    EXPECT_EQ(folder, m_Dir.Path() / "Streakline" / "Streakline" / "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataFolder::Path(), folder) << "an existing folder is fine";
}

TEST_F(DataFolderTest, AnOverrideWinsIsMadeAbsoluteAndCanBeCleared) {
    const EnvironmentVariable xdg("XDG_DATA_HOME", (m_Dir.Path() / "xdg").string());
    // The "." in the middle must be gone from the result, so the override is normalised as well as
    // made absolute.
    DataFolder::SetOverride(m_Dir.Path() / "custom" / "." / "saves");
    EXPECT_EQ(DataFolder::Path(), m_Dir.Path() / "custom" / "saves" / "");
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir.Path() / "custom" / "saves"));

    DataFolder::SetOverride("relative");
    // Looks at the stored override without calling Path, which would create the folder in the
    // working directory.
    EXPECT_EQ(*DataFolder::Override(), std::filesystem::current_path() / "relative" / "");

    DataFolder::SetOverride({});
    EXPECT_FALSE(DataFolder::Override());
    EXPECT_EQ(DataFolder::Path(), m_Dir.Path() / "xdg" / "Streakline" / "Streakline" / "");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    Testing::FaultyFileSystem layer;
    // Declared after the layer and so destroyed before it; the replaced file layer must live as
    // long as this scope.
    const auto scope = Platform::FileSystem::Replace(layer);
    const std::filesystem::path folder = m_Dir.Path() / "unreachable";
    layer.SetMissingFolder(folder);
    DataFolder::SetOverride(folder);
    // The message shows the folder with the slash added to it, which the path given above does not
    // have.
    EXPECT_THAT(Testing::ThrownMessage([] { DataFolder::Path(); }),
                HasSubstr("Cannot create the folder '" + folder.string() + "/'"));
}

/*
 * Checks how a name without an extension leads to the text of a file below a root folder. A
 * missing file gives no value, while a path that would leave the root throws. The root is shared
 * by the whole process, so the fixture saves it, sets its own and puts the old one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/base/Error.h"
#include "platform/io/Resources.h"

namespace {

using Platform::Resources;

TEST(Resources, RootStartsAtTheBuildsResourceFolder) {
    EXPECT_EQ(Resources::Root(), std::filesystem::path(STREAKLINE_RESOURCE_DIR));
}

// Points the resources at a fresh folder and puts the previous root back afterwards.
class ResourcesInFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_Previous = Resources::Root();
        // The random number keeps test runs at the same time out of each other's folder.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("streakline-resources-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_Folder / "GameData");
        Resources::SetRoot(m_Folder);
    }
    void TearDown() override {
        Resources::SetRoot(m_Previous);
        std::filesystem::remove_all(m_Folder);
    }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps \r\n as written, and the unnamed stream closes at the end of the
        // statement, so the text can be loaded right away.
        std::ofstream(m_Folder / name, std::ios::binary) << text;
    }

    std::filesystem::path m_Folder;
    std::filesystem::path m_Previous;
};

TEST_F(ResourcesInFolder, TriesCsvThenTxtThenJson) {
    // The files are added from the last choice to the first, so each new one must win over those
    // already there.
    Write("GameData/Trails.json", "json");
    EXPECT_EQ(Resources::LoadText("GameData/Trails"), "json");
    Write("GameData/Trails.txt", "txt");
    EXPECT_EQ(Resources::LoadText("GameData/Trails"), "txt");
    Write("GameData/Trails.csv", "\xEF\xBB\xBFId\r\n1\r\n");
    EXPECT_EQ(Resources::LoadText("GameData/Trails"), "\xEF\xBB\xBFId\r\n1\r\n");
    EXPECT_EQ(Resources::Root(), m_Folder);
}

TEST_F(ResourcesInFolder, MissingResourceIsNone) {
    Write("GameData/Trails.csv", "");
    // An empty file is still a found resource: its text is empty, which differs from no value.
    EXPECT_EQ(Resources::LoadText("GameData/Trails"), "");
    EXPECT_EQ(Resources::LoadText("GameData/Other"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("GameData"), std::nullopt);
    // Two dots inside a longer name are no step to the parent folder, so this is just a missing
    // resource.
    EXPECT_EQ(Resources::LoadText("Game..Data/Trails"), std::nullopt);
}

TEST_F(ResourcesInFolder, RejectsPathsThatLeaveTheRoot) {
    // The last path is refused although it would lead back to the root itself.
    for (const char* path : {"", "/etc/passwd", "../Trails", "GameData/../../Trails", "GameData/.."})
        EXPECT_THROW(Resources::LoadText(path), Platform::Error) << path;
    EXPECT_THROW(Resources::SetRoot(""), Platform::Error);
}

} // namespace

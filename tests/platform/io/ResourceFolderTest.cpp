/*
 * Checks the search for the folder with the game's resources. Candidates turns a set of Places
 * into an ordered list of folders without needing them to exist, and Find takes the first of them
 * that holds the marker, or throws an error naming the folders tried. The tests start from the
 * made-up installation that Installed returns and change single fields of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/io/ResourceFolder.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

namespace {

using Platform::ResourceFolder;
using Paths = std::vector<std::filesystem::path>;

// Just the list of data folders varies by argument. No folder is chosen, so the full search
// applies, and the tests overwrite other fields as they need.
ResourceFolder::Places Installed(std::optional<std::string> dataDirs) {
    return {.application = "game",
            .marker = "GameData",
            .chosen = std::nullopt,
            .executableFolder = "/opt/game/bin",
            .dataDirs = std::move(dataDirs),
            .installedDataFolder = "/usr/local/share"};
}

TEST(ResourceFolder, LooksBesideTheProgramThenInTheDataFoldersThenInTheBuildsPrefix) {
    struct Case {
        std::optional<std::string> dataDirs;
        Paths expected;
    };
    // Unset and empty lists both stand for /usr/local/share and /usr/share. The installed prefix
    // is also /usr/local/share here, and it is listed once, at its earlier place. In the third
    // case the relative and the empty entry are skipped, and /opt/game/share adds nothing because
    // the place beside the program already gave that folder.
    const std::vector<Case> cases = {
        {std::nullopt,
         {"/opt/game/bin/resources", "/opt/game/share/game", "/usr/local/share/game", "/usr/share/game"}},
        {"", {"/opt/game/bin/resources", "/opt/game/share/game", "/usr/local/share/game", "/usr/share/game"}},
        {"/srv/data/:relative/data::/opt/game/share",
         {"/opt/game/bin/resources", "/opt/game/share/game", "/srv/data/game", "/usr/local/share/game"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ResourceFolder::Candidates(Installed(test.dataDirs)), test.expected)
            << test.dataDirs.value_or("(unset)");
}

TEST(ResourceFolder, TheChosenFolderIsTheOnlyOneLookedAt) {
    ResourceFolder::Places places = Installed(std::nullopt);
    // Taken as it stands: it remains relative, and neither "resources" nor the application's name
    // is added.
    places.chosen = "here/resources";
    EXPECT_EQ(ResourceFolder::Candidates(places), Paths{"here/resources"});
    places = Installed(std::nullopt);
    // Without a program folder both places derived from it drop out, so the list begins with the
    // data folders.
    places.executableFolder.clear();
    EXPECT_EQ(ResourceFolder::Candidates(places).front(), "/usr/local/share/game") << "no program folder";
}

TEST(ResourceFolder, FindsTheFirstFolderThatHoldsTheData) {
    const Testing::TempDir dir;
    // This folder comes first in the search and exists, but it lacks GameData, so Find must pass
    // over it to share/game beside bin.
    dir.Write("bin/resources/Other.csv", "");
    dir.Write("share/game/GameData/Trails.csv", "");
    dir.Write("system/game/GameData/Trails.csv", "");
    ResourceFolder::Places places = Installed((dir.Path() / "system").string());
    places.executableFolder = dir.Path() / "bin";
    EXPECT_EQ(ResourceFolder::Find(places), dir.Path() / "share/game");
    std::filesystem::remove_all(dir.Path() / "share");
    EXPECT_EQ(ResourceFolder::Find(places), dir.Path() / "system/game");
}

TEST(ResourceFolder, NoFolderWithTheDataIsAnErrorNamingEveryFolderTried) {
    const Testing::TempDir dir;
    dir.Write("chosen/Readme.txt", "");
    // The test relies on none of the candidates, among them /opt/game/share/game and
    // /usr/local/share/game, holding GameData on the machine it runs on.
    ResourceFolder::Places places = Installed("/nowhere/a:/nowhere/b");
    const std::string message = Testing::ThrownMessage([&] { ResourceFolder::Find(places); });
    for (const std::filesystem::path& folder : ResourceFolder::Candidates(places))
        EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
    // The message must also mention the option for choosing a folder.
    EXPECT_NE(message.find("--resources"), std::string::npos) << message;
    // The chosen folder exists but lacks the marker. That is an error, with no fallback to the
    // other places.
    places.chosen = dir.Path() / "chosen";
    EXPECT_THROW(ResourceFolder::Find(places), Platform::Error) << "a chosen folder without the data";
}

TEST(ResourceFolder, TheProgramsFolderHoldsTheRunningProgram) {
    const std::filesystem::path folder = ResourceFolder::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // Ties the test to the file name of the test program; renaming that build target means
    // changing it here.
    EXPECT_TRUE(std::filesystem::exists(folder / "streakline_tests"));
}

} // namespace

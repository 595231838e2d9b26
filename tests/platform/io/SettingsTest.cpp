/*
 * Runs the static settings calls against a throwaway data folder and compares the exact text of
 * Settings.json after reads, single sets and player choices. The fixture redirects the data folder
 * before a test body starts, so Settings is used without an object and the file is the state the
 * calls share. SetInt stores what the game keeps by itself and holds back from a file with bad
 * content, while SetChoices writes over it and so opens the way for later sets.
 */
#include <array>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Settings.h"
#include "support/FaultyFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using Platform::Settings;
using testing::HasSubstr;

namespace {

class SettingsTest : public testing::Test {
protected:
    // The member directory is built before this body runs and destroyed after the destructor's
    // body, so the override never names a folder that is already gone.
    SettingsTest() { Platform::DataFolder::SetOverride(m_Dir.Path()); }
    ~SettingsTest() override { Platform::DataFolder::SetOverride({}); }

    Testing::TempDir m_Dir;
};

} // namespace

TEST_F(SettingsTest, AnAbsentSettingGivesTheDefaultAndASetOneIsWrittenAtOnce) {
    EXPECT_FALSE(Settings::HasKey("ShowClickGuide"));
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 0), 0);
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", -5), -5);
    EXPECT_EQ(m_Dir.Names(), std::vector<std::string>{}) << "reading makes no file";

    Settings::SetInt("ShowClickGuide", 1);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"ShowClickGuide":1})");
    Settings::SetInt("Volume", -7);
    Settings::SetInt("ShowClickGuide", 1);
    // A set takes the member out and appends it, even with an unchanged value, so ShowClickGuide
    // now follows Volume.
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"Volume":-7,"ShowClickGuide":1})");
    EXPECT_TRUE(Settings::HasKey("ShowClickGuide"));
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 0), 1);
    EXPECT_EQ(Settings::GetInt("Volume", 0), -7);
}

TEST_F(SettingsTest, AFileThatDoesNotReadGivesTheDefaultsAndOnlyTheChoicesWriteOverIt) {
    const std::string broken = R"({"ShowClickGuide":)";
    m_Dir.Write("Settings.json", broken);
    const std::string file = Settings::FilePath().string();
    const Testing::LogCapture log;
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 0), 0);
    EXPECT_EQ(Settings::GetInt("Volume", 4), 4);
    EXPECT_FALSE(Settings::HasKey("ShowClickGuide"));
    ASSERT_EQ(log.Count(Platform::Debug::Level::Warning), 1) << "one warning for the file";
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(file));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("does not parse"));

    // What the game keeps by itself waits for the file to be mended or replaced by a choice.
    Settings::SetInt("ShowClickGuide", 1);
    // The set was dropped without an exception and, as the count below shows, without a second
    // warning.
    EXPECT_EQ(m_Dir.Read("Settings.json"), broken);
    const Settings::Value choices[] = {{"Sound", 0}, {"Music", 1}};
    Settings::SetChoices(choices);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"Sound":0,"Music":1})");
    EXPECT_EQ(log.Count(Platform::Debug::Level::Warning), 1);
    Settings::SetInt("ShowClickGuide", 1);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"Sound":0,"Music":1,"ShowClickGuide":1})");
}

TEST_F(SettingsTest, AValueThatIsNotA32BitIntegerInItsRangeGivesTheDefaultWithAWarningNamingTheKey) {
    // Big is 2^32: cut to 32 bits it would become 0, which lies within 0 to 5 and would pass
    // unnoticed. Level is a proper integer that fails on the range alone.
    const std::string stored = R"({"ShowClickGuide":"yes","Big":4294967296,"Half":0.5,"Level":9,"Fine":2})";
    m_Dir.Write("Settings.json", stored);
    const Testing::LogCapture log;
    // ShowClickGuide is read twice, so five bad reads must give four warnings, in the order of the
    // first reads.
    for (const char* key : {"ShowClickGuide", "Big", "Half", "Level", "ShowClickGuide"})
        EXPECT_EQ(Settings::GetInt(key, 3, 0, 5), 3) << key;
    EXPECT_EQ(Settings::GetInt("Fine", 3, 0, 5), 2);
    ASSERT_EQ(log.Count(Platform::Debug::Level::Warning), 4) << "one for each key";
    for (int i = 0; i < 4; ++i) {
        EXPECT_THAT(log.Lines()[i].text, HasSubstr(Settings::FilePath().string()));
        EXPECT_THAT(
            log.Lines()[i].text,
            HasSubstr("key '" + std::string(std::array{"ShowClickGuide", "Big", "Half", "Level"}[i]) + "'"));
    }
    EXPECT_THAT(log.Lines()[3].text, HasSubstr("holds 9"));
    EXPECT_EQ(m_Dir.Read("Settings.json"), stored);

    // The game's own values wait for the player's choices, which leave the other members as written.
    Settings::SetInt("Other", 1);
    EXPECT_EQ(m_Dir.Read("Settings.json"), stored);
    const Settings::Value choice[] = {{"Level", 4}};
    Settings::SetChoices(choice);
    // Level left its old place and went to the end; the unreadable members keep their text and
    // order.
    const std::string chosen = R"({"ShowClickGuide":"yes","Big":4294967296,"Half":0.5,"Fine":2,"Level":4})";
    EXPECT_EQ(m_Dir.Read("Settings.json"), chosen);
    Settings::SetInt("Other", 1);
    EXPECT_EQ(m_Dir.Read("Settings.json"), chosen.substr(0, chosen.size() - 1) + R"(,"Other":1})");
}

TEST_F(SettingsTest, AFailedSetKeepsThePreviousFile) {
    Settings::SetInt("ShowClickGuide", 0);
    // Installed after the first set, so that write reaches the disk and leaves a file to keep.
    Testing::FaultyFileSystem layer;
    const auto scope = Platform::FileSystem::Replace(layer);
    layer.FailStep(Platform::FileSystem::Step::Sync);
    EXPECT_THAT(Testing::ThrownMessage([] { Settings::SetInt("ShowClickGuide", 1); }),
                HasSubstr("fsync failed"));
    // The default 5 differs from both the old 0 and the new 1, so a lost file cannot pass for a
    // kept one.
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 5), 0);
    EXPECT_EQ(m_Dir.Names(), std::vector<std::string>{"Settings.json"});
}

/*
 * Checks integer settings that are read with a caller-supplied default and saved to Settings.json
 * on each set. The tests call static functions on Settings and compare the raw file in a temporary
 * data folder, which the fixture installs before each test and removes after it. A default stands
 * in for an absent key only; a damaged file or an unusable value is an error, and a failed set
 * leaves the earlier file in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/DataFolder.h"
#include "platform/base/Error.h"
#include "platform/io/Settings.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using Platform::Settings;
using testing::HasSubstr;

namespace {

class SettingsTest : public testing::Test {
protected:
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
    // Setting the same value again still moves the key to the end, so Volume comes first in the
    // file afterwards.
    Settings::SetInt("ShowClickGuide", 1);
    EXPECT_EQ(m_Dir.Read("Settings.json"), R"({"Volume":-7,"ShowClickGuide":1})");
    EXPECT_TRUE(Settings::HasKey("ShowClickGuide"));
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 0), 1);
    EXPECT_EQ(Settings::GetInt("Volume", 0), -7);
}

TEST_F(SettingsTest, ABrokenFileIsAnErrorNamingItAndIsNeverOverwritten) {
    const std::string broken = R"({"ShowClickGuide":)";
    m_Dir.Write("Settings.json", broken);
    const std::string file = Settings::FilePath().string();
    EXPECT_THAT(Testing::ThrownMessage([] { Settings::GetInt("ShowClickGuide", 0); }), HasSubstr(file));
    EXPECT_THAT(Testing::ThrownMessage([] { Settings::HasKey("ShowClickGuide"); }), HasSubstr(file));
    // A set keeps the other keys, so it has to read the file first and fails there, before
    // anything could replace the broken text.
    EXPECT_THAT(Testing::ThrownMessage([] { Settings::SetInt("ShowClickGuide", 1); }), HasSubstr(file));
    EXPECT_EQ(m_Dir.Read("Settings.json"), broken);
}

TEST_F(SettingsTest, AValueThatIsNotA32BitIntegerIsAnErrorNamingTheKey) {
    // One value of the wrong kind, one that is 2^32 and so too large, and one with a fraction. The
    // default of 0 must not hide them.
    m_Dir.Write("Settings.json", R"({"ShowClickGuide":"yes","Big":4294967296,"Half":0.5})");
    for (const char* key : {"ShowClickGuide", "Big", "Half"})
        EXPECT_THAT(Testing::ThrownMessage([&] { Settings::GetInt(key, 0); }),
                    HasSubstr("key '" + std::string(key) + "'"));
}

TEST_F(SettingsTest, AFailedSetKeepsThePreviousFile) {
    // Runs before the substitute layer is installed, so this set succeeds and leaves a file to
    // protect.
    Settings::SetInt("ShowClickGuide", 0);
    Testing::FaultyFileSystem layer;
    const auto scope = Platform::FileSystem::Replace(layer);
    layer.FailStep(Platform::FileSystem::Step::Sync);
    EXPECT_THAT(Testing::ThrownMessage([] { Settings::SetInt("ShowClickGuide", 1); }),
                HasSubstr("fsync failed"));
    // The default of 5 differs from the stored 0, so the result shows that the old value was read
    // and not replaced by the default.
    EXPECT_EQ(Settings::GetInt("ShowClickGuide", 5), 0);
    EXPECT_EQ(m_Dir.Names(), std::vector<std::string>{"Settings.json"});
}

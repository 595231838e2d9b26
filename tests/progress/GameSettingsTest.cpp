/*
 * Drives the sound, music and vibration switches through a table of settings files, from a
 * well-formed one to a folder or a pipe in the file's place. Each case starts in a new data
 * folder, applies the file to an Audio, loads it a second time, and then switches sound off. The
 * reading comes first because it must leave the file alone, which can only be checked before Set
 * writes to it. One log capture spans the whole case, so a repeated warning would show.
 */
#include "progress/GameSettings.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using MyGame::GameSettings;

namespace {

// There is no folder until Fresh is called, so a test has to call it before it touches a file. The
// destructor clears the override while the last folder still exists.
class GameSettingsTest : public testing::Test {
protected:
    ~GameSettingsTest() override { Platform::DataFolder::SetOverride({}); }

    // A fresh data folder, so each file is a new one to warn about.
    void Fresh() {
        // Destroys the folder of the case before and then makes the new one; the override names
        // the old path until the next line.
        m_Dir.emplace();
        Platform::DataFolder::SetOverride(m_Dir->Path());
    }
    std::string Read() const { return m_Dir->Read("Settings.json"); }

    std::optional<Testing::TempDir> m_Dir;
};

int CountWarnings(const Testing::LogCapture& log) {
    return log.Count(Platform::Debug::Level::Warning);
}

} // namespace

// Preferences are never progress: whatever of the file cannot be read plays at its default with one
// warning naming the file (and the key), and the file stays as it is until the player sets a switch,
// which writes the switches in use over what did not read and keeps the members that did.
TEST_F(GameSettingsTest, WhatCannotBeReadPlaysAtItsDefaultAndStaysUntilTheSwitchesAreSet) {
    enum class Make { Text, Folder, DeviceLink, Pipe, Oversized };
    struct Case {
        const char* what;
        Make make;
        const char* text;
        // An empty {} stands for the defaults, which are all three switches on.
        GameSettings::Switches loaded;
        const char* warning; // empty: no warning
        const char* written; // after switching sound off; null when that store fails
    };
    // The table keeps pointers into this string, so it has to outlive the cases and stay
    // unchanged.
    const std::string defaults = R"({"Sound":0,"Music":1,"Vibration":1})";
    // Each switch is judged by itself. With Music 2, Vibration 0 and Volume 7, Music plays at its
    // default, Vibration stays off, and the store keeps Volume in front of the three switches
    // written anew.
    const Case cases[] = {
        {"well formed",
         Make::Text,
         R"({"ShowClickGuide":1,"Sound":1,"Music":0,"Vibration":0})",
         {true, false, false},
         "",
         R"({"ShowClickGuide":1,"Sound":0,"Music":0,"Vibration":0})"},
        {"empty", Make::Text, "", {}, "does not parse", defaults.c_str()},
        {"only spaces", Make::Text, " \n", {}, "does not parse", defaults.c_str()},
        {"cut short", Make::Text, R"({"Sound":0,"Music":)", {}, "does not parse", defaults.c_str()},
        {"an array", Make::Text, "[0,0,0]", {}, "not a JSON object", defaults.c_str()},
        {"null", Make::Text, "null", {}, "not a JSON object", defaults.c_str()},
        {"a string for a switch",
         Make::Text,
         R"({"Sound":"loud","Music":0})",
         {true, false, true},
         "key 'Sound'",
         R"({"Sound":0,"Music":0,"Vibration":1})"},
        {"a switch out of range",
         Make::Text,
         R"({"Music":2,"Vibration":0,"Volume":7})",
         {true, true, false},
         "key 'Music' holds 2",
         R"({"Volume":7,"Sound":0,"Music":1,"Vibration":0})"},
        {"a negative switch",
         Make::Text,
         R"({"Vibration":-1})",
         {},
         "key 'Vibration' holds -1",
         defaults.c_str()},
        {"a fraction", Make::Text, R"({"Vibration":0.5})", {}, "key 'Vibration'", defaults.c_str()},
        {"beyond 32 bits", Make::Text, R"({"Sound":4294967296})", {}, "key 'Sound'", defaults.c_str()},
        {"a folder", Make::Folder, "", {}, "not a regular file", nullptr},
        {"a link to a device", Make::DeviceLink, "", {}, "not a regular file", defaults.c_str()},
        {"a pipe", Make::Pipe, "", {}, "not a regular file", defaults.c_str()},
        {"over the read limit", Make::Oversized, "", {}, "larger than 1 MiB", defaults.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const std::filesystem::path file = Platform::Settings::FilePath();
        std::string text = c.text;
        switch (c.make) {
        case Make::Text:
            m_Dir->Write("Settings.json", text);
            break;
        case Make::Folder:
            std::filesystem::create_directory(file);
            break;
        case Make::DeviceLink:
            // This device never ends, so reading it like a plain file would not stop by itself.
            std::filesystem::create_symlink("/dev/zero", file);
            break;
        case Make::Pipe:
            // Nobody writes to this pipe, so simply opening it to read would block the test for
            // good.
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            break;
        case Make::Oversized:
            // Two bytes over the limit because of the braces. The text is valid JSON, so its size
            // is the one thing to refuse.
            text = "{" + std::string(Platform::FileSystem::ReadLimit, ' ') + "}";
            m_Dir->Write("Settings.json", text);
            break;
        }
        // For the link and the pipe only the kind of file is checked, since reading either one
        // here would hang.
        const auto untouched = [&] {
            switch (c.make) {
            case Make::Text:
            case Make::Oversized:
                return Read() == text;
            case Make::Folder:
                return std::filesystem::is_directory(file);
            case Make::DeviceLink:
                return std::filesystem::is_symlink(file);
            case Make::Pipe:
                return std::filesystem::is_fifo(file);
            }
            return false;
        };

        const Testing::LogCapture log;
        Platform::Audio audio([] { return 0.0; });
        GameSettings::Apply(audio);
        // A second read of the same file, there to show that it does not warn again.
        const GameSettings::Switches again = GameSettings::Load();
        EXPECT_EQ(audio.SoundEnabled(), c.loaded.sound);
        EXPECT_EQ(audio.MusicEnabled(), c.loaded.music);
        EXPECT_EQ(audio.VibrationEnabled(), c.loaded.vibration);
        EXPECT_EQ(again.music, c.loaded.music);
        if (*c.warning == '\0') {
            EXPECT_EQ(CountWarnings(log), 0);
        } else {
            // ASSERT, because the lines below index the first entry and need it to exist.
            ASSERT_EQ(CountWarnings(log), 1) << "once, however often it is read";
            EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(c.warning), std::string::npos) << log.Lines()[0].text;
        }
        EXPECT_TRUE(untouched()) << "reading writes nothing";

        if (c.written) {
            GameSettings::Set(audio, GameSettings::SoundKey, false);
            EXPECT_EQ(Read(), c.written);
            // No temporary file remains, and a link or a pipe has been replaced by a regular file.
            EXPECT_EQ(m_Dir->Names(), std::vector<std::string>{"Settings.json"});
        } else {
            // A folder cannot be replaced by a file, so Set throws and names the path. The audio
            // has been switched all the same, as the check after this branch shows.
            EXPECT_NE(Testing::ThrownMessage([&] {
                          GameSettings::Set(audio, GameSettings::SoundKey, false);
                      }).find(file.string()),
                      std::string::npos);
            EXPECT_TRUE(untouched());
        }
        EXPECT_FALSE(audio.SoundEnabled()) << "the switch holds for the session either way";
        EXPECT_EQ(CountWarnings(log), *c.warning == '\0' ? 0 : 1);
    }
}

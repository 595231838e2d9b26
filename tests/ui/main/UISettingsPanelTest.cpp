/*
 * Boots whole game sessions on temporary data folders, works the settings panel by taps or
 * scripted keys, and checks the outcome on the screen, in the recorded audio and in the stored
 * files. The fixture's Start can be called again in one test to play a restart, since the new
 * session reads the files the previous one left. Files a test prepares are written before the
 * session starts, while file system faults are put in afterwards, so that the boot itself runs
 * undisturbed. Switches live in Settings.json and progress in the Saves folder and
 * CompetitionData.json, and the reset tests rely on that split.
 */
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "flow/GameMain.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "services/BuildInfo.h"
#include "services/GameAudio.h"
#include "support/FaultyFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"
#include "ui/main/MainHudSession.h"
#include "ui/main/UIMain.h"

using MyGame::GameAudio;
using Testing::MainHudSession;

namespace {

class UISettingsPanelTest : public ::testing::Test {
protected:
    // The session goes before the override is cleared. Left to the member destructors, it would be
    // torn down only after this body, with the data folder already pointing elsewhere.
    ~UISettingsPanelTest() override {
        hud.reset();
        Platform::DataFolder::SetOverride({});
    }

    // Resets first because assigning straight from make_unique would build the new session while
    // the old one still lives, and the two would share singletons such as UIMain. The ASSERT
    // leaves only this function, so after a failed start the test body still goes on.
    void Start(int width = 1280, int height = 720) {
        hud.reset();
        hud = std::make_unique<MainHudSession>(dir, width, height);
        ASSERT_TRUE(hud->RunUntil([] { return MyGame::UIMain::HasInstance(); }, 5.0));
        hud->Run(0.1);
    }
    Platform::Audio& Audio() { return hud->session->Engine().Audio(); }
    // Taps the background and plays the frame that takes the tap.
    void TapBackground() {
        hud->TapBackground();
        hud->Run(0.05);
    }
    // The count belongs to the running session's recorder, so it starts again from zero after
    // another Start.
    std::size_t Taps() { return Audio().Recorder()->EffectCount(GameAudio::Sound::Tap); }
    // The last music event decides: one with a clip means music is playing, one with a null clip
    // means it was stopped. With no music event at all the answer is false.
    bool MusicHeard() {
        bool heard = false;
        for (const auto& event : Audio().Recorder()->Events())
            if (event.kind == Platform::RecordingAudioBackend::Kind::Music)
                heard = event.clip != nullptr;
        return heard;
    }

    // One folder for the whole test, declared before the session so that it also outlives it.
    Testing::TempDir dir;
    std::unique_ptr<MainHudSession> hud;
};

} // namespace

TEST_F(UISettingsPanelTest, TheGearIsABigTargetAtTheTopInBothOrientations) {
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Start(size.x, size.y);
        const Platform::Rect gear = hud->Find("SettingsButton")->ScreenRect();
        // The shorter side counts, so both orientations give 720 / 720 = 1 and a minimum target of
        // 96 pixels.
        const float scale = static_cast<float>(std::min(size.x, size.y)) / 720.0f;
        EXPECT_GE(gear.Size().x, 96.0f * scale) << size.x;
        EXPECT_GE(gear.Size().y, 96.0f * scale) << size.x;
        // Screen y grows downwards: the gear's centre must lie above 108 pixels in landscape and
        // 192 in portrait.
        EXPECT_LT(gear.Center().y, 0.15f * static_cast<float>(size.y)) << "out of the thumb's way";
        hud->Tap("SettingsButton");
        EXPECT_TRUE(MyGame::UIMain::Instance().SettingsShown());
        for (const char* name : {"SoundSwitch", "MusicSwitch", "VibrationSwitch", "ResetProgressButton",
                                 "SettingsCloseButton"}) {
            const Platform::Rect rect = hud->Find(name)->ScreenRect();
            // Half a pixel of slack absorbs rounding in the layout.
            EXPECT_GE(std::min(rect.Size().x, rect.Size().y), 96.0f * scale - 0.5f) << name;
            EXPECT_GE(rect.Min().x, 0.0f) << name;
            EXPECT_LE(rect.Max().x, static_cast<float>(size.x)) << name;
        }
        EXPECT_EQ(hud->TextOf("VersionText"), MyGame::BuildInfo::Line());
        EXPECT_TRUE(hud->TextOf("VersionText").starts_with("Version " STREAKLINE_VERSION " ("))
            << "from CMake";
    }
}

TEST_F(UISettingsPanelTest, TheSwitchesSilenceTheGameAndSurviveARestart) {
    Start();
    TapBackground();
    EXPECT_EQ(Taps(), 1u);
    EXPECT_TRUE(MusicHeard());

    hud->Tap("SettingsButton");
    hud->Tap("SoundSwitch");
    hud->Tap("MusicSwitch");
    hud->Tap("VibrationSwitch");
    EXPECT_EQ(hud->TextOf("SoundSwitch/State"), "OFF");
    EXPECT_FALSE(MusicHeard());
    hud->Tap("SettingsCloseButton");
    EXPECT_FALSE(MyGame::UIMain::Instance().SettingsShown());
    TapBackground();
    // Still the one tap from before the switch, as the recorder is the same.
    EXPECT_EQ(Taps(), 1u) << "no tick with sound off";
    // Compared as raw text, so key order and the lack of spaces are part of the expectation.
    EXPECT_EQ(dir.Read("Settings.json"), R"({"ShowClickGuide":1,"Sound":0,"Music":0,"Vibration":0})");

    Start();
    EXPECT_FALSE(Audio().SoundEnabled());
    EXPECT_FALSE(Audio().VibrationEnabled());
    EXPECT_FALSE(MusicHeard());
    TapBackground();
    EXPECT_EQ(Taps(), 0u);
    hud->Tap("SettingsButton");
    EXPECT_EQ(hud->TextOf("MusicSwitch/State"), "OFF");
    hud->Tap("SoundSwitch");
    hud->Tap("MusicSwitch");
    EXPECT_TRUE(MusicHeard()) << "the main loop comes back";
    hud->Tap("SettingsCloseButton");
    TapBackground();
    // Exactly one, so the taps on the switches and the close button made since sound came back on
    // do not count as tap effects.
    EXPECT_EQ(Taps(), 1u);
}

TEST_F(UISettingsPanelTest, ADamagedSettingsFilePlaysAtTheDefaultsAndStaysUntilASwitchIsTapped) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "does not parse"},
        {R"({"ShowClickGuide":1,"Sound":)", "does not parse"},
        {R"({"Sound":"loud"})", "key 'Sound'"},
        {R"({"Music":7,"Vibration":0})", "key 'Music' holds 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Testing::TempDir data;
        data.Write("Settings.json", c.text);
        // Capturing starts before the session exists, because the complaint about the file is
        // logged while it boots.
        const Testing::LogCapture log;
        MainHudSession session(data);
        ASSERT_TRUE(session.RunUntil([] { return MyGame::UIMain::HasInstance(); }, 5.0));
        session.Run(1.0);
        Platform::Audio& audio = session.session->Engine().Audio();
        EXPECT_TRUE(audio.SoundEnabled());
        EXPECT_TRUE(audio.MusicEnabled());
        EXPECT_TRUE(log.Contains(c.problem));
        EXPECT_TRUE(log.Contains((data.Path() / "Settings.json").string()));
        EXPECT_EQ(data.Read("Settings.json"), c.text) << "kept for the player to mend";
        EXPECT_EQ(session.session->NotSaved(), "");

        session.Tap("SettingsButton");
        session.Tap("MusicSwitch");
        EXPECT_FALSE(audio.MusicEnabled());
        const nlohmann::json written = nlohmann::json::parse(data.Read("Settings.json"));
        EXPECT_EQ(written["Sound"], 1);
        EXPECT_EQ(written["Music"], 0);
        // A valid key survives a bad neighbour: in the last case Music 7 falls back to on and the
        // tap makes it 0, while Vibration keeps its stored 0. The other cases hold no vibration
        // value and get the default 1.
        EXPECT_EQ(written["Vibration"],
                  std::string_view(c.text).find("\"Vibration\":0") == std::string_view::npos ? 1 : 0);
        Platform::DataFolder::SetOverride({});
    }
}

TEST_F(UISettingsPanelTest, ASwitchThatCannotBeStoredIsReportedLikeAFailedSaveUntilOneIsStored) {
    dir.Write("Settings.json", R"({"ShowClickGuide":1})");
    Start();
    hud->Tap("SettingsButton");
    const Testing::LogCapture log;
    std::optional<Testing::FaultyFileSystem> files(std::in_place);
    // Declared after the faulty file system it is built on, so it is also destroyed first, even
    // when a test ends early.
    std::optional<Platform::FileSystem::Replacement> replaced(std::in_place, *files);
    files->FailStep(Platform::FileSystem::Step::OpenTemp, 1, EROFS);
    hud->Tap("SoundSwitch");
    hud->Run(0.1);
    EXPECT_FALSE(Audio().SoundEnabled()) << "the switch holds for the session";
    const std::string notSaved = hud->session->NotSaved();
    EXPECT_NE(notSaved.find("the settings (Cannot write '" + (dir.Path() / "Settings.json").string()),
              std::string::npos)
        << notSaved;
    EXPECT_NE(notSaved.find("Read-only file system"), std::string::npos) << notSaved;
    EXPECT_TRUE(hud->Shown("SaveNotice"));
    // The write failed while opening the temporary file, so the real one was never touched.
    EXPECT_EQ(dir.Read("Settings.json"), R"({"ShowClickGuide":1})");

    // The next switch stores them all, the one that failed too.
    hud->Tap("VibrationSwitch");
    EXPECT_EQ(hud->session->NotSaved(), "");
    // Sound is 0 without a second tap, since the whole set in memory is written and not just the
    // switch that changed. Music, absent from the first file, is written at its default.
    EXPECT_EQ(dir.Read("Settings.json"), R"({"ShowClickGuide":1,"Sound":0,"Music":1,"Vibration":0})");
    replaced.reset();
}

TEST_F(UISettingsPanelTest, ResetProgressAsksFirstThenLeavesAFreshRecord) {
    MainHudSession::Save save;
    save.mapLevel = 6;
    save.levelDistance = 100.0f;
    save.trailLevel = 4;
    save.selectedTrail = 3;
    save.characterLevel = 6;
    save.selectedCharacter = 5;
    save.money = 123456;
    MainHudSession::WriteSave(dir, save);
    dir.Write("CompetitionData.json", "{\n  \"3\": 2\n}");
    dir.Write("Settings.json", R"({"ShowClickGuide":1,"Music":0})");
    Start();
    // Read after the start, so the comparison covers only what the panel does and not what booting
    // may have written.
    const std::string before = dir.Read("Saves/Player.json");

    hud->Tap("SettingsButton");
    hud->Tap("ResetProgressButton");
    EXPECT_TRUE(hud->Shown("ResetConfirm"));
    hud->Tap("ResetCancelButton");
    EXPECT_FALSE(hud->Shown("ResetConfirm"));
    EXPECT_EQ(dir.Read("Saves/Player.json"), before);

    hud->Tap("ResetProgressButton");
    hud->Tap("ResetConfirmButton");
    EXPECT_FALSE(MyGame::UIMain::Instance().SettingsShown());
    ASSERT_TRUE(hud->RunUntil(
        [] {
            return MyGame::GameMain::Instance().HasState() &&
                   MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
        },
        5.0));
    const nlohmann::json saved = nlohmann::json::parse(dir.Read("Saves/Player.json"));
    // Parsed values are compared, so formatting and key order do not matter here, unlike in the
    // Settings.json check below.
    EXPECT_EQ(saved,
              nlohmann::json::parse(R"({"MapLevel":1,"LevelDistance":0.0,"TrailLevel":1,"SelectedTrail":1,)"
                                    R"("CharacterLevel":1,"SelectedCharacter":1,"Money":0})"));
    // The report shows that the running session was reset too, not only the file.
    const nlohmann::ordered_json report = hud->session->Report();
    EXPECT_EQ(report["progress"]["MapLevel"], 1);
    EXPECT_EQ(report["progress"]["Money"], 0);
    EXPECT_EQ(nlohmann::json::parse(dir.Read("CompetitionData.json")), nlohmann::json::object());
    EXPECT_EQ(dir.Read("Settings.json"), R"({"ShowClickGuide":1,"Music":0})") << "settings are not progress";
    EXPECT_EQ(dir.Names("Saves"), (std::vector<std::string>{"Clock.json", "Player.json"}))
        << "no temporary file left";
}

TEST_F(UISettingsPanelTest, AResetThatCannotBeSavedSaysSoAndKeepsTheProgress) {
    MainHudSession::Save save;
    save.mapLevel = 6;
    save.money = 5000;
    MainHudSession::WriteSave(dir, save);
    Start();
    const std::string before = dir.Read("Saves/Player.json");
    Testing::LogCapture log;
    Testing::FaultyFileSystem files;
    const auto replaced = Platform::FileSystem::Replace(files);
    // Renaming is the step that puts the new file in place of the old, so its failure must leave
    // the previous record whole.
    files.FailStep(Platform::FileSystem::Step::Rename);

    hud->Tap("SettingsButton");
    hud->Tap("ResetProgressButton");
    hud->Tap("ResetConfirmButton");
    // The question stays open and carries the failure message, where a successful reset closes the
    // panel.
    EXPECT_TRUE(hud->Shown("ResetConfirm"));
    EXPECT_EQ(hud->TextOf("ResetConfirm/Question"), "Reset failed; progress kept");
    EXPECT_TRUE(log.Contains("Progress not saved"));
    EXPECT_EQ(dir.Read("Saves/Player.json"), before);
    hud->Run(1.0);
    EXPECT_EQ(hud->session->Report()["progress"]["MapLevel"], 6);
    // Only a lower bound, as idle income keeps arriving during the second just played.
    EXPECT_EQ(hud->session->Report()["progress"]["Money"].get<long long>() >= 5000, true);
}

TEST_F(UISettingsPanelTest, KeysOpenAndCloseThePanelInAScript) {
    // O opens the panel at 2.0 and the click raises the question at 2.5. Escape then closes one
    // layer at a time, the question at 3.0 and the panel at 3.5, and the last two O keys open and
    // close it again. The checks below come 0.2 s after the key they look at.
    const InputScript script =
        InputScript::Parse("2.0 key O\n2.5 click ResetProgressButton\n3.0 key Escape\n3.5 key Escape\n"
                           "4.0 key O\n4.5 key O\n",
                           "keys");
    Session::Options options;
    options.dataDir = dir.Path();
    options.seed = 1;
    options.autoNext = false;
    options.inputScript = script;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    const auto runTo = [&session](double t) {
        // The small tolerance keeps rounding in the summed frame times from costing one step too
        // many.
        while (session.Engine().TimeExact() < t - 1e-9)
            session.Step();
    };
    // An element that does not exist counts as hidden, as does one with an inactive parent.
    const auto shown = [&session](std::string_view name) {
        const Platform::RectTransform* element = session.Input().FindByName(name);
        return element && element->GetGameObject().ActiveInHierarchy();
    };
    runTo(2.2);
    EXPECT_TRUE(shown("SettingsPanel"));
    runTo(3.2);
    EXPECT_TRUE(shown("SettingsPanel")) << "Escape answers the question first";
    EXPECT_FALSE(shown("ResetConfirm"));
    runTo(3.7);
    EXPECT_FALSE(shown("SettingsPanel"));
    // Escape was used up by the panel and must not also ask the game to quit.
    EXPECT_FALSE(session.Engine().QuitRequested());
    runTo(4.2);
    EXPECT_TRUE(shown("SettingsPanel"));
    runTo(4.7);
    EXPECT_FALSE(shown("SettingsPanel"));
    session.Quit();
}

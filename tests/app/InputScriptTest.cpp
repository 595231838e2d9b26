/*
 * Checks timed input scripts at two levels. The first tests parse text or load files and look at
 * the entries, or at the message of the refusal, which has to name its source. The session tests
 * then play a script through a whole headless game, stepping frames until the scripted time has
 * passed. Those steps run at 60 a second, so a step count divided by 60 gives the game time
 * reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/InputScript.h"
#include "platform/base/Error.h"
#include "platform/io/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

namespace {

TEST(InputScriptTest, ReadsEveryKindOfInputInOrder) {
    const InputScript script = InputScript::Parse("# warm up\n"
                                                  "0.5 background\n"
                                                  "\n"
                                                  "1 tap 640 360   # middle\n"
                                                  "1 click TrailItem3/BuyButton\n"
                                                  "2.25 key Escape\n"
                                                  "3 joystick -0.5 1\n"
                                                  "4 gamepad attach\n"
                                                  "4 gamepad press RightShoulder\n"
                                                  "5 gamepad stick 0.25 -1\n",
                                                  "run.txt");
    const auto& e = script.Entries();
    // Ten lines give eight entries, as the comment and the blank line add none. This is an ASSERT
    // because the checks below index up to e[7].
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].kind, InputScript::Kind::Background);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[1].kind, InputScript::Kind::Tap);
    EXPECT_EQ(e[1].value, glm::vec2(640, 360));
    EXPECT_EQ(e[1].line, 4);
    EXPECT_EQ(e[2].name, "TrailItem3/BuyButton");
    EXPECT_EQ(e[3].key, Platform::Key::Escape);
    EXPECT_EQ(e[4].value, glm::vec2(-0.5f, 1.0f));
    EXPECT_EQ(e[5].kind, InputScript::Kind::Gamepad);
    EXPECT_EQ(e[5].name, "attach");
    EXPECT_EQ(e[6].padButton, Platform::PadButton::RightShoulder);
    EXPECT_EQ(e[7].name, "stick");
    EXPECT_EQ(e[7].value, glm::vec2(0.25f, -1.0f));
}

TEST(InputScriptTest, BadLinesNameTheSourceTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a part of the full text, matched by find, so the wording around it may
    // change freely. The two out-of-range taps cover a value too big for a float (1e39) and one
    // half a pixel past the bound, while nan is refused as no number at all.
    const Case cases[] = {
        {"soon tap 1 2", "line 1: 'soon' is not a time"},
        {"-1 background", "line 1: '-1' is not a time"},
        {"1 background\n0.5 background", "line 2: the time 0.5 comes before the previous line's 1"},
        {"1", "line 1: an input is missing"},
        {"1 tap 3", "line 1: 'tap' takes two numbers"},
        {"1 tap 3 x", "line 1: 'tap' takes two numbers"},
        {"1 joystick 2 0", "line 1: joystick axes lie between -1 and 1"},
        {"1 click", "line 1: 'click' takes the name"},
        {"1 key Hyper", "line 1: 'Hyper' is not a key"},
        {"1 jump", "line 1: 'jump' is not an input"},
        {"1 gamepad press Turbo", "line 1: 'Turbo' is not a gamepad button"},
        {"1 gamepad stick 0 1.5", "line 1: stick axes lie between -1 and 1"},
        {"1 gamepad shake", "line 1: 'shake' is not a gamepad input"},
        {"1 background now", "line 1: unexpected 'now'"},
        {"1 tap nan 2", "line 1: 'tap' takes two numbers"},
        {"1 tap 1e39 0", "line 1: a tap's point lies between -1000000 and 1000000 pixels"},
        {"1 tap 0 -1000000.5", "line 1: a tap's point lies between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = Testing::ThrownMessage([&] { InputScript::Parse(c.text, "bad.txt"); });
        // The source name is checked apart from the problem, so every case proves both.
        EXPECT_NE(message.find("'bad.txt'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(InputScriptTest, AMissingFileIsNamed) {
    const std::string message = Testing::ThrownMessage([] { InputScript::Load("/no/such/script.txt"); });
    EXPECT_NE(message.find("/no/such/script.txt"), std::string::npos) << message;
}

// Read like a save: through the file layer, a regular file of at most its read limit. (A pipe or a
// device is refused the same way; the program test shows it.)
TEST(InputScriptTest, AFileIsReadThroughTheFileLayerWithinItsLimit) {
    const Testing::TempDir dir;
    const std::string line = "0 key A\n";
    std::string atLimit;
    std::size_t lines = 0;
    // Fills the file with whole lines while they fit. At 8 bytes a line, a limit of 1048576 bytes
    // takes exactly 131072 lines; had some bytes been left over, the newlines appended next would
    // fill them without adding entries.
    for (; atLimit.size() + line.size() <= Platform::FileSystem::ReadLimit; ++lines)
        atLimit += line;
    atLimit.append(Platform::FileSystem::ReadLimit - atLimit.size(), '\n');
    const std::filesystem::path full = dir.Write("full.txt", atLimit);
    EXPECT_EQ(InputScript::Load(full).Entries().size(), lines);

    // One more blank line changes nothing but the size, so only the limit can be the reason for
    // the refusal.
    const std::filesystem::path over = dir.Write("over.txt", atLimit + "\n");
    for (const auto& [file, problem] :
         {std::pair{over, "larger than 1 MiB"}, std::pair{dir.Path(), "not a regular file"}}) {
        const std::string message = Testing::ThrownMessage([&] { InputScript::Load(file); });
        EXPECT_NE(message.find("'" + file.string() + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(problem), std::string::npos) << message;
    }

    Testing::FaultyFileSystem layer;
    const auto replaced = Platform::FileSystem::Replace(layer);
    // The first read fails although the same file loaded well above, so the error can only come
    // from the layer.
    layer.FailStep(Platform::FileSystem::Step::Read, 1, EIO);
    const std::string message = Testing::ThrownMessage([&] { InputScript::Load(full); });
    EXPECT_NE(message.find("Input/output error"), std::string::npos) << message;
    // A single call shows that the load gives up at the error and does not try the read again.
    EXPECT_EQ(layer.Calls(Platform::FileSystem::Step::Read), 1);
}

TEST(InputScriptTest, LinesEndInEitherFormAndAProblemQuotesAShortPartOfALongWord) {
    // Mixes both line endings, a signed time, tabs between words and a last line without an
    // ending. A carriage return left on the first line would make its word "background\r", which
    // names no input.
    const InputScript script =
        InputScript::Parse("0.5 background\r\n+1 tap 1 2\r\n\r\n1.5\tkey\tB", "crlf.txt");
    ASSERT_EQ(script.Entries().size(), 3u);
    EXPECT_EQ(script.Entries()[1].time, 1.0);
    EXPECT_EQ(script.Entries()[2].key, Platform::Key::B);
    EXPECT_EQ(script.Entries()[2].line, 4);

    const std::string message =
        Testing::ThrownMessage([] { InputScript::Parse("\n\n1 " + std::string(100000, 'x'), "long.txt"); });
    EXPECT_NE(message.find("'long.txt', line 3: 'xxxx"), std::string::npos) << message;
    EXPECT_LT(message.size(), 200u) << message;
}

} // namespace

#include <memory>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "run/Player.h"
#include "support/TempDir.h"

namespace {

// The seed is fixed so that runs repeat. The session keeps its saves in the caller's folder, so
// declare the folder before the session, which is then destroyed first.
Session MakeScriptedSession(const Testing::TempDir& data, std::string_view script) {
    Session::Options options;
    options.dataDir = data.Path();
    options.seed = 1;
    options.inputScript = InputScript::Parse(script, "play.txt");
    return Session(options, std::make_unique<MyGame::StreaklineGame>());
}

// Named clicks and taps reach the game in their frames; a click on an element that is not shown stops
// the run naming the line.
TEST(InputScriptSessionTest, FeedsClicksByNameAndStopsOnAMissingElement) {
    Testing::TempDir data;
    // The record starts at trail level 1 with 400 money, enough for the purchase the script
    // clicks.
    data.Write("Saves/Player.json", R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,)"
                                    R"("CharacterLevel":1,"SelectedCharacter":1,"Money":400})");
    {
        // The block ends this session before the next one starts on the same folder.
        Session session = MakeScriptedSession(data, "1 background\n2 click NextTrailBuyButton\n");
        session.Boot();
        // 150 steps are 2.5 s, half a second past the click at 2.
        for (int i = 0; i < 150; ++i)
            session.Step();
        // Read inside the block, while the session that runs this player is still alive.
        EXPECT_EQ(MyGame::Player::Instance().GetPlayerData().TrailLevel(), 2);
    }
    Session session = MakeScriptedSession(data, "0.5 background\n1 click TrailItem2\n");
    session.Boot();
    // Only the steps are captured: the script parses and the game boots outside, so the error has
    // to come from playing the click when its time arrives. 120 steps make 2 s, well past the
    // click at 1.
    const std::string message = Testing::ThrownMessage([&] {
        for (int i = 0; i < 120; ++i)
            session.Step();
    });
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("'TrailItem2'"), std::string::npos) << message;
}

// A headless run has no gamepads: a gamepad line stops it, saying so, rather than being dropped.
TEST(InputScriptSessionTest, AGamepadLineWithoutAWindowStopsTheRun) {
    Testing::TempDir data;
    // The line itself is valid and parses; it is refused only when it comes due at 0.5 s, within
    // the 60 steps below.
    Session session = MakeScriptedSession(data, "0.5 gamepad attach\n");
    session.Boot();
    const std::string message = Testing::ThrownMessage([&] {
        for (int i = 0; i < 60; ++i)
            session.Step();
    });
    EXPECT_NE(message.find("line 1"), std::string::npos) << message;
    EXPECT_NE(message.find("gamepad inputs need the game in a window"), std::string::npos) << message;
}

} // namespace

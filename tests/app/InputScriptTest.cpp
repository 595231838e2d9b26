/*
 * Checks the input script from text to play. The first group parses scripts directly and compares
 * the entries, or the error text, with what is expected. The second group runs whole sessions on a
 * prepared save in a temporary directory, stepping frame by frame so that timed clicks fall due,
 * and looks at the game's state or at the message thrown.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/InputScript.h"
#include "platform/base/Error.h"
#include "support/ThrownMessage.h"

namespace {

TEST(InputScriptTest, ReadsEveryKindOfInputInOrder) {
    const InputScript script = InputScript::Parse("# warm up\n"
                                                  "0.5 background\n"
                                                  "\n"
                                                  "1 tap 640 360   # middle\n"
                                                  "1 click TrailItem3/BuyButton\n"
                                                  "2.25 key Escape\n"
                                                  "3 joystick -0.5 1\n",
                                                  "run.txt");
    const auto& e = script.Entries();
    // An assertion rather than an expectation, because the lines below index up to e[4]. Seven
    // lines give five entries: the comment line and the blank one yield none.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].kind, InputScript::Kind::Background);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[1].kind, InputScript::Kind::Tap);
    EXPECT_EQ(e[1].value, glm::vec2(640, 360));
    EXPECT_EQ(e[1].line, 4);
    EXPECT_EQ(e[2].name, "TrailItem3/BuyButton");
    EXPECT_EQ(e[3].key, Platform::Key::Escape);
    EXPECT_EQ(e[4].value, glm::vec2(-0.5f, 1.0f));
}

TEST(InputScriptTest, BadLinesNameTheSourceTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a fragment to be found within the full error. The rows cover time, order,
    // argument count, number format, range and unknown words; 'nan' is there because common number
    // parsers accept it, yet it is no usable coordinate.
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
        {"1 background now", "line 1: unexpected 'now'"},
        {"1 tap nan 2", "line 1: 'tap' takes two numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = Testing::ThrownMessage([&] { InputScript::Parse(c.text, "bad.txt"); });
        EXPECT_NE(message.find("'bad.txt'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(InputScriptTest, AMissingFileIsNamed) {
    const std::string message = Testing::ThrownMessage([] { InputScript::Load("/no/such/script.txt"); });
    EXPECT_NE(message.find("/no/such/script.txt"), std::string::npos) << message;
}

} // namespace

#include <memory>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "run/Player.h"
#include "support/TempDir.h"

namespace {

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
    data.Write("Saves/Player.json", R"({"MapLevel":1,"LevelDistance":0,"TrailLevel":1,"SelectedTrail":1,)"
                                    R"("CharacterLevel":1,"SelectedCharacter":1,"Money":400})");
    {
        // The inner scope destroys this session before the next one opens the same data directory,
        // so the two do not overlap.
        Session session = MakeScriptedSession(data, "1 background\n2 click NextTrailBuyButton\n");
        session.Boot();
        // At 60 frames a second 150 steps make 2.5 s, enough to pass the click at 2 s. The trail
        // level moves from the saved 1 to 2, which shows that the named button did its work.
        for (int i = 0; i < 150; ++i)
            session.Step();
        EXPECT_EQ(MyGame::Player::Instance().GetPlayerData().TrailLevel(), 2);
    }
    Session session = MakeScriptedSession(data, "0.5 background\n1 click TrailItem2\n");
    session.Boot();
    // The bad click is due at 1 s, well inside these 120 steps, and the error is expected from
    // Step, not from Boot or the parser, which cannot know what is on screen.
    const std::string message = Testing::ThrownMessage([&] {
        for (int i = 0; i < 120; ++i)
            session.Step();
    });
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("'TrailItem2'"), std::string::npos) << message;
}

} // namespace

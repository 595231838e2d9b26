/*
 * Turns the text of an input script into a list of checked entries, or throws at the first bad
 * line, so a caller never gets half a script. Load reads the file and hands its text to Parse,
 * which goes line by line: NextWord eats words off the front, the verb picks a branch, and
 * ReadNumber or the name tables convert the arguments. Entries keep their line number, so that a
 * failure during playback can still point at the script.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/io/FileSystem.h"

namespace {

// The names are matched exactly, case included. The array's size must follow its rows: too many
// rows do not compile, and too few leave rows with an empty name.
constexpr std::array<std::pair<std::string_view, Platform::Key>, 15> Keys{{
    {"Escape", Platform::Key::Escape},
    {"Back", Platform::Key::Back},
    {"Enter", Platform::Key::Enter},
    {"Space", Platform::Key::Space},
    {"Left", Platform::Key::Left},
    {"Right", Platform::Key::Right},
    {"Up", Platform::Key::Up},
    {"Down", Platform::Key::Down},
    {"W", Platform::Key::W},
    {"A", Platform::Key::A},
    {"S", Platform::Key::S},
    {"D", Platform::Key::D},
    {"B", Platform::Key::B},
    {"O", Platform::Key::O},
    {"F12", Platform::Key::F12},
}};

// Searched in both directions, by name and by button, so a button listed twice would be reported
// under its first name only.
constexpr std::array<std::pair<std::string_view, Platform::PadButton>, 12> PadButtons{{
    {"A", Platform::PadButton::A},
    {"B", Platform::PadButton::B},
    {"X", Platform::PadButton::X},
    {"Y", Platform::PadButton::Y},
    {"Back", Platform::PadButton::Back},
    {"Start", Platform::PadButton::Start},
    {"LeftShoulder", Platform::PadButton::LeftShoulder},
    {"RightShoulder", Platform::PadButton::RightShoulder},
    {"DPadUp", Platform::PadButton::DPadUp},
    {"DPadDown", Platform::PadButton::DPadDown},
    {"DPadLeft", Platform::PadButton::DPadLeft},
    {"DPadRight", Platform::PadButton::DPadRight},
}};

// The classic locale's spaces, as the words of a line are split.
constexpr std::string_view Spaces = " \t\r\v\f";
// How far from the corner a tap may be, far beyond any screen, so a point always fits a float.
constexpr double TapReach = 1e6;
// A word quoted in a message is cut to this many characters.
constexpr std::size_t QuotedLength = 40;

// The next word of the line, which then starts after it; empty when none is left.
std::string_view NextWord(std::string_view& line) {
    // Both searches give npos when nothing is found, and the clamp to the line's size turns that
    // into an empty word. For "  2.5 tap" start is 2 and end is 5, so the word is "2.5" and " tap"
    // is left.
    const std::size_t start = std::min(line.find_first_not_of(Spaces), line.size());
    const std::size_t end = std::min(line.find_first_of(Spaces, start), line.size());
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

// A word as a message shows it: a long one by its start.
std::string Quoted(std::string_view word) {
    if (word.size() <= QuotedLength)
        return fmt::format("'{}'", word);
    return fmt::format("'{}...'", word.substr(0, QuotedLength));
}

// One finite number, the whole word, with an optional leading '+'; false for anything else.
bool ReadNumber(std::string_view word, double& out) {
    // A '+' followed by '-' stays in place, so that "+-3" is not quietly read as -3; a lone '+' is
    // not stripped down to an empty word either.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-')
        word.remove_prefix(1);
    const char* end = word.data() + word.size();
    const auto [stop, error] = Platform::ParseFloating(word.data(), end, out);
    // The parser must stop at the word's end, which refuses "12px", and the finite check keeps
    // infinities and NaN out of the range comparisons in Parse.
    return !word.empty() && error == std::errc() && stop == end && std::isfinite(out);
}

} // namespace

Platform::Key InputScript::KeyFromName(std::string_view name) {
    for (const auto& [keyName, key] : Keys)
        if (keyName == name)
            return key;
    // Unknown marks a name that is not in the table; Parse turns it into an error.
    return Platform::Key::Unknown;
}

Platform::PadButton InputScript::PadButtonFromName(std::string_view name) {
    for (const auto& [buttonName, button] : PadButtons)
        if (buttonName == name)
            return button;
    return Platform::PadButton::Unknown;
}

std::string_view InputScript::PadButtonName(Platform::PadButton button) {
    for (const auto& [buttonName, known] : PadButtons)
        if (known == button)
            return buttonName;
    return {};
}

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    script.m_SourceName = std::string(sourceName);
    int lineNumber = 0;
    double lastTime = 0.0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's size; start then moves past the size
        // and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        // Leaves Parse by throwing, so the code after each check can rely on the check having
        // held.
        const auto fail = [&](std::string_view problem) {
            throw Platform::Error(
                fmt::format("Input script '{}', line {}: {}", sourceName, lineNumber, problem));
        };
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        const std::string_view first = NextWord(line);
        if (first.empty())
            continue;

        Entry entry;
        entry.line = lineNumber;
        if (!ReadNumber(first, entry.time) || entry.time < 0.0)
            fail(fmt::format("{} is not a time in seconds (a number >= 0)", Quoted(first)));
        // Equal times are allowed and keep their order in the file. Playback stops at the first
        // entry later than the frame's end, so an entry out of order would hold up earlier ones
        // behind it.
        if (entry.time < lastTime)
            fail(fmt::format("the time {} comes before the previous line's {}", entry.time, lastTime));
        lastTime = entry.time;

        const std::string_view verb = NextWord(line);
        if (verb.empty())
            fail("an input is missing after the time");
        if (verb == "tap" || verb == "joystick") {
            double x = 0.0;
            double y = 0.0;
            // A missing argument arrives as an empty word, which ReadNumber refuses, so too few
            // numbers and malformed ones get the same message.
            if (!ReadNumber(NextWord(line), x) || !ReadNumber(NextWord(line), y))
                fail(fmt::format("'{}' takes two numbers", verb));
            entry.kind = verb == "tap" ? Kind::Tap : Kind::Joystick;
            if (entry.kind == Kind::Joystick && (std::abs(x) > 1.0 || std::abs(y) > 1.0))
                fail("joystick axes lie between -1 and 1");
            if (entry.kind == Kind::Tap && (std::abs(x) > TapReach || std::abs(y) > TapReach))
                fail(fmt::format("a tap's point lies between -{0} and {0} pixels", TapReach));
            // Narrowed to float only after the range checks were made on the doubles.
            entry.value = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "click") {
            entry.kind = Kind::Click;
            entry.name = NextWord(line);
            if (entry.name.empty())
                fail("'click' takes the name of an element");
        } else if (verb == "background") {
            entry.kind = Kind::Background;
        } else if (verb == "key") {
            entry.kind = Kind::Key;
            const std::string_view name = NextWord(line);
            if (name.empty())
                fail("'key' takes the name of a key");
            entry.key = KeyFromName(name);
            if (entry.key == Platform::Key::Unknown)
                fail(fmt::format("{} is not a key this game knows", Quoted(name)));
            // Copied into the entry's own string, because the word is only a view into the
            // caller's text.
            entry.name = name;
        } else if (verb == "gamepad") {
            entry.kind = Kind::Gamepad;
            // For a gamepad, name holds the action; the button of a press goes into padButton and
            // the axes of a stick into value. Attach and detach need no more than the action.
            entry.name = NextWord(line);
            if (entry.name == "press") {
                // A missing button name is empty, matches no row and fails as an unknown button.
                const std::string_view button = NextWord(line);
                entry.padButton = PadButtonFromName(button);
                if (entry.padButton == Platform::PadButton::Unknown)
                    fail(fmt::format("{} is not a gamepad button this game knows", Quoted(button)));
            } else if (entry.name == "stick") {
                double x = 0.0;
                double y = 0.0;
                if (!ReadNumber(NextWord(line), x) || !ReadNumber(NextWord(line), y))
                    fail("'gamepad stick' takes two numbers");
                if (std::abs(x) > 1.0 || std::abs(y) > 1.0)
                    fail("stick axes lie between -1 and 1");
                entry.value = {static_cast<float>(x), static_cast<float>(y)};
            } else if (entry.name != "attach" && entry.name != "detach") {
                fail(fmt::format("{} is not a gamepad input (attach, detach, press or stick)",
                                 Quoted(entry.name)));
            }
        } else {
            fail(fmt::format("{} is not an input (tap, click, background, key, joystick or gamepad)",
                             Quoted(verb)));
        }
        // Each branch takes just the words it needs, so one check here covers them all: "3
        // background now" fails on 'now'.
        if (const std::string_view extra = NextWord(line); !extra.empty())
            fail(fmt::format("unexpected {} at the end of the line", Quoted(extra)));
        script.m_Entries.push_back(std::move(entry));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    return Parse(Platform::FileSystem::Current().ReadText(file), file.string());
}

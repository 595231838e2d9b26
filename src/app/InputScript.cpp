/*
 * Turns the text of an input script into a list of timed entries, checking it strictly on the way.
 * Load reads a whole file and hands it to Parse, which takes each line apart word by word: time,
 * verb, the verb's arguments, then nothing more. The first bad line throws, so a caller gets
 * either a complete script or none. Entries keep the order of the text with times that never
 * decrease, which lets Session feed them by moving a single index forward.
 */
#include "app/InputScript.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Error.h"

namespace {

// Names match exactly, including case. The array size is written out, so adding a key means
// raising it too.
constexpr std::array<std::pair<std::string_view, Platform::Key>, 15> k_Keys{{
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

// Reads one number that must be finite; false when the word is missing or not a number.
bool ReadNumber(std::istringstream& words, double& out) {
    // The word is taken whole and then parsed by itself, so "1.5x" is refused for its leftover 'x'
    // instead of being read as 1.5. The classic locale keeps '.' as the decimal point whatever the
    // global locale is.
    std::string word;
    if (!(words >> word))
        return false;
    std::istringstream number(word);
    number.imbue(std::locale::classic());
    return (number >> out) && number.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

} // namespace

Platform::Key InputScript::KeyFromName(std::string_view name) {
    for (const auto& [keyName, key] : k_Keys)
        if (keyName == name)
            return key;
    return Platform::Key::Unknown;
}

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    script.m_SourceName = std::string(sourceName);
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    double lastTime = 0.0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so error messages give the line's real place in
        // the text.
        ++lineNumber;
        const auto fail = [&](std::string_view problem) {
            throw Platform::Error(
                fmt::format("Input script '{}', line {}: {}", sourceName, lineNumber, problem));
        };
        // The cut applies even inside a word: "click Item#2" becomes "click Item".
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string first;
        if (!(words >> first))
            continue;

        Entry entry;
        entry.line = lineNumber;
        std::istringstream timeWord(first);
        if (!ReadNumber(timeWord, entry.time) || entry.time < 0.0)
            fail(fmt::format("'{}' is not a time in seconds (a number >= 0)", first));
        // Equal times are allowed and keep their written order: 2.0 followed by 2.0 passes, 2.0
        // followed by 1.5 throws.
        if (entry.time < lastTime)
            fail(fmt::format("the time {} comes before the previous line's {}", entry.time, lastTime));
        lastTime = entry.time;

        std::string verb;
        if (!(words >> verb))
            fail("an input is missing after the time");
        if (verb == "tap" || verb == "joystick") {
            double x = 0.0;
            double y = 0.0;
            if (!ReadNumber(words, x) || !ReadNumber(words, y))
                fail(fmt::format("'{}' takes two numbers", verb));
            entry.kind = verb == "tap" ? Kind::Tap : Kind::Joystick;
            // Only the joystick is limited, with -1 and 1 themselves accepted; a tap may have any
            // finite coordinates.
            if (entry.kind == Kind::Joystick && (std::abs(x) > 1.0 || std::abs(y) > 1.0))
                fail("joystick axes lie between -1 and 1");
            entry.value = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "click") {
            entry.kind = Kind::Click;
            if (!(words >> entry.name))
                fail("'click' takes the name of an element");
        } else if (verb == "background") {
            entry.kind = Kind::Background;
        } else if (verb == "key") {
            entry.kind = Kind::Key;
            std::string name;
            if (!(words >> name))
                fail("'key' takes the name of a key");
            entry.key = KeyFromName(name);
            if (entry.key == Platform::Key::Unknown)
                fail(fmt::format("'{}' is not a key this game knows", name));
            entry.name = name;
        } else {
            fail(fmt::format("'{}' is not an input (tap, click, background, key or joystick)", verb));
        }
        // Catches surplus arguments for every verb, which also means an element name cannot
        // contain a space.
        std::string extra;
        if (words >> extra)
            fail(fmt::format("unexpected '{}' at the end of the line", extra));
        script.m_Entries.push_back(std::move(entry));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // Binary mode leaves any carriage returns in the text; Parse skips them as whitespace.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Platform::Error("Cannot read the input script '" + file.string() + "'");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, file.string());
}

#include "services/Utils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/base/NumberText.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"

namespace MyGame {

namespace {

struct UnitRow {
    std::int64_t from;
    std::int64_t divisor; // leaves the number of hundredths of the unit
    const char* unit;
};

// Largest unit first. Thousands start only at 10,000, so 9,999 is shown whole.
constexpr std::array<UnitRow, 5> UnitRows{{
    {1'000'000'000'000'000, 10'000'000'000'000, "Q"},
    {1'000'000'000'000, 10'000'000'000, "T"},
    {1'000'000'000, 10'000'000, "B"},
    {1'000'000, 10'000, "M"},
    {10'000, 10, "K"},
}};

// 2^63 is a float: every float at or above it is past the 64-bit range, and every float below its negative.
constexpr float Int64Limit = 9223372036854775808.0f;

std::int64_t SaturateToInt64(float whole) {
    if (std::isnan(whole))
        return 0;
    if (whole >= Int64Limit)
        return std::numeric_limits<std::int64_t>::max();
    if (whole <= -Int64Limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

// The whole numbers a rolling label shows for a value, and the plain form of one.
std::int64_t Truncated(float value) {
    return SaturateToInt64(std::trunc(value));
}

std::int64_t Floored(float value) {
    return SaturateToInt64(std::floor(value));
}

std::string PlainDigits(std::int64_t number) {
    return fmt::format("{}", number);
}

// The nearest 32-bit floats to 2 pi and pi.
constexpr float TwoPi = 6.28318530717958647692f;
constexpr float Pi = 3.14159265358979323846f;

} // namespace

// The unit row a number is shown in, or null below the first; with it, the whole hundredths of the
// unit, each step in single precision, as the shown texts depend on it: w may land just below q, and
// the floor then drops a hundredth.
const UnitRow* RowOf(std::int64_t number, std::int32_t& hundredths) {
    for (const UnitRow& row : UnitRows) {
        if (number < row.from)
            continue;
        const float value = static_cast<float>(number / row.divisor) / 100.0f;
        hundredths = static_cast<std::int32_t>(std::floor(value * 100.0f));
        return &row;
    }
    return nullptr;
}

GameNumberData Utils::FormatGameNumber(std::int64_t number) {
    std::int32_t whole = 0;
    if (const UnitRow* row = RowOf(number, whole))
        return GameNumberData(static_cast<float>(whole) / 100.0f, row->unit);
    // A whole number stays whole as a float, so there is nothing to floor. Narrowing through a 32-bit
    // integer here would overflow below -2^31; the float itself is kept instead.
    return GameNumberData(static_cast<float>(number));
}

namespace {

// The short form of a number whose unit row RowOf gave (with its whole hundredths), written into shown.
// Written from the digits where that reads as FormatFloat would (seven significant digits of a float hold
// every whole hundredth below ten million, and every whole number short of it): a drawn money label
// is written every frame of a roll.
void WriteShortForm(std::int64_t number, const UnitRow* row, std::int32_t whole, std::string& shown) {
    constexpr std::int64_t Digits = 10'000'000;
    char text[32];
    if (row && whole >= 0 && whole < Digits) {
        char* end = std::to_chars(text, text + sizeof(text), whole / 100).ptr;
        if (const int cents = whole % 100; cents != 0) {
            *end++ = '.';
            *end++ = static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0)
                *end++ = static_cast<char>('0' + cents % 10);
        }
        for (const char* unit = row->unit; *unit != '\0'; ++unit)
            *end++ = *unit;
        shown.assign(text, end);
        return;
    }
    if (!row && number > -Digits && number < Digits) {
        shown.assign(text, std::to_chars(text, text + sizeof(text), number).ptr);
        return;
    }
    const GameNumberData data = Utils::FormatGameNumber(number);
    shown = Utils::FormatFloat(data.Number());
    shown += data.Unit();
}

} // namespace

std::string Utils::FormatGameNumberString(std::int64_t number) {
    std::int32_t whole = 0;
    const UnitRow* row = RowOf(number, whole);
    std::string shown;
    WriteShortForm(number, row, whole, shown);
    return shown;
}

std::string Utils::ScoreRollingText(float value) {
    return FormatGameNumberString(Truncated(value));
}

std::string Utils::ScoreRollingNormalText(float value) {
    return PlainDigits(Floored(value));
}

namespace {

// The texts a roll's label shows for the roll's value, written when the label is read.
void WriteRollingText(float value, std::string& text) {
    const std::int64_t number = Truncated(value);
    std::int32_t hundredths = 0;
    const UnitRow* row = RowOf(number, hundredths);
    WriteShortForm(number, row, hundredths, text);
}

void WriteRollingNormalText(float value, std::string& text) {
    text = PlainDigits(Floored(value));
}

// A roll's writer: hands the label the value at every step, as another roll on the same label may have
// written in between; the label makes its text only when it is read.
template <Platform::Text::ValueText Write> struct RollWriter {
    explicit RollWriter(Platform::Text* label) : text(label) {}

    Platform::Text* text;

    void operator()(float value) const { text->SetTextOf(value, Write); }
};

} // namespace

void Utils::ScoreRolling(Platform::Text& textUI, std::int64_t oldScore, std::int64_t newScore) {
    Platform::Engine::Current()
        .Tweens()
        .Between<float>(static_cast<float>(oldScore), static_cast<float>(newScore), ScoreRollingDuration,
                        RollWriter<&WriteRollingText>{&textUI})
        .Targeting(&textUI);
}

void Utils::ScoreRollingNormal(Platform::Text& textUI, std::int64_t oldScore, std::int64_t newScore) const {
    Platform::Engine::Current()
        .Tweens()
        .Between<float>(static_cast<float>(oldScore), static_cast<float>(newScore), ScoreRollingDuration,
                        RollWriter<&WriteRollingNormalText>{&textUI})
        .Targeting(&textUI);
}

std::string Utils::FormatFloat(float value) {
    // Seven significant digits as printf's %.7g writes them; to_chars does it without a format parser.
    char text[32];
    const std::to_chars_result written = Platform::FormatSignificant(text, text + sizeof(text), value, 7);
    return std::string(text, written.ptr);
}

glm::vec3 Utils::GetBezierPoint(float t, glm::vec3 start, glm::vec3 center, glm::vec3 end) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float twoTu = (t + t) * u;
    const float tt = t * t;
    return (start * uu + center * twoTu) + end * tt;
}

glm::vec3 Utils::GetCirclePathPoint(glm::vec3 center, float radius, float position) {
    const float angle = position * TwoPi - Pi;
    return {center.x + radius * std::sin(angle), center.y, center.z + radius * std::cos(angle)};
}

} // namespace MyGame

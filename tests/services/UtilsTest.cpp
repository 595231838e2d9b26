#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "services/Utils.h"
#include "support/AllocationCounter.h"

using MyGame::GameNumberData;
using MyGame::Utils;

namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

struct FormatCase {
    std::int64_t number;
    const char* text;
    const char* unit;
};

// Every example the game's number display relies on, with the unit boundaries on both sides.
const FormatCase FormatCases[] = {
    {0, "0", ""},
    {-5, "-5", ""},
    {-12'345, "-12345", ""},
    {1'000, "1000", ""},
    {9'999, "9999", ""},
    {10'000, "10K", "K"},
    {10'500, "10.5K", "K"},
    {12'349, "12.34K", "K"}, // truncated, not rounded
    {10'110, "10.1K", "K"},  // single precision drops a hundredth
    {999'999, "999.99K", "K"},
    {1'000'000, "1M", "M"},
    {1'050'000, "1.04M", "M"}, // single precision drops a hundredth
    {1'234'567, "1.23M", "M"},
    {1'999'999, "1.99M", "M"},
    {999'999'999, "999.99M", "M"},
    {1'000'000'000, "1B", "B"},
    {1'234'567'890, "1.23B", "B"},
    {999'999'999'999, "999.99B", "B"},
    {1'000'000'000'000, "1T", "T"},
    {999'999'999'999'999, "999.99T", "T"},
    {1'000'000'000'000'000, "1Q", "Q"},
    {Max, "9223.37Q", "Q"},
    // Texts keep seven significant digits; longer numbers take the exponent form.
    {-1'234'567, "-1234567", ""},
    {-16'777'217, "-1.677722e+07", ""},
    // Far below the 32-bit range the float value itself is kept rather than an overflowed integer.
    {Min, "-9.223372e+18", ""},
};

// A locale with a comma as decimal separator, as a player's device might have.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale {
public:
    explicit GlobalLocale(const std::locale& locale) : m_Previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(m_Previous); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale m_Previous;
};

// The roll's value at each fixed step, eased OutQuad as the tween engine does by default.
std::vector<std::string> RollTexts(std::int64_t oldScore, std::int64_t newScore) {
    const float from = static_cast<float>(oldScore);
    const float to = static_cast<float>(newScore);
    std::vector<std::string> texts;
    constexpr int Steps = 24; // 0.4 s at 60 frames per second
    for (int step = 1; step <= Steps; ++step) {
        const float progress = static_cast<float>(step) / static_cast<float>(Steps);
        const float eased = progress * (2.0f - progress);
        texts.push_back(Utils::ScoreRollingText(from + (to - from) * eased));
    }
    return texts;
}

void ExpectVecEq(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

void ExpectVecNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST(Utils, FormatGameNumberStringGivesTheShortForm) {
    for (const FormatCase& c : FormatCases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Utils::FormatGameNumberString(c.number), c.text);
        EXPECT_EQ(Utils::FormatGameNumber(c.number).Unit(), c.unit);
    }
}

TEST(Utils, FormatGameNumberKeepsTheTruncatedSinglePrecisionValue) {
    EXPECT_EQ(Utils::FormatGameNumber(12'349), GameNumberData(1234.0f / 100.0f, "K"));
    EXPECT_EQ(Utils::FormatGameNumber(10'110), GameNumberData(1010.0f / 100.0f, "K"));
    EXPECT_EQ(Utils::FormatGameNumber(1'050'000), GameNumberData(104.0f / 100.0f, "M"));
    EXPECT_EQ(Utils::FormatGameNumber(9'999), GameNumberData(9999.0f));
    // Floats hold every whole number down to -2^24; below that the nearest float is kept.
    EXPECT_EQ(Utils::FormatGameNumber(-16'777'216).Number(), -16'777'216.0f);
    EXPECT_EQ(Utils::FormatGameNumber(-16'777'217).Number(), -16'777'216.0f);
    EXPECT_EQ(Utils::FormatGameNumber(Min).Number(), -0x1p63f);
    EXPECT_EQ(GameNumberData(), GameNumberData(0.0f, ""));
}

// The short form is written from its digits; it reads exactly as the number in FormatFloat's form and
// the unit, over every hundredth of a unit up to a thousand and a spread beyond, and the plain numbers
// around zero.
TEST(Utils, TheShortFormReadsAsTheFloatOfItsNumber) {
    const auto expected = [](std::int64_t number) {
        const GameNumberData data = Utils::FormatGameNumber(number);
        return Utils::FormatFloat(data.Number()) + data.Unit();
    };
    for (std::int64_t whole = 1'000; whole < 100'000; ++whole)
        ASSERT_EQ(Utils::FormatGameNumberString(whole * 10), expected(whole * 10)) << whole;
    // Quadrillions: hundredths of the unit up to 922,337, and numbers that are not whole hundredths.
    for (std::int64_t whole = 100'000; whole < 922'337; whole += 7)
        ASSERT_EQ(Utils::FormatGameNumberString(whole * 10'000'000'000'000 + 123),
                  expected(whole * 10'000'000'000'000 + 123))
            << whole;
    for (const std::int64_t number :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{9'999}, std::int64_t{-9'999'999},
          std::int64_t{-10'000'000}, std::int64_t{-123'456'789}, Min, Max, std::int64_t{1'234'567},
          std::int64_t{999'999'999}})
        EXPECT_EQ(Utils::FormatGameNumberString(number), expected(number)) << number;
    for (std::int64_t number = -20'000; number < 20'000; ++number)
        ASSERT_EQ(Utils::FormatGameNumberString(number), expected(number)) << number;
}

TEST(Utils, NumberTextIgnoresTheProcessLocale) {
    const GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(Utils::FormatGameNumberString(10'500), "10.5K");
    EXPECT_EQ(Utils::FormatGameNumberString(-12'345), "-12345");
    EXPECT_EQ(Utils::FormatFloat(-2.5f), "-2.5");
    EXPECT_EQ(Utils::ScoreRollingNormalText(1234567.0f), "1234567");
}

TEST(Utils, FormatGameNumberStringAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    Testing::AllocationCounter counter;
    counter.Start();
    std::size_t length = 0;
    for (const std::int64_t number : {std::int64_t{7}, std::int64_t{12'349}, Max, Min})
        length += Utils::FormatGameNumberString(number).size();
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(length, 0u);
}

TEST(Utils, RollShowsShortFormsAndEndsOnTheNewScore) {
    const std::vector<std::string> texts = RollTexts(0, 25'000);
    EXPECT_EQ(texts.back(), "25K");
    bool passedTenThousand = false;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(!passedTenThousand || text.back() == 'K');
        passedTenThousand = passedTenThousand || text.back() == 'K';
    }
    EXPECT_TRUE(passedTenThousand);
}

// Two rolls on one label: the one started last writes last at every step, also while its own number
// stays put and the other's moves on.
TEST(Utils, TheRollStartedLastShowsAtEveryStep) {
    Platform::Engine engine;
    Platform::Text& label = engine.CreateUIObject("Money").AddComponent<Platform::Text>();
    Utils::ScoreRolling(label, 0, 1'000'000);
    Utils::ScoreRolling(label, 5, 6);
    const std::vector<std::string> expected = RollTexts(5, 6);
    for (const std::string& text : expected) {
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(label.GetText(), text);
    }
    EXPECT_EQ(label.GetText(), "6");

    // Once the later roll has ended, the earlier one's own number shows again, even where it had stood
    // before.
    label.SetText("");
    Utils::ScoreRolling(label, 20, 20);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(label.GetText(), "20");
    label.SetText("x");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(label.GetText(), "20");
}

// The label shows ScoreRollingText of the roll's value at every step (the value as a twin tween gets it),
// within a unit, across units and past the digits written directly.
TEST(Utils, TheLabelShowsTheRollTextAtEveryStep) {
    const std::pair<std::int64_t, std::int64_t> rolls[] = {
        {1'230'000, 1'250'000},         {9'990, 10'020}, {-20, 20}, {0, 0}, {-30'000'000, -29'000'000},
        {123'456'789'000'000'000, Max},
    };
    for (const auto& [from, to] : rolls) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        Platform::Engine engine;
        Platform::Text& label = engine.CreateUIObject("Money").AddComponent<Platform::Text>();
        Utils::ScoreRolling(label, from, to);
        std::string expected;
        engine.Tweens().Between<float>(
            static_cast<float>(from), static_cast<float>(to), Utils::ScoreRollingDuration,
            [&expected](float value) { expected = Utils::ScoreRollingText(value); });
        for (int step = 0; step < 30; ++step) {
            engine.Step(1.0f / 60.0f);
            EXPECT_EQ(label.GetText(), expected);
        }
    }
}

TEST(Utils, RollEndsOnTheFloatOfTheNewScore) {
    // The nearest float to 999,999,999 is 1,000,000,000.
    EXPECT_EQ(RollTexts(0, 999'999'999).back(), "1B");
    EXPECT_EQ(Utils::FormatGameNumberString(999'999'999), "999.99M");
}

TEST(Utils, RollTextsTruncateOrFloorAndSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        const char* rolling;
        const char* normal;
    };
    const Case cases[] = {
        {12'349.9f, "12.34K", "12349"},
        {-0.5f, "0", "-1"}, // toward zero, against the floor
        {-2.5f, "-2", "-3"},
        {3.0e9f, "3B", "3000000000"},                                 // past the 32-bit range
        {static_cast<float>(Max), "9223.37Q", "9223372036854775807"}, // the float is 2^63, one past
        {inf, "9223.37Q", "9223372036854775807"},
        {-inf, "-9.223372e+18", "-9223372036854775808"},
        {nan, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Utils::ScoreRollingText(c.value), c.rolling);
        EXPECT_EQ(Utils::ScoreRollingNormalText(c.value), c.normal);
    }
}

TEST(Utils, FormatFloatUsesSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},   {2.5f, "2.5"},           {-3.0f, "-3"},           {270.0f, "270"},
        {0.1f, "0.1"}, {1234567.0f, "1234567"}, {123456.7f, "123456.7"}, {12345678.0f, "1.234568e+07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatFloat(c.value), c.text);
}

TEST(Utils, BezierPointFollowsTheQuadraticCurve) {
    const glm::vec3 start(0, 0, 0), center(1, 2, 0), end(2, 0, 0);
    ExpectVecEq(Utils::GetBezierPoint(0.5f, start, center, end), {1, 1, 0});
    ExpectVecEq(Utils::GetBezierPoint(0.0f, start, center, end), start);
    ExpectVecEq(Utils::GetBezierPoint(1.0f, start, center, end), end);
    // Not clamped: the polynomial goes on past the ends.
    ExpectVecEq(Utils::GetBezierPoint(2.0f, start, center, end), {4, -8, 0});
    ExpectVecEq(Utils::GetBezierPoint(-1.0f, start, center, end), {-2, -8, 0});
}

TEST(Utils, BezierPointIsComputedInSinglePrecisionInItsOwnOrder) {
    // Evaluated as the lerp of lerps, or in double precision, this point comes out a few bits apart.
    const glm::vec3 point =
        Utils::GetBezierPoint(0.1f, {0.3f, -1.7f, 5.1f}, {2.9f, 4.4f, -0.6f}, {7.3f, 0.2f, 1.9f});
    ExpectVecEq(point, {0x1.ad0e56p-1f, -0x1.2a7efap-1f, 0x1.02b02p+2f});
}

TEST(Utils, CirclePathPointGoesRoundAtTheCentresHeight) {
    struct Case {
        glm::vec3 center;
        float radius;
        float position;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, 3, 0.0f, {0, 0, -3}},
        {{0, 0, 0}, 3, 0.25f, {-3, 0, 0}},
        {{0, 0, 0}, 3, 0.5f, {0, 0, 3}},
        {{0, 0, 0}, 3, 1.0f, {0, 0, -3}},
        {{1, 5, 1}, 2, 0.75f, {3, 5, 1}},
        {{0, -2.5f, 0}, 3, 0.125f, {-3 * std::sqrt(0.5f), -2.5f, -3 * std::sqrt(0.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const glm::vec3 point = Utils::GetCirclePathPoint(c.center, c.radius, c.position);
        ExpectVecNear(point, c.expected);
        EXPECT_EQ(point.y, c.center.y);
    }
}

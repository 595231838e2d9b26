#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/base/NumberText.h"

using namespace Platform;

namespace {

// What a read came to: the error, how far it read, and the number when it read one.
template <class Number> std::string Outcome(std::from_chars_result result, const char* first, Number value) {
    return std::to_string(static_cast<int>(result.ec)) + " after " + std::to_string(result.ptr - first) +
           (result.ec == std::errc{} ? " = " + std::to_string(value) : std::string());
}

template <class Number> void ExpectSameReading(std::string_view text) {
    Number standard = 7, stand_in = 7;
    const auto a = ParseFloating(text.data(), text.data() + text.size(), standard);
    const auto b = CLibraryNumbers::ParseFloating(text.data(), text.data() + text.size(), stand_in);
    EXPECT_EQ(Outcome(a, text.data(), standard), Outcome(b, text.data(), stand_in)) << "'" << text << "'";
}

std::string Text(std::to_chars_result result, char* first) {
    return result.ec == std::errc{} ? std::string(first, static_cast<std::size_t>(result.ptr - first))
                                    : "error";
}

} // namespace

// The web reads numbers through the C library: each text, read as a double and as a float, comes to what
// the standard reader makes of it here, refusals and how far it read included.
TEST(NumberTextTest, TheCLibraryReaderKeepsTheStandardReadersContract) {
    constexpr std::array<std::string_view, 18> texts{"0",   "1.5", "-2.25", "3.14159", "1e3",  "2.5E-3",
                                                     ".5",  "5.",  "1e",    "+1",      " 1",   "",
                                                     "abc", "-",   "0x1A",  "12ab",    "1e40", "-inf"};
    for (const std::string_view text : texts) {
        ExpectSameReading<double>(text);
        ExpectSameReading<float>(text);
    }
}

// Floats the saves and the interface write: the shortest text that reads back, and seven digits as %.7g.
TEST(NumberTextTest, TheStandInWritersWriteWhatTheStandardOnesWrite) {
    constexpr std::array<float, 10> values{0.0f, 1.0f,  -2.5f,     3.14159f, 815.8332f,
                                           0.1f, 1e-5f, 123456.7f, 1e20f,    16777216.0f};
    for (const float value : values) {
        std::array<char, 48> a{}, b{};
        EXPECT_EQ(Text(FormatShortest(a.data(), a.data() + a.size(), value), a.data()),
                  Text(CLibraryNumbers::FormatShortest(b.data(), b.data() + b.size(), value), b.data()))
            << value;
        EXPECT_EQ(Text(FormatSignificant(a.data(), a.data() + a.size(), value, 7), a.data()),
                  Text(CLibraryNumbers::FormatSignificant(b.data(), b.data() + b.size(), value, 7), b.data()))
            << value;
    }
    std::array<char, 3> small{};
    EXPECT_EQ(CLibraryNumbers::FormatShortest(small.data(), small.data() + small.size(), 815.8332f).ec,
              std::errc::value_too_large);
}

/*
 * Reads and writes floating-point numbers in character ranges, reporting the outcome as
 * std::from_chars and std::to_chars do. Where __cpp_lib_to_chars is defined the plain functions
 * call the standard ones; otherwise they forward to CLibraryNumbers, which does the work with the
 * C library and fmt and is compiled either way.
 */
#include "platform/base/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace Platform {

namespace CLibraryNumbers {

namespace {

// The C library's reader takes more than from_chars does: leading space, a '+', hexadecimal (whose "0x"
// from_chars reads as the number 0, stopping at the 'x').
template <class Number, class Read>
std::from_chars_result ParseWith(const char* first, const char* last, Number& value, Read read) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    // The C reader needs a terminating null, which the caller's range need not have, so it works
    // on a copy.
    std::string text(first, last);
    // Cutting at the x leaves "0" of "0x1F": the result is 0, with the end just after that digit.
    if (const std::size_t hex = text.find_first_of("xX"); hex != std::string::npos)
        text.resize(hex);
    char* stop = nullptr;
    // The reader sets errno on a range error but does not clear it on success, so an older ERANGE
    // would be mistaken for its own.
    errno = 0;
    const Number parsed = read(text.c_str(), &stop);
    if (stop == text.c_str())
        return {first, std::errc::invalid_argument};
    // Carries the stopping place back from the copy to the caller's range: "12abc" ends at first +
    // 2.
    const char* const end = first + (stop - text.c_str());
    // An out-of-range number still reports where it ended, but value keeps what it held before.
    if (errno == ERANGE)
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

} // namespace

std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
    return ParseWith(first, last, value,
                     [](const char* text, char** stop) { return std::strtod(text, stop); });
}

// Reads with strtof so that the range is float's own: 1e39 is out of range here, though a double
// holds it.
std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
    return ParseWith(first, last, value,
                     [](const char* text, char** stop) { return std::strtof(text, stop); });
}

std::to_chars_result FormatShortest(char* first, char* last, float value) {
    const auto written = fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{}", value);
    // The size is that of the whole text, even when less was written, so it reveals a cut; text
    // that exactly fills the range is accepted.
    if (written.size > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    return {written.out, std::errc{}};
}

std::to_chars_result FormatSignificant(char* first, char* last, float value, int digits) {
    const int size = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits,
                                   static_cast<double>(value));
    // snprintf also writes a terminating null, so the range must be at least one character longer
    // than the text: "0.5" needs four.
    if (size < 0 || size >= last - first)
        return {last, std::errc::value_too_large};
    return {first + size, std::errc{}};
}

} // namespace CLibraryNumbers

#ifdef __cpp_lib_to_chars

std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::to_chars_result FormatShortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

std::to_chars_result FormatSignificant(char* first, char* last, float value, int digits) {
    return std::to_chars(first, last, value, std::chars_format::general, digits);
}

#else

std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
    return CLibraryNumbers::ParseFloating(first, last, value);
}

std::from_chars_result ParseFloating(const char* first, const char* last, float& value) {
    return CLibraryNumbers::ParseFloating(first, last, value);
}

std::to_chars_result FormatShortest(char* first, char* last, float value) {
    return CLibraryNumbers::FormatShortest(first, last, value);
}

std::to_chars_result FormatSignificant(char* first, char* last, float value, int digits) {
    return CLibraryNumbers::FormatSignificant(first, last, value, digits);
}

#endif

} // namespace Platform

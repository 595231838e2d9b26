#pragma once

#include <charconv>

namespace Platform {

// std::from_chars for floating-point numbers on every toolchain, with its contract: the whole of the
// decimal text from `first` (no leading space or '+', no hexadecimal), locale-independent, an error
// code for text that is no number or out of the type's range. The web's C++ library reads only whole
// numbers with from_chars; there the C library reads them, under the same rules.
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);
std::from_chars_result ParseFloating(const char* first, const char* last, float& value);
// std::to_chars of a float: its shortest text that reads back as the same float, or its `digits`
// significant digits as printf's %.<digits>g writes them.
std::to_chars_result FormatShortest(char* first, char* last, float value);
std::to_chars_result FormatSignificant(char* first, char* last, float value, int digits);

// The same through the C library and fmt, which stand in where the C++ library lacks them (the web's); built
// on every toolchain, so the tests hold both to one contract.
namespace CLibraryNumbers {
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);
std::from_chars_result ParseFloating(const char* first, const char* last, float& value);
std::to_chars_result FormatShortest(char* first, char* last, float value);
std::to_chars_result FormatSignificant(char* first, char* last, float value, int digits);
} // namespace CLibraryNumbers

} // namespace Platform

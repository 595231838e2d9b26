/*
 * Reads comma-separated text into typed assignments, one batch for each data line that yields a
 * value. ReadTable turns the header into columns, ties each to the members of the same name, then
 * splits line after line with SplitCells, converts the cells with Convert and hands the batch to
 * the sink before it reads on. Split cells are views into the caller's text, which has to stay
 * alive while they are in use. A number that does not parse throws and ends the read; a missing
 * cell only logs a warning.
 */
#include "platform/io/CsvReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace Platform {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// White space beyond ASCII that a header name may carry, as UTF-8: U+0085, U+00A0, U+1680, U+2000 to
// U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
constexpr std::array<std::string_view, 19> WideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// A column read into one or more members; `index` is the cell number in every line.
struct Column {
    std::size_t index;
    std::string name;
    // Positions in ReadTable's member list; empty when no member has the column's name.
    std::vector<std::size_t> members;
};

enum class Parse { Ok, Invalid, OutOfRange };

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Bytes taken by the white-space character at `at`, or 0 when there is none.
std::size_t WhiteSpaceLength(std::string_view text, std::size_t at) {
    if (IsAsciiSpace(text[at]))
        return 1;
    const std::string_view rest = text.substr(at);
    for (const std::string_view space : WideSpaces)
        if (rest.starts_with(space))
            return space.size();
    return 0;
}

// The column a header cell names, or none for a '#' column and a cell that is only white space.
std::optional<std::string> ColumnName(std::string_view cell) {
    std::size_t at = 0;
    while (at < cell.size()) {
        const std::size_t space = WhiteSpaceLength(cell, at);
        if (space == 0)
            break;
        at += space;
    }
    // Only leading white space is passed over before this test: " #note" is left out, while "No#1"
    // stays a column.
    if (at < cell.size() && cell[at] == '#')
        return std::nullopt;
    std::string name;
    // White space goes from the middle as well: "Max Health" gives "MaxHealth". Copying byte by
    // byte is enough, since each entry of WideSpaces starts with a UTF-8 lead byte and cannot
    // match halfway through a character.
    while (at < cell.size()) {
        const std::size_t space = WhiteSpaceLength(cell, at);
        if (space > 0)
            at += space;
        else
            name += cell[at++];
    }
    if (name.empty())
        return std::nullopt;
    return name;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Takes the next line from `at`, moving `at` past its line end (LF, CR or CRLF).
std::string_view NextLine(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        at = text.size();
        return text.substr(start);
    }
    // For "a\r\nb", end is 1 and `at` becomes 3; a lone '\r' or '\n' moves it one past.
    at = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    return text.substr(start, end - start);
}

// Where the quoted cell opening at `open` closes, or npos when there is none. Inside, any character but a
// quote or a pair of quotes counts, at least one of them. The longest run of those is taken; when the
// line ends before a lone closing quote, the run gives back down to its last pair, whose first quote
// then closes the cell.
std::size_t QuotedCellEnd(std::string_view line, std::size_t open) {
    std::size_t at = open + 1;
    std::size_t lastPair = std::string_view::npos;
    while (at < line.size()) {
        if (line[at] != '"') {
            ++at;
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            lastPair = at;
            at += 2;
        } else {
            return at > open + 1 ? at : std::string_view::npos;
        }
    }
    // Take the line "a""b with no closing quote: lastPair is 2, so the cell is a, and SplitCells
    // goes on at index 3 with "b as an unquoted cell.
    return lastPair != std::string_view::npos && lastPair > open + 1 ? lastPair : std::string_view::npos;
}

std::string_view TrimNumber(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops a leading '+'; false when it is followed by another sign, which from_chars would take.
bool DropPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+')
        return true;
    text.remove_prefix(1);
    return text.empty() || text.front() != '-';
}

template <class Number> Parse ToNumber(std::string_view cell, Number& value) {
    std::string_view text = TrimNumber(cell);
    if (!DropPlus(text))
        return Parse::Invalid;
    const char* const end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>)
        result = ParseFloating(text.data(), end, value);
    else
        result = std::from_chars(text.data(), end, value, 10);
    // Checked before the general failure, so 3000000000 for a 32-bit member is reported as out of
    // range rather than as not a number.
    if (result.ec == std::errc::result_out_of_range)
        return Parse::OutOfRange;
    // The whole trimmed cell has to be used up: "12x" stops at the x and is refused. An empty cell
    // for a whole number is refused too, as from_chars finds no digits.
    if (result.ec != std::errc{} || result.ptr != end)
        return Parse::Invalid;
    // Infinity and NaN never reach a member, even where ParseFloating takes them.
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value))
            return Parse::Invalid;
    return Parse::Ok;
}

std::string_view TypeName(CsvType type) {
    switch (type) {
    case CsvType::Int32:
        return "32-bit whole number";
    case CsvType::Int64:
        return "64-bit whole number";
    case CsvType::Float:
        return "decimal number";
    case CsvType::Text:
        break;
    }
    return "text";
}

template <class Number>
CsvValue Convert(std::string_view cell, CsvType type, std::string_view sourceName, std::size_t lineNumber,
                 const Column& column) {
    Number value{};
    const Parse parse = ToNumber(cell, value);
    if (parse == Parse::Ok)
        return value;
    throw Error(fmt::format("{}: line {}, column '{}': \"{}\" {} a {}", sourceName, lineNumber, column.name,
                            cell, parse == Parse::OutOfRange ? "is out of range for" : "is not",
                            TypeName(type)));
}

CsvValue Convert(std::string_view cell, CsvType type, std::string_view sourceName, std::size_t lineNumber,
                 const Column& column) {
    switch (type) {
    case CsvType::Int32:
        return Convert<std::int32_t>(cell, type, sourceName, lineNumber, column);
    case CsvType::Int64:
        return Convert<std::int64_t>(cell, type, sourceName, lineNumber, column);
    case CsvType::Float:
        return Convert<float>(cell, type, sourceName, lineNumber, column);
    case CsvType::Text:
        break;
    }
    // Text is taken as it stands, outer spaces included, and no content is refused.
    return cell;
}

} // namespace

std::vector<std::string_view> CsvReader::SplitCells(std::string_view line) {
    line = line.substr(0, line.find_first_of("\r\n"));
    std::vector<std::string_view> cells;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = at;
        if (line[at] == ',') {
            // `end` stays on the comma, which the step below passes over: "a,,b" gives a, an empty
            // cell and b.
            cells.emplace_back();
        } else if (const std::size_t close =
                       line[at] == '"' ? QuotedCellEnd(line, at) : std::string_view::npos;
                   close != std::string_view::npos) {
            // The outer quotes are cut off; a pair inside stays doubled, as the cell is a view of
            // the line.
            cells.push_back(line.substr(at + 1, close - at - 1));
            end = close + 1;
        } else {
            end = std::min(line.find(',', at), line.size());
            cells.push_back(line.substr(at, end - at));
        }
        // Without a comma after a closing quote the next cell starts right there: "x"y gives x and
        // y. Each branch moves on by at least one character, so the loop ends.
        at = end < line.size() && line[end] == ',' ? end + 1 : end;
    }
    return cells;
}

void CsvReader::ReadTable(std::string_view text, std::string_view sourceName, std::span<const Member> members,
                          const RecordSink& sink) {
    // Left in place, the mark would become part of the first column's name and keep it from
    // matching a member.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    if (text.empty())
        throw Error(fmt::format("{}: the table is empty, it has no header line", sourceName));

    std::size_t at = 0;
    std::vector<Column> columns;
    const std::vector<std::string_view> header = SplitCells(NextLine(text, at));
    for (std::size_t index = 0; index < header.size(); ++index) {
        std::optional<std::string> name = ColumnName(header[index]);
        if (!name)
            continue;
        // The last of equally named columns wins: "Id,Name,id" keeps Name at index 1 and id at
        // index 2. This has to come before *name is moved from.
        std::erase_if(columns, [&](const Column& column) { return EqualsIgnoreCase(column.name, *name); });
        Column column{index, std::move(*name), {}};
        // Several members may share a column. A member that no column names is never assigned,
        // without a message.
        for (std::size_t member = 0; member < members.size(); ++member)
            if (EqualsIgnoreCase(members[member].name, column.name))
                column.members.push_back(member);
        columns.push_back(std::move(column));
    }

    std::vector<Assignment> assignments;
    for (std::size_t lineNumber = 2; at < text.size(); ++lineNumber) {
        const std::vector<std::string_view> cells = SplitCells(NextLine(text, at));
        assignments.clear();
        for (const Column& column : columns) {
            // The line's other columns still apply. A blank line has no cells, so it warns for
            // each column and yields nothing.
            if (column.index >= cells.size()) {
                Debug::LogWarningf("{}: line {} has not enough fields for column '{}'", sourceName,
                                   lineNumber, column.name);
                continue;
            }
            for (const std::size_t member : column.members)
                assignments.push_back({member, Convert(cells[column.index], members[member].type, sourceName,
                                                       lineNumber, column)});
        }
        // When a later line throws, the batches before it have already gone to the sink.
        if (!assignments.empty())
            sink(lineNumber, assignments);
    }
}

} // namespace Platform

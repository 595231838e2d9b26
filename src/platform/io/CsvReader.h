#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/CsvBinding.h"

namespace Platform {

// Reads CSV text into records by the names in its header line.
//
// The text is UTF-8, optionally with a byte-order mark; lines end with LF, CR or CRLF, and a line end
// closes its line (a final line end starts no further line). The first line is the header: each cell,
// trimmed, either begins with '#' (the column is not read) or names the column after all white space
// in it is removed; of two columns with the same name (letter case aside) the later one is read. Every
// further line is a record candidate: for each named column, a line with a cell at the column's number
// hands that cell to the binding's members of the same name; a line too short for the column logs one
// warning for it. A candidate with at least one assigned cell becomes a record; others (empty lines)
// are dropped. Duplicate keys are the caller's business.
//
// Whole numbers are decimal with an optional sign and surrounding white space and must fit their type;
// decimal numbers use a point and must be finite. A cell that does not convert, an empty one included,
// stops the reading with an Error naming the source, line, column and text.
class CsvReader {
public:
    // A record with the number of the line it was read from (the header is line 1).
    template <class T> struct Row {
        std::size_t line;
        T record;
    };

    template <class T>
    static std::vector<T> Read(std::string_view text, std::string_view sourceName,
                               const CsvBinding<T>& binding);
    // The same records, each with its line, for checks that name the row.
    template <class T>
    static std::vector<Row<T>> ReadRows(std::string_view text, std::string_view sourceName,
                                        const CsvBinding<T>& binding);

    // Cuts one line (up to its first line end) into cells. Each cell is empty (directly before a comma),
    // quoted (its text between the outer quotes, doubled quotes left doubled) or plain (up to the next
    // comma, as it stands); one comma may follow each. A comma at the end adds no empty cell, and an
    // opening quote that is never closed is part of a plain cell.
    static std::vector<std::string_view> SplitCells(std::string_view line);

private:
    struct Member {
        std::string_view name;
        CsvType type;
    };
    struct Assignment {
        std::size_t member;
        CsvValue value;
    };
    using RecordSink = std::function<void(std::size_t line, std::span<const Assignment>)>;

    // Calls the sink once per record, with its line and its assignments in column order.
    static void ReadTable(std::string_view text, std::string_view sourceName, std::span<const Member> members,
                          const RecordSink& sink);
};

template <class T>
std::vector<T> CsvReader::Read(std::string_view text, std::string_view sourceName,
                               const CsvBinding<T>& binding) {
    std::vector<T> records;
    for (Row<T>& row : ReadRows(text, sourceName, binding))
        records.push_back(std::move(row.record));
    return records;
}

template <class T>
std::vector<CsvReader::Row<T>> CsvReader::ReadRows(std::string_view text, std::string_view sourceName,
                                                   const CsvBinding<T>& binding) {
    std::vector<Member> members;
    members.reserve(binding.Count());
    for (std::size_t i = 0; i < binding.Count(); ++i)
        members.push_back({binding.Name(i), binding.Type(i)});

    std::vector<Row<T>> rows;
    ReadTable(text, sourceName, members, [&](std::size_t line, std::span<const Assignment> assignments) {
        Row<T> row{line, T{}};
        for (const Assignment& assignment : assignments)
            binding.Assign(row.record, assignment.member, assignment.value);
        rows.push_back(std::move(row));
    });
    return rows;
}

} // namespace Platform

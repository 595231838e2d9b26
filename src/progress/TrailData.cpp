/*
 * Turns the trail table's text into a map of checked rows keyed by id. The reader hands over each
 * row with its line number, the row's values are checked before it enters the map, and the
 * finished map is then checked as a whole. The first problem found throws, so a caller gets either
 * a complete table or none.
 */
#include "progress/TrailData.h"

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/io/CsvBinding.h"
#include "platform/io/CsvReader.h"

namespace MyGame {

namespace {

// It never returns, so CheckRow stops at the first bad cell: a row with both a bad Id and a bad
// Speed reports only the Id.
[[noreturn]] void FailCell(std::string_view sourceName, std::size_t line, std::string_view column,
                           std::string_view problem) {
    throw Platform::Error(fmt::format("{}: line {}, column '{}': {}", sourceName, line, column, problem));
}

// Each numeric column's range: the game adds, subtracts and multiplies these values as they stand.
void CheckRow(const TrailData& row, std::size_t line, std::string_view sourceName) {
    if (row.Id < 1)
        FailCell(sourceName, line, "Id", fmt::format("{} is not a trail id, which counts from 1", row.Id));
    if (row.Level < 0)
        FailCell(sourceName, line, "Level", fmt::format("{} is below zero", row.Level));
    if (row.Income < 0)
        FailCell(sourceName, line, "Income",
                 fmt::format("{} is below zero: running would take the player's money", row.Income));
    if (row.Price < 0)
        FailCell(sourceName, line, "Price",
                 fmt::format("{} is below zero: buying would pay the player", row.Price));
    // The test is a negation so that NaN fails too: NaN > 0 is false, but NaN <= 0 is false as
    // well and would let it through.
    if (!(row.Speed > 0.0f))
        FailCell(sourceName, line, "Speed",
                 fmt::format("{} is not above zero, so the runner would never move (a missing cell is 0)",
                             row.Speed));
    // Infinity also ends here, since it compares greater than MaxSpeed.
    if (row.Speed > TrailData::MaxSpeed)
        FailCell(sourceName, line, "Speed",
                 fmt::format("{} is above {}: the boost would take it past the largest number", row.Speed,
                             TrailData::MaxSpeed));
}

} // namespace

std::map<std::int32_t, TrailData> TrailData::ReadTable(std::string_view text, std::string_view sourceName) {
    const auto binding = Platform::CsvBinding<TrailData>()
                             .Int32("Id", &TrailData::Id)
                             .Text("Name", &TrailData::Name)
                             .Int32("Level", &TrailData::Level)
                             .Int64("Income", &TrailData::Income)
                             .Int64("Price", &TrailData::Price)
                             .Float("Speed", &TrailData::Speed);
    std::map<std::int32_t, TrailData> rows;
    for (auto& [line, row] : Platform::CsvReader::ReadRows(text, sourceName, binding)) {
        CheckRow(row, line, sourceName);
        rows[row.Id] = std::move(row);
    }
    // Every record starts with trail 1, and the next trail to buy is always the row after the last one
    // bought, so ids must run from 1 without gaps.
    if (rows.empty())
        throw Platform::Error(std::string(sourceName) + ": the table holds no trails");
    // The map iterates in ascending id order and ids below 1 were refused above, so one counter
    // finds the first gap: with ids 1, 2 and 4 the loop stops at 4 while expected is 3, and the
    // message names 3.
    std::int32_t expected = 1;
    for (const auto& [id, row] : rows) {
        if (id != expected)
            throw Platform::Error(std::string(sourceName) +
                                  ": trail ids must run from 1 without gaps, but id " +
                                  std::to_string(expected) + " is missing");
        ++expected;
    }
    return rows;
}

} // namespace MyGame

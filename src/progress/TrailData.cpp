#include "progress/TrailData.h"

#include "platform/io/CsvBinding.h"
#include "platform/io/CsvReader.h"
#include "platform/base/Error.h"

namespace MyGame {

std::map<std::int32_t, TrailData> TrailData::ReadTable(std::string_view text, std::string_view sourceName) {
    const auto binding = Platform::CsvBinding<TrailData>()
                             .Int32("Id", &TrailData::Id)
                             .Text("Name", &TrailData::Name)
                             .Int32("Level", &TrailData::Level)
                             .Int64("Income", &TrailData::Income)
                             .Int64("Price", &TrailData::Price)
                             .Float("Speed", &TrailData::Speed);
    std::map<std::int32_t, TrailData> rows;
    for (TrailData& row : Platform::CsvReader::Read(text, sourceName, binding))
        rows[row.Id] = std::move(row);
    // Every record starts with trail 1, and the next trail to buy is always the row after the last one
    // bought, so ids must run from 1 without gaps.
    if (rows.empty())
        throw Platform::Error(std::string(sourceName) + ": the table holds no trails");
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

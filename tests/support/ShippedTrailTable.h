/*
 * Reads the trail rows for tests through the engine's resource and CSV readers, so the result
 * depends on the resource root set when it is called.
 */
#pragma once

#include <vector>

#include "platform/base/Error.h"
#include "platform/io/CsvReader.h"
#include "platform/io/Resources.h"
#include "progress/TrailData.h"

namespace Testing {

// The trail table as the game ships it, read by its column names.
inline std::vector<MyGame::TrailData> LoadShippedTrailTable() {
    using MyGame::TrailData;
    const auto text = Platform::Resources::LoadText("GameData/Trails");
    // A missing table throws here, so a test stops with the resource's name instead of running on
    // with no rows.
    if (!text)
        throw Platform::Error("GameData/Trails is missing");
    Platform::CsvBinding<TrailData> binding;
    binding.Int32("Id", &TrailData::Id)
        .Text("Name", &TrailData::Name)
        .Int32("Level", &TrailData::Level)
        .Int64("Income", &TrailData::Income)
        .Int64("Price", &TrailData::Price)
        .Float("Speed", &TrailData::Speed);
    return Platform::CsvReader::Read(*text, "GameData/Trails", binding);
}

} // namespace Testing

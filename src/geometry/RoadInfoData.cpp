/*
 * Keeps the sizes of a road look valid: the constructor goes through the same setters as later
 * changes, and a refused value throws before its field is written.
 */
#include "geometry/RoadInfoData.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/Error.h"

namespace MyGame {

RoadInfoData::RoadInfoData(std::shared_ptr<Platform::Texture> roadTexture, float unitLength, float thickness)
    : m_RoadTexture(std::move(roadTexture)) {
    SetUnitLength(unitLength);
    SetThickness(thickness);
}

void RoadInfoData::SetUnitLength(float unitLength) {
    // The isfinite test is needed for NaN, which would pass the <= 0 comparison.
    if (!std::isfinite(unitLength) || unitLength <= 0.0f)
        throw Platform::Error(
            fmt::format("RoadInfoData: UnitLength {} is not a positive length", unitLength));
    m_UnitLength = unitLength;
}

void RoadInfoData::SetThickness(float thickness) {
    if (!std::isfinite(thickness) || thickness < 0.0f)
        throw Platform::Error(
            fmt::format("RoadInfoData: Thickness {} is below zero or not a number", thickness));
    m_Thickness = thickness;
}

} // namespace MyGame

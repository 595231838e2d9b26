/*
 * Stores the number and moves the by-value unit text into place.
 */
#include "services/GameNumberData.h"

#include <utility>

namespace MyGame {

GameNumberData::GameNumberData(float number, std::string unit) : m_Number(number), m_Unit(std::move(unit)) {}

} // namespace MyGame

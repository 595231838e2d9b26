#pragma once

#include <string>

namespace MyGame {

// A game number in its short form: the scaled value (thousands, millions, ...) with at most two decimals
// and its unit letter, "" when the number is shown as it is, else "K", "M", "B", "T" or "Q".
// A small value type, copied rather than shared.
class GameNumberData {
public:
    explicit GameNumberData(float number = 0.0f, std::string unit = "");

    float Number() const { return m_Number; }
    void SetNumber(float number) { m_Number = number; }
    const std::string& Unit() const { return m_Unit; }
    void SetUnit(std::string unit) { m_Unit = std::move(unit); }

    bool operator==(const GameNumberData& other) const = default;

private:
    float m_Number;
    std::string m_Unit;
};

} // namespace MyGame

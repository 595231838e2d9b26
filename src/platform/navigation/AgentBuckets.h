#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace Platform {

// Points on the ground, numbered 0 to count - 1 (the navigation step's walkers), kept in square cells
// so that the points near one place are found without looking at every point. The cells are at least
// the reach wide and make a block laid over the points as they stood at Reset; a point that has left the
// block since counts in the block's nearest cell. Two points nearer than the reach therefore always lie
// in the same or neighbouring cells, which is all that Gather looks at. A point that is not a finite one
// lies in no cell and is near to every point; a search from such a place finds every point.
//
// Allocates nothing once its lists have grown to the largest count and block seen.
class AgentBuckets {
public:
    // Forgets all points and lays cells at least `reach` wide over the rectangle from `min` to `max`
    // (the finite points' bounds; reversed bounds make one cell), for `count` points placed next.
    void Reset(std::size_t count, float reach, glm::vec2 min, glm::vec2 max);
    // Puts the point with that number at `point`, taking it from where it was.
    void Place(std::size_t index, glm::vec2 point);
    // The cell a search from `point` starts at: two places in the same cell find the same points.
    std::int32_t CellAt(glm::vec2 point) const;
    // Writes to `found` (room for every point) the numbers above `after` (all when it is -1) of the
    // points that may lie nearer than the reach to any place in that cell, in ascending order: every
    // such point and perhaps a few more. Returns how many.
    std::size_t Gather(std::int32_t cell, std::ptrdiff_t after, std::uint32_t* found) const;
    // Grows whenever a point changes cells (and at Reset): while it stays, a search finds what it found.
    std::uint64_t Changes() const { return m_Changes; }

    // The cells across and along; 1 by 1 when the reach or the spread cannot be cut up.
    int Columns() const { return m_Columns; }
    int Rows() const { return m_Rows; }

private:
public:
    // The cell of places that are not finite.
    static constexpr std::int32_t Stray = -2;

private:
    static constexpr std::int32_t None = -1;

    int Column(float x) const;
    int Row(float z) const;
    void Unlink(std::size_t index);

    glm::vec2 m_Origin{0.0f};
    // Cells per unit, 0 for a single cell.
    float m_PerUnit = 0.0f;
    int m_Columns = 1;
    int m_Rows = 1;
    // The first point of each cell, None when empty.
    std::vector<std::int32_t> m_Heads;
    // Per point: its cell (None before it is placed, Stray when not finite) and its neighbours in the
    // cell's list.
    std::vector<std::int32_t> m_Cell;
    std::vector<std::int32_t> m_Next;
    std::vector<std::int32_t> m_Previous;
    // The points that are not finite, in no particular order.
    std::vector<std::uint32_t> m_Strays;
    std::uint64_t m_Changes = 0;
};

} // namespace Platform

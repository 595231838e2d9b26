/*
 * Sorts numbered points into a grid of square cells and collects the points around a given cell.
 * Reset chooses the grid and sizes the per-point arrays, so it comes before Place, which links a
 * point into its cell's doubly linked list or, when not finite, adds it to the strays. Place and
 * searches share CellAt, so both round alike, and Gather walks up to three by three cells plus the
 * strays.
 */
#include "platform/navigation/AgentBuckets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Error.h"

namespace Platform {

namespace {

// Cells a little wider than the reach: the points' cells are worked out in rounded arithmetic, and the
// slack keeps two points nearer than the reach in neighbouring cells however it rounds.
constexpr double CellSlack = 1.125;

bool Finite(glm::vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

void AgentBuckets::Reset(std::size_t count, float reach, glm::vec2 min, glm::vec2 max) {
    // Only heads of cells that held points are cleared, so the cost follows the points and not the
    // grid. This leaves every head None, which the resize below relies on, as it fills only new
    // entries.
    for (const std::int32_t cell : m_Cell)
        if (cell >= 0)
            m_Heads[static_cast<std::size_t>(cell)] = None;
    m_Strays.clear();
    // Room for every point, so that Place need not allocate even if all become strays.
    m_Strays.reserve(count);
    ++m_Changes;

    // The fallback is one cell: with zero cells per unit, every finite point lands in column 0,
    // row 0.
    m_Origin = glm::vec2(0.0f);
    m_PerUnit = 0.0f;
    m_Columns = 1;
    m_Rows = 1;
    // Worked out in double, where the difference of two finite floats cannot overflow.
    const double extentX = static_cast<double>(max.x) - min.x;
    const double extentZ = static_cast<double>(max.y) - min.y;
    double width = static_cast<double>(reach) * CellSlack;
    if (width > 0.0 && std::isfinite(width) && extentX >= 0.0 && extentZ >= 0.0 && std::isfinite(extentX) &&
        std::isfinite(extentZ)) {
        // As many cells as points, give or take, and never fewer than a few hundred: a search's cost
        // is in the cells' points, not in the cells.
        const double most = std::max(1024.0, 4.0 * static_cast<double>(count));
        // Wider cells still keep near points in neighbouring cells. For 10 points over 100 by 100
        // with reach 1, widths 1.125 and 2.25 give 7921 and 2025 cells, above 1024; 4.5 gives 529
        // and is kept.
        while ((std::floor(extentX / width) + 1.0) * (std::floor(extentZ / width) + 1.0) > most)
            width *= 2.0;
        const float perUnit = static_cast<float>(1.0 / width);
        // A very large width can make this zero as a float; the single cell then stays.
        if (perUnit > 0.0f) {
            m_Origin = min;
            m_PerUnit = perUnit;
            m_Columns = static_cast<int>(std::floor(extentX / width)) + 1;
            m_Rows = static_cast<int>(std::floor(extentZ / width)) + 1;
        }
    }
    m_Heads.resize(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows), None);
    m_Cell.assign(count, None);
    m_Next.resize(count);
    m_Previous.resize(count);
}

int AgentBuckets::Column(float x) const {
    const float at = (x - m_Origin.x) * m_PerUnit;
    // Written as a negation so that NaN also goes to column 0: a difference that overflows to
    // infinity gives NaN when multiplied by zero.
    if (!(at > 0.0f))
        return 0;
    // Clamped before the cast, since a far point may exceed what an int can hold.
    return at >= static_cast<float>(m_Columns - 1) ? m_Columns - 1 : static_cast<int>(at);
}

int AgentBuckets::Row(float z) const {
    const float at = (z - m_Origin.y) * m_PerUnit;
    if (!(at > 0.0f))
        return 0;
    return at >= static_cast<float>(m_Rows - 1) ? m_Rows - 1 : static_cast<int>(at);
}

std::int32_t AgentBuckets::CellAt(glm::vec2 point) const {
    // Cells are numbered row by row: with 10 columns, row 2 and column 3 give 23, which Gather
    // splits again by division.
    return Finite(point) ? Row(point.y) * m_Columns + Column(point.x) : Stray;
}

void AgentBuckets::Place(std::size_t index, glm::vec2 point) {
    const std::int32_t cell = CellAt(point);
    // A move within the cell leaves m_Changes alone, so results gathered earlier still hold.
    if (m_Cell[index] == cell)
        return;
    ++m_Changes;
    Unlink(index);
    m_Cell[index] = cell;
    const auto self = static_cast<std::int32_t>(index);
    if (cell == Stray) {
        m_Strays.push_back(static_cast<std::uint32_t>(index));
        return;
    }
    // The point goes in at the head, in constant time; lists are therefore in no order of number,
    // and Gather sorts.
    std::int32_t& head = m_Heads[static_cast<std::size_t>(cell)];
    m_Previous[index] = None;
    m_Next[index] = head;
    if (head != None)
        m_Previous[static_cast<std::size_t>(head)] = self;
    head = self;
}

// Leaves the point's own cell and links as they were, so the caller must set them anew, as Place
// does.
void AgentBuckets::Unlink(std::size_t index) {
    const std::int32_t cell = m_Cell[index];
    if (cell == None)
        return;
    if (cell == Stray) {
        // The last stray fills the gap, which is why their order is not kept.
        const auto at = std::find(m_Strays.begin(), m_Strays.end(), static_cast<std::uint32_t>(index));
        *at = m_Strays.back();
        m_Strays.pop_back();
        return;
    }
    const std::int32_t next = m_Next[index];
    const std::int32_t previous = m_Previous[index];
    if (previous != None)
        m_Next[static_cast<std::size_t>(previous)] = next;
    else
        m_Heads[static_cast<std::size_t>(cell)] = next;
    if (next != None)
        m_Previous[static_cast<std::size_t>(next)] = previous;
}

std::size_t AgentBuckets::Gather(std::int32_t cell, std::ptrdiff_t after, std::uint32_t* found) const {
    if (cell != Stray && (cell < 0 || static_cast<std::size_t>(cell) >= m_Heads.size()))
        throw Error("Agent buckets have no cell " + std::to_string(cell) + " among " +
                    std::to_string(m_Heads.size()));
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m_Cell.size());
    std::size_t size = 0;
    // A stray is near to everything, so all higher numbers are returned, already in order.
    if (cell == Stray) {
        for (std::ptrdiff_t index = after + 1; index < count; ++index)
            found[size++] = static_cast<std::uint32_t>(index);
        return size;
    }
    const std::int32_t* heads = m_Heads.data();
    const std::int32_t* next = m_Next.data();
    const int column = cell % m_Columns;
    const int row = cell / m_Columns;
    const int firstColumn = std::max(column - 1, 0);
    const int lastColumn = std::min(column + 1, m_Columns - 1);
    const int lastRow = std::min(row + 1, m_Rows - 1);
    for (int z = std::max(row - 1, 0); z <= lastRow; ++z)
        for (int x = firstColumn; x <= lastColumn; ++x)
            for (std::int32_t index = heads[z * m_Columns + x]; index != None; index = next[index])
                if (index > after)
                    found[size++] = static_cast<std::uint32_t>(index);
    // Strays are in no cell's list, so each search adds them.
    for (const std::uint32_t index : m_Strays)
        if (static_cast<std::ptrdiff_t>(index) > after)
            found[size++] = index;
    // Mostly a few at a time: an insertion sort, but for a throng.
    if (size > 16) {
        std::sort(found, found + size);
        return size;
    }
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint32_t index = found[i];
        std::size_t j = i;
        for (; j > 0 && found[j - 1] > index; --j)
            found[j] = found[j - 1];
        found[j] = index;
    }
    return size;
}

} // namespace Platform

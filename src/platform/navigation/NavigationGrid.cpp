// The navigation grid, in sections (each opens with a "// ---" line):
//   helpers   cell clamping, octile distance
//   building  Build, obstacles added, switched and marked
//   cells     cells of points, centres, walkable and floor tests, approach
//   regions   connected regions, the nearest reachable cell and point
//   lines     straight lines over the floor and clear of obstacles
//   paths     A* over the cells, the moves, pulling straight, FindPath

#include "platform/navigation/NavigationGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/physics/ShapeGeometry.h"

namespace Platform {

// --- helpers

namespace {

// Limit on width times depth, 4,194,304 cells, which keeps every cell index well inside an int. At
// a cell size of 0.5 a square area can be 1024 units a side.
constexpr int MaxCells = 4 * 1024 * 1024;
constexpr float Diagonal = 1.41421356f;
// The eight moves: four straight, then four diagonal.
constexpr int MoveX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
// The order is shared: direction n is bit n in m_Moves, RebuildMoves writes the bits in this
// order, and the region fill and the step cost rely on the first four being straight.
constexpr int MoveZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// Octile distance between cells: the length of the best eight-way path in open ground.
// The cell column (or row) of a coordinate, clamped to the grid in floating point first so that no
// value, however far off or not a number, is converted out of range.
int ClampedCell(float coordinate, float origin, float cellSize, int count) {
    const float cell = std::floor((coordinate - origin) / cellSize);
    // Written as a negated comparison so that NaN lands here too. With origin 0 and cell size 0.5,
    // coordinate 3.2 gives 6.4 and so cell 6, or cell 4 on a grid of 5.
    if (!(cell >= 0.0f))
        return 0;
    return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(cell);
}

// Measured in cell steps like the costs in SearchCells, and never more than the true remaining
// cost, which A* needs for a shortest result. An offset of (3, 1) gives 3 + 0.414: two straight
// moves and one diagonal.
float Octile(int dx, int dz) {
    const float a = static_cast<float>(std::abs(dx));
    const float b = static_cast<float>(std::abs(dz));
    return std::max(a, b) + (Diagonal - 1.0f) * std::min(a, b);
}

} // namespace

// --- building

void NavigationGrid::Build(std::span<const FloorRect> floors, float cellSize, float clearance) {
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
        throw Error("A walkable area needs a positive cell size, not " + std::to_string(cellSize));
    if (!(clearance >= 0.0f) || !std::isfinite(clearance))
        throw Error("A walkable area cannot keep a clearance of " + std::to_string(clearance));
    if (floors.empty())
        throw Error("A walkable area needs at least one floor rectangle");
    glm::vec2 low{INFINITY};
    glm::vec2 high{-INFINITY};
    for (const FloorRect& floor : floors) {
        if (!(floor.max.x > floor.min.x) || !(floor.max.y > floor.min.y) || !std::isfinite(floor.min.x) ||
            !std::isfinite(floor.min.y) || !std::isfinite(floor.max.x) || !std::isfinite(floor.max.y))
            throw Error("A floor rectangle from (" + std::to_string(floor.min.x) + ", " +
                        std::to_string(floor.min.y) + ") to (" + std::to_string(floor.max.x) + ", " +
                        std::to_string(floor.max.y) + ") is empty");
        low = glm::min(low, floor.min);
        high = glm::max(high, floor.max);
    }
    const double width = std::ceil((high.x - low.x) / cellSize);
    const double depth = std::ceil((high.y - low.y) / cellSize);
    if (width * depth > MaxCells)
        throw Error("A walkable area of " + std::to_string(high.x - low.x) + " by " +
                    std::to_string(high.y - low.y) + " units in cells of " + std::to_string(cellSize) +
                    " would need more than " + std::to_string(MaxCells) + " cells");

    // The same floors, cell size and clearance to the bit as the last build's: the same floor cells.
    const bool sameFloor = m_FloorKnown && floors.size() == m_Floors.size() &&
                           std::memcmp(floors.data(), m_Floors.data(), floors.size_bytes()) == 0 &&
                           std::memcmp(&cellSize, &m_CellSize, sizeof(float)) == 0 &&
                           std::memcmp(&clearance, &m_Clearance, sizeof(float)) == 0;
    m_CellSize = cellSize;
    m_Clearance = clearance;
    m_Origin = low;
    m_Width = static_cast<int>(width);
    m_Depth = static_cast<int>(depth);
    m_Floors.assign(floors.begin(), floors.end());
    m_Obstacles.clear();
    ++m_Version;

    const std::size_t cells = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Depth);
    if (!sameFloor)
        BuildFloor(cells);
    m_Blockers.assign(cells, 0);
    m_Region.assign(cells, -1);
    m_Moves.assign(cells, 0);
    m_WalkableBordered.assign(static_cast<std::size_t>(m_Width + 2) * static_cast<std::size_t>(m_Depth + 2),
                              0);
    m_Nodes.assign(cells, SearchNode{});
    m_Open.clear();
    m_Open.reserve(cells * 8 + 16);
    m_CellPath.clear();
    m_CellPath.reserve(cells);
    m_Search = 0;
    m_RegionsDirty = true;
    // Room for the kept walkability, so a path search that keeps it allocates nothing.
    for (Walkability& kept : m_Kept) {
        kept.blockers.reserve(cells);
        kept.moves.reserve(cells);
        kept.region.reserve(cells);
    }
}

void NavigationGrid::Clear() {
    m_Width = 0;
    m_Depth = 0;
    m_Obstacles.clear();
    ++m_Version;
    m_RegionsDirty = false;
}

void NavigationGrid::BuildFloor(std::size_t cells) {
    const float cellSize = m_CellSize;
    const float clearance = m_Clearance;
    for (Walkability& kept : m_Kept)
        kept.known = false;
    // Cells whose centre stands on a floor, then eroded: a cell stays only if no centre off the floor
    // (or beyond the grid) lies within the clearance.
    std::vector<std::uint8_t> raw(cells, 0);
    for (int z = 0; z < m_Depth; ++z)
        for (int x = 0; x < m_Width; ++x) {
            const glm::vec2 center = CellCenter(x, z);
            for (const FloorRect& floor : m_Floors)
                if (center.x >= floor.min.x && center.x <= floor.max.x && center.y >= floor.min.y &&
                    center.y <= floor.max.y) {
                    raw[static_cast<std::size_t>(CellIndex(x, z))] = 1;
                    break;
                }
        }
    m_OnFloor.assign(cells, 0);
    // The neighbours whose centres lie within the clearance, the cell itself included.
    const int reach = static_cast<int>(std::ceil(clearance / cellSize));
    const float limit = clearance * clearance;
    std::vector<glm::ivec2> near;
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float distanceSquared = (dx * dx + dz * dz) * cellSize * cellSize;
            if (distanceSquared < limit || (dx == 0 && dz == 0))
                near.push_back({dx, dz});
        }
    for (int z = 0; z < m_Depth; ++z)
        for (int x = 0; x < m_Width; ++x) {
            if (!raw[static_cast<std::size_t>(CellIndex(x, z))])
                continue;
            bool clear = true;
            for (std::size_t i = 0; i < near.size() && clear; ++i) {
                const int nx = x + near[i].x;
                const int nz = z + near[i].y;
                const bool inside = nx >= 0 && nz >= 0 && nx < m_Width && nz < m_Depth;
                // The grid's edge is the floor's edge half a cell further out.
                if (!inside) {
                    const glm::vec2 center = CellCenter(x, z);
                    const float edge = std::min({center.x - m_Origin.x, center.y - m_Origin.y,
                                                 m_Origin.x + m_Width * cellSize - center.x,
                                                 m_Origin.y + m_Depth * cellSize - center.y});
                    clear = edge >= clearance;
                } else if (!raw[static_cast<std::size_t>(CellIndex(nx, nz))]) {
                    clear = false;
                }
            }
            m_OnFloor[static_cast<std::size_t>(CellIndex(x, z))] = clear ? 1 : 0;
        }
    m_FloorKnown = true;
}

int NavigationGrid::AddObstacle(const ColliderShape& shape) {
    if (!IsBuilt())
        throw Error("Obstacles go on a walkable area that has been built");
    Obstacle obstacle;
    obstacle.shape = shape;
    obstacle.core = ShapeGeometry::CoreOf(shape);
    // The extra cell keeps rounding to whole cells from leaving out a centre within reach. The
    // resulting box is stored so that switching the obstacle off visits exactly the cells that
    // adding it visited.
    const float margin = m_Clearance + m_CellSize;
    // For a shape wholly off the grid the clamping still yields cells along the edge; the distance
    // test in MarkObstacle decides whether they are really blocked.
    obstacle.minX = ClampedCell(shape.bounds.min.x - margin, m_Origin.x, m_CellSize, m_Width);
    obstacle.minZ = ClampedCell(shape.bounds.min.z - margin, m_Origin.y, m_CellSize, m_Depth);
    obstacle.maxX =
        std::min(m_Width - 1, ClampedCell(shape.bounds.max.x + margin, m_Origin.x, m_CellSize, m_Width));
    obstacle.maxZ =
        std::min(m_Depth - 1, ClampedCell(shape.bounds.max.z + margin, m_Origin.y, m_CellSize, m_Depth));
    m_Obstacles.push_back(obstacle);
    MarkObstacle(m_Obstacles.back(), 1);
    ++m_Version;
    m_RegionsDirty = true;
    // The id is the index in m_Obstacles. Obstacles are switched off rather than erased, so ids
    // hold until the next Build.
    return static_cast<int>(m_Obstacles.size()) - 1;
}

void NavigationGrid::SetObstacleActive(int obstacle, bool active) {
    if (obstacle < 0 || obstacle >= static_cast<int>(m_Obstacles.size()))
        throw Error("No obstacle " + std::to_string(obstacle) + " on a walkable area with " +
                    std::to_string(m_Obstacles.size()));
    Obstacle& entry = m_Obstacles[static_cast<std::size_t>(obstacle)];
    // Repeating a state must do nothing: a second +1 would leave cells blocked after one switch
    // off, and a second -1 would wrap a zero count.
    if (entry.active == active)
        return;
    entry.active = active;
    MarkObstacle(entry, active ? 1 : -1);
    ++m_Version;
    m_RegionsDirty = true;
}

// Adds delta to the count of every cell whose centre is too near the footprint. A count, not a
// flag, lets obstacles overlap: a cell under two of them goes from 2 to 1 when one is switched off
// and stays blocked.
void NavigationGrid::MarkObstacle(const Obstacle& obstacle, int delta) {
    const ShapeGeometry::Core& core = obstacle.core;
    // The footprint is a rectangle grown by a radius, so being within the clearance of it means
    // being within clearance plus radius of the rectangle.
    const float reach = m_Clearance + core.radius;
    for (int z = obstacle.minZ; z <= obstacle.maxZ; ++z)
        for (int x = obstacle.minX; x <= obstacle.maxX; ++x) {
            const glm::vec2 local = ShapeGeometry::ToLocal(core, CellCenter(x, z));
            if (ShapeGeometry::PointRectDistance(local, core.half) >= reach)
                continue;
            std::uint16_t& blockers = m_Blockers[static_cast<std::size_t>(CellIndex(x, z))];
            blockers = static_cast<std::uint16_t>(blockers + delta);
        }
}

// --- cells

bool NavigationGrid::CellOf(glm::vec2 point, int& x, int& z) const {
    const float fx = (point.x - m_Origin.x) / m_CellSize;
    const float fz = (point.y - m_Origin.y) / m_CellSize;
    // The negated comparisons also turn away NaN before the casts. On failure x and z keep their
    // old values.
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || fx >= static_cast<float>(m_Width) ||
        fz >= static_cast<float>(m_Depth))
        return false;
    x = std::min(static_cast<int>(fx), m_Width - 1);
    z = std::min(static_cast<int>(fz), m_Depth - 1);
    return true;
}

glm::vec2 NavigationGrid::CellCenter(int x, int z) const {
    // The half puts the point in the middle of the cell: column 3 at a cell size of 0.5 and origin
    // 0 is centred on 1.75. The vector's y carries the ground's z throughout.
    return m_Origin + glm::vec2((static_cast<float>(x) + 0.5f) * m_CellSize,
                                (static_cast<float>(z) + 0.5f) * m_CellSize);
}

// The verdict for the cell's centre, which is what the search works on. IsWalkable judges the
// exact point, so the two can differ near an obstacle.
bool NavigationGrid::Walkable(int x, int z) const {
    if (x < 0 || z < 0 || x >= m_Width || z >= m_Depth)
        return false;
    const std::size_t index = static_cast<std::size_t>(CellIndex(x, z));
    return m_OnFloor[index] && m_Blockers[index] == 0;
}

// Ignores obstacles, since the point and line queries measure those exactly instead of by cell.
bool NavigationGrid::OnFloor(int x, int z) const {
    return x >= 0 && z >= 0 && x < m_Width && z < m_Depth &&
           m_OnFloor[static_cast<std::size_t>(CellIndex(x, z))];
}

bool NavigationGrid::IsWalkable(glm::vec2 point) const {
    int x = 0;
    int z = 0;
    // The order matters: CellOf has to fill x and z before OnFloor reads them. Passing the point
    // twice makes a segment of no length.
    return IsBuilt() && CellOf(point, x, z) && OnFloor(x, z) && ClearOfObstacles(point, point);
}

glm::vec2 NavigationGrid::Approach(glm::vec2 from, glm::vec2 toward) const {
    // The furthest point toward `toward` that `from` reaches in a straight walkable line.
    if (LineWalkable(from, toward))
        return toward;
    // low is the longest fraction known to pass and high the shortest known to fail. A blocked
    // line stays blocked when lengthened, so halving finds the boundary; 12 rounds narrow it to
    // 1/4096 of the distance, about 0.002 over 8 units.
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < 12; ++i) {
        const float middle = (low + high) * 0.5f;
        if (LineWalkable(from, from + (toward - from) * middle))
            low = middle;
        else
            high = middle;
    }
    // Returns low, not the midpoint, because low has passed the test; if nothing passed it is 0
    // and the result is the starting point.
    return from + (toward - from) * low;
}

// --- regions

void NavigationGrid::RebuildRegions() {
    // Moves and regions follow from the floor cells and the blockers alone.
    for (const Walkability& kept : m_Kept)
        if (kept.known && kept.blockers == m_Blockers) {
            m_Moves.assign(kept.moves.begin(), kept.moves.end());
            m_Region.assign(kept.region.begin(), kept.region.end());
            return;
        }
    RebuildMoves();
    // Walkable cells joined by straight moves share a region (a diagonal move needs both straight ones
    // beside it, so they alone connect the same regions). Row by row, each walkable cell takes the
    // number of its walkable west or south neighbour, a new one when it has neither; numbers that meet
    // are joined (each keeps the lowest it joins), and each cell then takes its number's lowest. Regions
    // are only ever compared with each other, so which number names one does not matter.
    std::vector<int>& joined = m_CellPath;
    joined.clear();
    const auto lowest = [&joined](int number) {
        while (joined[static_cast<std::size_t>(number)] != number) {
            const int up = joined[static_cast<std::size_t>(number)];
            joined[static_cast<std::size_t>(number)] = joined[static_cast<std::size_t>(up)];
            number = up;
        }
        return number;
    };
    const std::size_t row = static_cast<std::size_t>(m_Width) + 2;
    for (int z = 0; z < m_Depth; ++z) {
        const std::uint8_t* walkable = &m_WalkableBordered[(static_cast<std::size_t>(z) + 1) * row + 1];
        int* region = &m_Region[static_cast<std::size_t>(CellIndex(0, z))];
        const int* below = z > 0 ? region - m_Width : nullptr;
        for (int x = 0; x < m_Width; ++x) {
            if (!walkable[x]) {
                region[x] = -1;
                continue;
            }
            const int west = x > 0 ? region[x - 1] : -1;
            const int south = below ? below[x] : -1;
            if (west < 0 && south < 0) {
                region[x] = static_cast<int>(joined.size());
                joined.push_back(region[x]);
            } else if (south < 0 || west == south) {
                region[x] = west;
            } else if (west < 0) {
                region[x] = south;
            } else {
                const int a = lowest(west);
                const int b = lowest(south);
                joined[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
                region[x] = std::min(a, b);
            }
        }
    }
    for (int& region : m_Region)
        if (region >= 0)
            region = lowest(region);
    joined.clear();
    Walkability& kept = m_Kept[m_NextKept];
    m_NextKept = (m_NextKept + 1) % m_Kept.size();
    kept.blockers.assign(m_Blockers.begin(), m_Blockers.end());
    kept.moves.assign(m_Moves.begin(), m_Moves.end());
    kept.region.assign(m_Region.begin(), m_Region.end());
    kept.known = true;
}

// A negative region accepts any walkable cell and reads no region numbers, so it works even while
// they are out of date. Returns -1 if nothing fits.
int NavigationGrid::NearestCell(glm::vec2 point, int region) const {
    // Rings of cells around the point's cell (or the grid's nearest cell) until no nearer one can come.
    const int cx = ClampedCell(point.x, m_Origin.x, m_CellSize, m_Width);
    const int cz = ClampedCell(point.y, m_Origin.y, m_CellSize, m_Depth);
    int best = -1;
    // In double: a point far off the grid is still measured.
    double bestDistance = INFINITY;
    // Reaches the far side of the grid from whichever cell the rings start at.
    const int maxRing = std::max(m_Width, m_Depth);
    for (int ring = 0; ring <= maxRing; ++ring) {
        // A centre in this ring lies at least ring - 1 cells from the point. With cells of 0.5 and
        // a best distance of 0.9, ring 2 (0.5) is still searched and ring 3 (1.0) ends it. The
        // first hit alone is not enough, as a corner of one ring can be further than a side of the
        // next.
        if (best >= 0 && (ring - 1.0) * m_CellSize > std::sqrt(bestDistance))
            break;
        for (int z = cz - ring; z <= cz + ring; ++z) {
            if (z < 0 || z >= m_Depth)
                continue;
            const bool edgeRow = z == cz - ring || z == cz + ring;
            // The top and bottom rows are walked in full, the rows between only at their two ends:
            // in ring 2 those are 4 columns apart.
            for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
                if (x >= 0 && x < m_Width && Walkable(x, z)) {
                    const int cell = CellIndex(x, z);
                    if (region < 0 || m_Region[static_cast<std::size_t>(cell)] == region) {
                        const glm::vec2 center = CellCenter(x, z);
                        const double dx = static_cast<double>(center.x) - point.x;
                        const double dz = static_cast<double>(center.y) - point.y;
                        const double distance = dx * dx + dz * dz;
                        // Strict, so of equally near cells the first in scan order wins and the
                        // answer is repeatable.
                        if (distance < bestDistance) {
                            bestDistance = distance;
                            best = cell;
                        }
                    }
                }
                if (ring == 0)
                    break;
            }
        }
    }
    return best;
}

glm::vec2 NavigationGrid::Settle(glm::vec2 from, glm::vec2 toward) const {
    // Straight toward the point, then along each axis: from a cell centre to the walkable point nearest
    // to one off the area, to within the search's steps.
    glm::vec2 point = Approach(from, toward);
    // Slides along x at the depth already reached, then along z from there. Each leg starts where
    // the previous one ended, so a wall that stops the direct line does not stop progress beside
    // it.
    point = Approach(point, {toward.x, point.y});
    return Approach(point, {point.x, toward.y});
}

bool NavigationGrid::NearestWalkable(glm::vec2 point, glm::vec2& nearest) const {
    if (!IsBuilt() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    if (IsWalkable(point)) {
        nearest = point;
        return true;
    }
    const int cell = NearestCell(point, -1);
    // Without any walkable cell, nearest is left untouched.
    if (cell < 0)
        return false;
    // Undoes CellIndex: at a width of 10, cell 37 is column 7, row 3.
    nearest = Settle(CellCenter(cell % m_Width, cell / m_Width), point);
    return true;
}

// --- lines

bool NavigationGrid::FloorLine(glm::vec2 from, glm::vec2 to) const {
    // Every cell the segment passes through, corners included, must be floor.
    const glm::vec2 a = (from - m_Origin) / m_CellSize;
    const glm::vec2 b = (to - m_Origin) / m_CellSize;
    // Both ends on the grid (which also turns away what is not a number) before any cell is counted.
    const glm::vec2 size{static_cast<float>(m_Width), static_cast<float>(m_Depth)};
    if (!(a.x >= 0.0f && a.y >= 0.0f && b.x >= 0.0f && b.y >= 0.0f && a.x < size.x && a.y < size.y &&
          b.x < size.x && b.y < size.y))
        return false;
    int x = static_cast<int>(std::floor(a.x));
    int z = static_cast<int>(std::floor(a.y));
    const int endX = static_cast<int>(std::floor(b.x));
    const int endZ = static_cast<int>(std::floor(b.y));
    if (!OnFloor(x, z) || !OnFloor(endX, endZ))
        return false;
    const glm::vec2 d = b - a;
    const int stepX = d.x > 0 ? 1 : -1;
    const int stepZ = d.y > 0 ? 1 : -1;
    // The share of the segment, from 0 to 1, needed to cross one column. An axis without movement
    // gets infinity, so its turn never comes.
    const float deltaX = d.x != 0.0f ? std::abs(1.0f / d.x) : INFINITY;
    const float deltaZ = d.y != 0.0f ? std::abs(1.0f / d.y) : INFINITY;
    // The share at which the next column line is met; each crossing then adds deltaX.
    float nextX = d.x != 0.0f ? (d.x > 0 ? (std::floor(a.x) + 1.0f - a.x) : (a.x - std::floor(a.x))) * deltaX
                              : INFINITY;
    float nextZ = d.y != 0.0f ? (d.y > 0 ? (std::floor(a.y) + 1.0f - a.y) : (a.y - std::floor(a.y))) * deltaZ
                              : INFINITY;
    // Counting cell borders fixes where the walk ends without comparing fractions. From (0.5, 0.5)
    // to (3.5, 1.5) there are 4: one step in x, a corner at fraction 0.5 that uses two, and one
    // more in x to cell (3, 1).
    const int steps = std::abs(endX - x) + std::abs(endZ - z);
    for (int i = 0; i < steps; ++i) {
        if (std::abs(nextX - nextZ) < 1e-6f) {
            // Through a corner: both cells beside it count.
            if (!OnFloor(x + stepX, z) || !OnFloor(x, z + stepZ))
                return false;
            x += stepX;
            z += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
            // A corner crosses two borders at once; without this the walk would run past the end
            // cell.
            ++i;
        } else if (nextX < nextZ) {
            x += stepX;
            nextX += deltaX;
        } else {
            z += stepZ;
            nextZ += deltaZ;
        }
        if (!OnFloor(x, z))
            return false;
    }
    return true;
}

bool NavigationGrid::ClearOfObstacles(glm::vec2 from, glm::vec2 to) const {
    const glm::vec2 low = glm::min(from, to) - glm::vec2(m_Clearance);
    const glm::vec2 high = glm::max(from, to) + glm::vec2(m_Clearance);
    for (const Obstacle& obstacle : m_Obstacles) {
        if (!obstacle.active)
            continue;
        const Bounds& bounds = obstacle.shape.bounds;
        // A cheap rejection by bounding box, already grown by the clearance, before the exact
        // distance is worked out.
        if (bounds.max.x < low.x || bounds.min.x > high.x || bounds.max.z < low.y || bounds.min.z > high.y)
            continue;
        const ShapeGeometry::Core& core = obstacle.core;
        const float distance = ShapeGeometry::SegmentRectDistance(
            ShapeGeometry::ToLocal(core, from), ShapeGeometry::ToLocal(core, to), core.half);
        // The small allowance keeps rounding from refusing points placed right at the limit by
        // Settle or PullStraight. With clearance 0.5 and radius 0.25, distances below 0.7499 are
        // refused.
        if (distance < m_Clearance + core.radius - 1e-4f)
            return false;
    }
    return true;
}

bool NavigationGrid::InsideOneFloor(glm::vec2 from, glm::vec2 to) const {
    // A floor rectangle is convex: a segment whose ends lie well inside one stays on it.
    for (const FloorRect& floor : m_Floors) {
        // A point can be half a cell from its cell's centre on each axis, so one cell beyond the
        // clearance is enough to know the cells crossed are floor. Clearance and cell size of 0.5
        // leave 1 to 3 of a rectangle from 0 to 4; one narrower than 2 never matches and is left
        // to FloorLine.
        const glm::vec2 low = floor.min + glm::vec2(m_Clearance + m_CellSize);
        const glm::vec2 high = floor.max - glm::vec2(m_Clearance + m_CellSize);
        if (from.x >= low.x && from.y >= low.y && from.x <= high.x && from.y <= high.y && to.x >= low.x &&
            to.y >= low.y && to.x <= high.x && to.y <= high.y)
            return true;
    }
    return false;
}

bool NavigationGrid::LineWalkable(glm::vec2 from, glm::vec2 to) const {
    return IsBuilt() && (InsideOneFloor(from, to) || FloorLine(from, to)) && ClearOfObstacles(from, to);
}

// --- paths

bool NavigationGrid::SearchCells(int start, int goal) {
    // A* over the cells, eight ways without cutting corners. Among equally good cells the one furthest
    // along goes first, which keeps the search narrow in open ground; the rest of the order is fixed, so
    // the same question always gets the same path.
    ++m_Search;
    m_Open.clear();
    const int goalX = goal % m_Width;
    const int goalZ = goal / m_Width;
    // The standard heap brings its greatest element to the front, so true here means that a is
    // expanded after b: larger f, then smaller g, then larger cell index.
    const auto order = [](const OpenCell& a, const OpenCell& b) {
        return a.f > b.f || (a.f == b.f && (a.g < b.g || (a.g == b.g && a.cell > b.cell)));
    };
    // Resets a record the first time this search meets it, which saves clearing the whole grid per
    // search. It has to run before any other field of the record is read.
    const auto touch = [&](std::size_t index) {
        if (m_Nodes[index].visit != m_Search) {
            m_Nodes[index].visit = m_Search;
            m_Nodes[index].cost = INFINITY;
            m_Nodes[index].closed = 0;
            m_Nodes[index].parent = -1;
        }
    };
    touch(static_cast<std::size_t>(start));
    m_Nodes[static_cast<std::size_t>(start)].cost = 0.0f;
    m_Open.push_back({Octile(start % m_Width - goalX, start / m_Width - goalZ), 0.0f, start});
    while (!m_Open.empty()) {
        std::pop_heap(m_Open.begin(), m_Open.end(), order);
        const int cell = m_Open.back().cell;
        m_Open.pop_back();
        const std::size_t index = static_cast<std::size_t>(cell);
        // A cheaper way to a cell pushes a second entry instead of changing the first, so
        // leftovers of a finished cell turn up here and are dropped.
        if (m_Nodes[index].closed)
            continue;
        m_Nodes[index].closed = 1;
        // Tested when taken out, not when pushed, because only then is the goal's cost final.
        if (cell == goal)
            return true;
        const int x = cell % m_Width;
        const int z = cell / m_Width;
        const std::uint8_t moves = m_Moves[index];
        for (int direction = 0; direction < 8; ++direction) {
            if (!(moves & (1u << direction)))
                continue;
            const int nx = x + MoveX[direction];
            const int nz = z + MoveZ[direction];
            const int next = CellIndex(nx, nz);
            const std::size_t nextIndex = static_cast<std::size_t>(next);
            touch(nextIndex);
            if (m_Nodes[nextIndex].closed)
                continue;
            const float cost = m_Nodes[index].cost + (direction < 4 ? 1.0f : Diagonal);
            // On equal cost the earlier parent stays, which also avoids a needless entry.
            if (cost >= m_Nodes[nextIndex].cost)
                continue;
            m_Nodes[nextIndex].cost = cost;
            m_Nodes[nextIndex].parent = cell;
            m_Open.push_back({cost + Octile(nx - goalX, nz - goalZ), cost, next});
            std::push_heap(m_Open.begin(), m_Open.end(), order);
        }
    }
    return false;
}

void NavigationGrid::RebuildMoves() {
    // The walkable cells with a border round them, so a neighbour is read without a bounds test.
    const std::size_t row = static_cast<std::size_t>(m_Width) + 2;
    // This pass must be complete before the next begins, which reads the rows on both sides of a
    // cell.
    for (int z = 0; z < m_Depth; ++z) {
        std::uint8_t* bordered = &m_WalkableBordered[(static_cast<std::size_t>(z) + 1) * row + 1];
        const std::size_t first = static_cast<std::size_t>(CellIndex(0, z));
        for (std::size_t x = 0; x < static_cast<std::size_t>(m_Width); ++x)
            bordered[x] = m_OnFloor[first + x] && m_Blockers[first + x] == 0 ? 1 : 0;
    }
    // Directions as MoveX and MoveZ number them: the four sides, then the diagonals, each of which also
    // needs both sides it passes between (no corner cutting).
    for (int z = 0; z < m_Depth; ++z)
        for (int x = 0; x < m_Width; ++x) {
            const std::uint8_t* at = &m_WalkableBordered[(static_cast<std::size_t>(z) + 1) * row +
                                                         static_cast<std::size_t>(x) + 1];
            std::uint8_t moves = 0;
            if (*at) {
                // Each value is 0 or 1, so they can be combined with & and shifted into place. The
                // signed cast matters: row is unsigned, and negating it directly would wrap.
                const unsigned east = at[1], west = at[-1], north = at[row],
                               south = at[-static_cast<std::ptrdiff_t>(row)];
                const unsigned northEast = at[row + 1] & east & north;
                const unsigned southEast = at[1 - static_cast<std::ptrdiff_t>(row)] & east & south;
                const unsigned northWest = at[row - 1] & west & north;
                const unsigned southWest = at[-static_cast<std::ptrdiff_t>(row) - 1] & west & south;
                // With only east, north and north-east open the bits are 1 + 4 + 16 = 21. If east
                // is blocked the diagonal goes as well, leaving 4.
                moves =
                    static_cast<std::uint8_t>(east | west << 1 | north << 2 | south << 3 | northEast << 4 |
                                              southEast << 5 | northWest << 6 | southWest << 7);
            }
            m_Moves[static_cast<std::size_t>(CellIndex(x, z))] = moves;
        }
}

void NavigationGrid::PullStraight(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& corners) const {
    // From each corner, go on to the furthest cell of the path still in straight sight; then drop any
    // corner that its neighbours can see past.
    corners.clear();
    corners.push_back(from);
    glm::vec2 anchor = from;
    const std::size_t count = m_CellPath.size();
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const int next = m_CellPath[i + 1];
        // The last cell stands for the exact end point, so that point is tested instead of the
        // cell's centre. The first cell is likewise replaced by from.
        const glm::vec2 ahead = i + 2 < count ? CellCenter(next % m_Width, next / m_Width) : to;
        if (LineWalkable(anchor, ahead))
            continue;
        const int cell = m_CellPath[i];
        // The cell after this one is out of sight, so the path turns here and the sight lines
        // start afresh.
        anchor = CellCenter(cell % m_Width, cell / m_Width);
        corners.push_back(anchor);
    }
    corners.push_back(to);
    // Compacts in place: kept is the next slot to write and never passes i, so corners[i + 1] is
    // still unmoved when read. Both ends always stay.
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        if (LineWalkable(corners[kept - 1], corners[i + 1]))
            continue;
        corners[kept++] = corners[i];
    }
    corners[kept++] = corners.back();
    corners.resize(kept);

    // The corners stand on cell centres, and the cell path may turn late where its cells allowed either
    // way: draw the path in like a string, moving each corner toward the line between its neighbours or
    // along either of its two legs, as far as both legs stay walkable and the way grows shorter.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            const glm::vec2 before = corners[i - 1];
            const glm::vec2 after = corners[i + 1];
            const glm::vec2 span = after - before;
            const float lengthSquared = glm::dot(span, span);
            // How far along the line between the neighbours the corner projects, held between
            // them. Neighbours at the same point would divide by zero and use 0.
            const float t = lengthSquared > 0.0f
                                ? std::clamp(glm::dot(corners[i] - before, span) / lengthSquared, 0.0f, 1.0f)
                                : 0.0f;
            const glm::vec2 targets[3] = {before + span * t, before, after};
            for (const glm::vec2& target : targets) {
                // Read again for each target, so a later target continues from wherever an earlier
                // one moved the corner.
                const glm::vec2 from = corners[i];
                float low = 0.0f;
                float high = 1.0f;
                // Ten halvings place the corner to within 1/1024 of the way to the target. Both
                // legs are tested each time, since moving it changes both.
                for (int step = 0; step < 10; ++step) {
                    const float middle = (low + high) * 0.5f;
                    const glm::vec2 moved = from + (target - from) * middle;
                    if (LineWalkable(before, moved) && LineWalkable(moved, after))
                        low = middle;
                    else
                        high = middle;
                }
                const glm::vec2 moved = from + (target - from) * low;
                // The gain must exceed 1e-4, so that rounding alone does not count as a change and
                // keep the passes going.
                if (glm::length(moved - before) + glm::length(after - moved) <
                    glm::length(from - before) + glm::length(after - from) - 1e-4f) {
                    corners[i] = moved;
                    changed = true;
                }
            }
        }
        // A corner its neighbours now see past goes.
        std::size_t kept = 1;
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            if (LineWalkable(corners[kept - 1], corners[i + 1]))
                continue;
            corners[kept++] = corners[i];
        }
        corners[kept++] = corners.back();
        // Has to be noted before the resize, which makes the two counts equal.
        const bool dropped = kept < corners.size();
        corners.resize(kept);
        if (!changed && !dropped)
            break;
    }
}

// The result is emptied first, so every false return leaves no corners. Coordinates that are not
// finite throw once the grid is built.
bool NavigationGrid::FindPath(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& corners) {
    corners.clear();
    if (!IsBuilt())
        return false;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        throw Error("A path cannot run from (" + std::to_string(from.x) + ", " + std::to_string(from.y) +
                    ") to (" + std::to_string(to.x) + ", " + std::to_string(to.y) + ")");
    // Walkability changed since the last search (obstacles added or switched): moves and regions anew,
    // once for however many changes.
    if (m_RegionsDirty) {
        RebuildRegions();
        m_RegionsDirty = false;
    }
    int x = 0;
    int z = 0;
    // Judged by cell because the search runs between cells. If the centre is blocked but the exact
    // point is clear, Settle can still return the point unchanged.
    int start = CellOf(from, x, z) && Walkable(x, z) ? CellIndex(x, z) : -1;
    if (start < 0) {
        start = NearestCell(from, -1);
        if (start < 0)
            return false;
        from = Settle(CellCenter(start % m_Width, start / m_Width), from);
    }
    // The start is walkable and the regions are current, so this is never negative; a negative
    // number would make NearestCell accept any region.
    const int region = m_Region[static_cast<std::size_t>(start)];
    int goal = CellOf(to, x, z) && Walkable(x, z) ? CellIndex(x, z) : -1;
    // The end is replaced in three cases: its cell is not walkable, it lies in a region the start
    // cannot reach, or its cell is fine but the exact point is too near an obstacle.
    if (goal < 0 || m_Region[static_cast<std::size_t>(goal)] != region || !IsWalkable(to)) {
        goal = NearestCell(to, region);
        if (goal < 0)
            return false;
        to = Settle(CellCenter(goal % m_Width, goal / m_Width), to);
    }
    // No search is needed here, and the path is just its two ends, even if they coincide.
    if (start == goal || LineWalkable(from, to)) {
        corners.push_back(from);
        corners.push_back(to);
        return true;
    }
    if (!SearchCells(start, goal))
        return false;
    m_CellPath.clear();
    // The links run backwards and end at the start, whose parent is -1, so the list is reversed
    // before PullStraight walks it from the start.
    for (int cell = goal; cell >= 0; cell = m_Nodes[static_cast<std::size_t>(cell)].parent)
        m_CellPath.push_back(cell);
    std::reverse(m_CellPath.begin(), m_CellPath.end());
    PullStraight(from, to, corners);
    return true;
}

} // namespace Platform

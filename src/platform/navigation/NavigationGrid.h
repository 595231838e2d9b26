#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/ShapeGeometry.h"

namespace Platform {

// The walkable area: the floor as a grid of square cells over the ground plane (points are (x, z)), and
// the obstacles as exact footprints. A point is walkable when its cell's centre lies on a floor
// rectangle at least the clearance inside its edges, and the point itself is at least the clearance away
// from every active obstacle's footprint. Paths are searched over the cells (eight neighbours, no corner
// cutting), then pulled straight and drawn in against the obstacles: a path keeps only the corners where
// it must turn around an obstacle, each as near to it as the clearance allows, so it runs in straight
// lines, not along cells.
//
// Everything is sized by Build; queries, obstacle switches and path searches allocate nothing beyond
// the caller's output (whose capacity is kept).
class NavigationGrid {
public:
    struct FloorRect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    // An area built again from the floors, cell size and clearance of the last one takes the floor's
    // cells as they were worked out; walkability as it was at the last two path searches is kept too, so
    // an area that passes through the same states again (a race's arena, its start wall shut then open)
    // takes its moves and regions as they were. Kept results are those a fresh working out gives.
    void Build(std::span<const FloorRect> floors, float cellSize, float clearance);
    // Forgets the area and its obstacles (IsBuilt() is false), keeping what the next Build may take again.
    void Clear();
    bool IsBuilt() const { return m_Width > 0; }
    float CellSize() const { return m_CellSize; }
    float Clearance() const { return m_Clearance; }
    int Width() const { return m_Width; }
    int Depth() const { return m_Depth; }

    // An obstacle's footprint (the shape seen from above); starts active. Returns its id.
    int AddObstacle(const ColliderShape& shape);
    void SetObstacleActive(int obstacle, bool active);
    bool ObstacleActive(int obstacle) const {
        return obstacle >= 0 && obstacle < static_cast<int>(m_Obstacles.size()) &&
               m_Obstacles[static_cast<std::size_t>(obstacle)].active;
    }
    // Bumped whenever walkability changes, so that paths found before can be found again.
    unsigned Version() const { return m_Version; }

    bool IsWalkable(glm::vec2 point) const;
    // The straight segment stays on walkable cells.
    bool LineWalkable(glm::vec2 from, glm::vec2 to) const;
    // The walkable point nearest to the given one, searching the whole grid; false if none is walkable.
    bool NearestWalkable(glm::vec2 point, glm::vec2& nearest) const;
    // Path corners from `from` to `to`, both included; `to` is first replaced by the nearest point that
    // can be reached from `from` (returned as the last corner). A start off the walkable area begins at
    // its nearest walkable point. False, and no corners, when nothing is walkable.
    bool FindPath(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& corners);

private:
    struct Obstacle {
        ColliderShape shape;
        ShapeGeometry::Core core;
        int minX = 0, minZ = 0, maxX = -1, maxZ = -1;
        bool active = true;
    };

    int CellIndex(int x, int z) const { return z * m_Width + x; }
    bool CellOf(glm::vec2 point, int& x, int& z) const;
    glm::vec2 CellCenter(int x, int z) const;
    bool Walkable(int x, int z) const;
    bool OnFloor(int x, int z) const;
    bool FloorLine(glm::vec2 from, glm::vec2 to) const;
    bool InsideOneFloor(glm::vec2 from, glm::vec2 to) const;
    bool ClearOfObstacles(glm::vec2 from, glm::vec2 to) const;
    glm::vec2 Approach(glm::vec2 from, glm::vec2 toward) const;
    glm::vec2 Settle(glm::vec2 from, glm::vec2 toward) const;
    // The floor cells (m_OnFloor) from m_Floors, m_CellSize and m_Clearance, for the grid's size.
    void BuildFloor(std::size_t cells);
    void MarkObstacle(const Obstacle& obstacle, int delta);
    void RebuildRegions();
    void RebuildMoves();
    int NearestCell(glm::vec2 point, int region) const;
    bool SearchCells(int start, int goal);
    void PullStraight(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& corners) const;

    float m_CellSize = 0.5f;
    float m_Clearance = 0.5f;
    glm::vec2 m_Origin{0.0f};
    int m_Width = 0;
    int m_Depth = 0;
    unsigned m_Version = 1;
    bool m_RegionsDirty = false;
    std::vector<FloorRect> m_Floors;
    std::vector<std::uint8_t> m_OnFloor;
    std::vector<std::uint16_t> m_Blockers;
    // Connected walkable regions: a number per cell, -1 for blocked cells.
    std::vector<int> m_Region;
    std::vector<Obstacle> m_Obstacles;

    // Search state, sized by Build.
    // One search's record of a cell, valid while `visit` is that search's number.
    struct SearchNode {
        float cost = 0.0f;
        int parent = -1;
        unsigned visit = 0;
        std::uint8_t closed = 0;
    };
    std::vector<SearchNode> m_Nodes;
    struct OpenCell {
        float f = 0.0f;
        float g = 0.0f;
        int cell = 0;
    };
    std::vector<OpenCell> m_Open;
    // Per cell, the moves to walkable neighbours (bit per direction, no corner cutting).
    std::vector<std::uint8_t> m_Moves;
    // Whether each cell is walkable, with a border of unwalkable cells all round, for RebuildMoves.
    std::vector<std::uint8_t> m_WalkableBordered;
    std::vector<int> m_CellPath;
    unsigned m_Search = 0;

    // m_OnFloor follows from m_Floors, m_CellSize and m_Clearance as they are (also after Clear).
    bool m_FloorKnown = false;
    // The blockers of the last path searches' rebuilds with the moves and regions they gave, for the
    // floor cells as they are; sized by Build.
    struct Walkability {
        bool known = false;
        std::vector<std::uint16_t> blockers;
        std::vector<std::uint8_t> moves;
        std::vector<int> region;
    };
    std::array<Walkability, 2> m_Kept;
    std::size_t m_NextKept = 0;
};

} // namespace Platform

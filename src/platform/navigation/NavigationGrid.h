#pragma once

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

    void Build(std::span<const FloorRect> floors, float cellSize, float clearance);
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
};

} // namespace Platform

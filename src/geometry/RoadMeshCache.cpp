/*
 * Finds a road mesh by path and dimensions with a linear search, and builds it through MapRoad on
 * a miss.
 */
#include "geometry/RoadMeshCache.h"

#include "geometry/MapRoad.h"
#include "geometry/RoadInfoData.h"
#include "platform/base/Error.h"

namespace MyGame {

std::shared_ptr<Platform::Mesh> RoadMeshCache::Road(const std::shared_ptr<const Platform::Path>& path,
                                                    const RoadInfoData& look, float roadWidth,
                                                    bool flattenSurface) {
    if (!path)
        throw Platform::Error("RoadMeshCache: a road needs a path");
    // Paths are compared by pointer, not by content; holding the path in m_Path keeps its address
    // from being reused by another.
    if (path != m_Path) {
        m_Entries.clear();
        m_Path = path;
    }
    const float thickness = look.Thickness();
    for (const Entry& entry : m_Entries)
        if (entry.thickness == thickness && entry.roadWidth == roadWidth &&
            entry.flattenSurface == flattenSurface)
            return entry.mesh;
    auto mesh = std::make_shared<Platform::Mesh>();
    MapRoad::BuildRoadMesh(*path, look, roadWidth, flattenSurface, *mesh);
    // Reached only when the build did not throw, so no half-built mesh is stored.
    m_Entries.push_back({thickness, roadWidth, flattenSurface, mesh});
    return mesh;
}

} // namespace MyGame

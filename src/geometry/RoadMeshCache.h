#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/Path.h"
#include "platform/graphics/Mesh.h"

namespace MyGame {

class RoadInfoData;

// The road meshes of one level path, each built once and then shared. Finishing a level or a race reloads
// the main mode, and the level's new copy asks for a road an earlier copy already drew: the same path in
// one of its looks. A mesh depends on the path, the look's thickness, the road's width and its flattening,
// so those are the key. Only the path asked for last keeps its meshes: levels move on, and asking for
// another path lets the earlier ones go once no road holds them.
class RoadMeshCache {
public:
    // The mesh of that road, built on the first request and the same object for every later one. Its
    // holders share it, so none of them may change it. Throws Platform::Error as MapRoad::BuildRoadMesh
    // does (nothing is kept then), and for an empty path.
    std::shared_ptr<Platform::Mesh> Road(const std::shared_ptr<const Platform::Path>& path,
                                         const RoadInfoData& look, float roadWidth, bool flattenSurface);
    // Meshes kept, all of the last path.
    std::size_t Count() const { return m_Entries.size(); }

private:
    struct Entry {
        float thickness = 0.0f;
        float roadWidth = 0.0f;
        bool flattenSurface = false;
        std::shared_ptr<Platform::Mesh> mesh;
    };

    std::shared_ptr<const Platform::Path> m_Path;
    std::vector<Entry> m_Entries;
};

} // namespace MyGame

#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "geometry/RoadInfoData.h"
#include "geometry/RoadMeshCache.h"
#include "platform/base/Path.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

// The road of a map level: a flat slab of constant width and thickness along the level's path,
// starting 10 units before the path's first point, with a slightly larger finish band laid across it
// at the last point. One mesh carries four sub-meshes: top, underside, sides and finish band.
class MapRoad : public Platform::Component {
public:
    MapRoad();

    // The sideways and upward directions of the road at one path point.
    struct Frame {
        glm::vec3 up;
        glm::vec3 side;
    };

    static constexpr std::size_t FinishBandVertices = 16;
    static constexpr std::size_t FinishBandIndices = 24;
    static constexpr float StartExtension = 10.0f;

    std::shared_ptr<const Platform::Path> pathHolder;
    // Half the road's width; the edges lie at ±|roadWidth| from the path.
    float roadWidth = 0.4f;
    // Taken from the road look at every build.
    float thickness = 0.15f;
    // Keeps the road level on a three-dimensional path instead of banking with the path's frame.
    bool flattenSurface = false;
    std::shared_ptr<const RoadInfoData> roadInfoData;
    std::vector<std::shared_ptr<const RoadInfoData>> roadInfoDatas;
    std::shared_ptr<Platform::Material> roadMaterial;
    std::shared_ptr<Platform::Material> startLineMaterial;
    // Texture repetitions along the whole road; recomputed before every build.
    float textureTiling = 1.0f;
    // The road's geometry. From meshCache when one is given, shared with the other roads of its key, which
    // nobody changes; without one it is the road's own, made on the first build and rebuilt in place.
    // Only the renderer reads it: a road generated while nobody draws (Engine::Presenting) builds it at
    // the first frame that is drawn.
    std::shared_ptr<Platform::Mesh> mesh;
    // Given by the level templates, so that the copies of a level share its road instead of building it.
    std::shared_ptr<RoadMeshCache> meshCache;
    // The object that draws the road; made as a child of the road on the first build when the template
    // has none, so it goes with the level.
    Platform::Ref<Platform::GameObject> meshHolder;

    // Picks a look from roadInfoDatas when none is set (kept for later builds), sets the material
    // slots and builds the mesh. Throws Platform::Error without a path or a look.
    void GenerateRoad();
    // The two points just outside the road's edges at its finish, left then right.
    std::array<glm::vec3, 2> GetConfettiPositions() const;
    // The drawing slots, one per sub-mesh: road, road, road, finish band. Empty until a build with a
    // roadMaterial.
    const std::vector<std::shared_ptr<Platform::Material>>& GetMaterials() const { return m_Materials; }

    // The geometry, usable without a scene. `out` is resized to its final shape; when it already has it
    // (a rebuild of the same road) nothing is allocated. Throws Platform::Error for a roadWidth of zero
    // or not a number.
    static void BuildRoadMesh(const Platform::Path& path, const RoadInfoData& look, float roadWidth,
                              bool flattenSurface, Platform::Mesh& out);
    static std::array<glm::vec3, 2> ConfettiPositions(const Platform::Path& path, float roadWidth,
                                                      bool flattenSurface);
    // Repetitions of the look's texture along the path: one every UnitLength.
    static float TextureTiling(const Platform::Path& path, const RoadInfoData& look);
    // A flattened road only on a three-dimensional path; a flat path's own frame is already level.
    static bool FollowsPathFrame(const Platform::Path& path, bool flattenSurface);
    static Frame FrameAt(const Platform::Path& path, std::size_t point, bool followPathFrame);
    static std::size_t VertexCount(std::size_t pathPoints) { return 8 * pathPoints + 32; }
    // Triangles in the top and underside lists each; the sides list has twice as many.
    static std::size_t RoadTriangleCount(std::size_t pathPoints) { return 2 * (pathPoints + 1); }

protected:
    const Platform::Path& path() const;
    // Builds the mesh that waited while nobody drew, before the first frame that is drawn.
    void LateUpdate(float deltaSeconds) override;

private:
    void AssignMeshComponents();
    void AssignMaterials();
    void CreateRoadMesh();
    static void BuildFinishBand(const Platform::Path& path, float roadWidth, float slab, bool followPathFrame,
                                Platform::Mesh& out);
    static void BuildStations(const Platform::Path& path, float halfWidth, float slab, bool followPathFrame,
                              Platform::Mesh& out);
    static void BuildRoadIndices(std::size_t segments, Platform::Mesh& out);

    std::vector<std::shared_ptr<Platform::Material>> m_Materials;
    Platform::Ref<Platform::MeshFilter> m_MeshFilter;
    Platform::Ref<Platform::MeshRenderer> m_MeshRenderer;
    // The road's own copy of roadMaterial: it carries this road's texture scale.
    std::shared_ptr<Platform::Material> m_RoadMaterialInstance;
    // The mesh came from meshCache: a build without the cache makes a mesh of the road's own first.
    bool m_MeshShared = false;
    // Generated while nobody drew: the mesh is built at the first frame that is drawn.
    bool m_MeshDeferred = false;
};

} // namespace MyGame

#include "geometry/MapRoad.h"

#include "platform/world/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/base/Error.h"

namespace MyGame {

namespace {

// The finish band stands this much wider, higher and deeper than the road.
constexpr float BandMargin = 0.02f;
// Confetti bursts this far outside the road's edges.
constexpr float ConfettiMargin = 0.8f;

// Index maps from one station's first vertex to the quads joining it to the next station (8 vertices
// on). The finish band uses the same maps with its two stations at 0 and 8.
constexpr std::array<std::uint32_t, 6> TopMap{0, 8, 1, 1, 8, 9};
constexpr std::array<std::uint32_t, 6> UndersideMap{11, 10, 3, 3, 10, 2};
constexpr std::array<std::uint32_t, 12> SidesMap{4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5};
constexpr std::array<std::uint32_t, MapRoad::FinishBandIndices> FinishBandMap{
    0, 8, 1, 1, 8, 9, 4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5, 11, 10, 3, 3, 10, 2};

float CheckedWidth(float roadWidth, bool allowZero) {
    if (!std::isfinite(roadWidth) || (!allowZero && roadWidth == 0.0f))
        throw Platform::Error(fmt::format("MapRoad: roadWidth {} gives no road", roadWidth));
    return std::abs(roadWidth);
}

// What a build of the road's mesh asks of it, checked also where the build waits.
void CheckRoad(const Platform::Path& path, float roadWidth) {
    CheckedWidth(roadWidth, false);
    const std::size_t points = path.NumPoints();
    if (points > (std::numeric_limits<std::uint32_t>::max() - 32) / 8)
        throw Platform::Error(fmt::format("MapRoad: a path of {} points is too long for one mesh", points));
}

// Writes one station's eight vertices from its centre, frame and texture coordinate along the road.
// Vertices 4 to 7 repeat 0 to 3 with the side normals.
void WriteStation(Platform::Mesh& out, std::size_t first, const glm::vec3& centre,
                  const MapRoad::Frame& frame, float halfWidth, float slab, float v) {
    const glm::vec3 a = centre - frame.side * halfWidth;
    const glm::vec3 b = centre + frame.side * halfWidth;
    const glm::vec3 down = frame.up * slab;
    const std::array<glm::vec3, 8> positions{a, b, a - down, b - down, a, b, a - down, b - down};
    const std::array<glm::vec3, 8> normals{frame.up,    frame.up,   -frame.up,   -frame.up,
                                           -frame.side, frame.side, -frame.side, frame.side};
    for (std::size_t n = 0; n < 8; ++n) {
        out.vertices[first + n] = positions[n];
        out.normals[first + n] = normals[n];
        out.uv[first + n] = glm::vec2(float(n % 2), v);
    }
}

} // namespace

MapRoad::MapRoad() {
    LateUpdateOnlyWhenDrawn();
    SetLateUpdating(false);
}

void MapRoad::LateUpdate(float) {
    if (m_MeshDeferred)
        CreateRoadMesh();
    SetLateUpdating(false);
}

void MapRoad::GenerateRoad() {
    if (!roadInfoData && !roadInfoDatas.empty()) {
        const auto chosen = static_cast<std::size_t>(
            Platform::Engine::Current().GetRandom().Range(0, static_cast<int>(roadInfoDatas.size())));
        roadInfoData = roadInfoDatas[chosen];
        if (!roadInfoData)
            throw Platform::Error(fmt::format("MapRoad: road look {} of roadInfoDatas is empty", chosen));
    }
    if (!roadInfoData)
        throw Platform::Error("MapRoad: no road look: roadInfoData is empty and roadInfoDatas has no entry");
    AssignMeshComponents();
    AssignMaterials();
    CreateRoadMesh();
}

std::array<glm::vec3, 2> MapRoad::GetConfettiPositions() const {
    return ConfettiPositions(path(), roadWidth, flattenSurface);
}

void MapRoad::BuildRoadMesh(const Platform::Path& path, const RoadInfoData& look, float roadWidth,
                            bool flattenSurface, Platform::Mesh& out) {
    CheckRoad(path, roadWidth);
    const float halfWidth = CheckedWidth(roadWidth, false);
    const std::size_t points = path.NumPoints();
    const std::size_t vertexCount = VertexCount(points);
    const std::size_t triangles = RoadTriangleCount(points);

    // Resizing to the same shape keeps every buffer, so a rebuild allocates nothing.
    out.vertices.resize(vertexCount);
    out.normals.resize(vertexCount);
    out.uv.resize(vertexCount);
    out.colors.clear();
    out.subMeshes.resize(4);
    out.subMeshes[0].resize(3 * triangles);
    out.subMeshes[1].resize(3 * triangles);
    out.subMeshes[2].resize(6 * triangles);
    out.subMeshes[3].resize(FinishBandIndices);

    const bool follow = FollowsPathFrame(path, flattenSurface);
    BuildFinishBand(path, roadWidth, look.Thickness(), follow, out);
    BuildStations(path, halfWidth, look.Thickness(), follow, out);
    BuildRoadIndices(points + 1, out);
    out.RecalculateBounds();
}

std::array<glm::vec3, 2> MapRoad::ConfettiPositions(const Platform::Path& path, float roadWidth,
                                                    bool flattenSurface) {
    const std::size_t last = path.NumPoints() - 1;
    const Frame frame = FrameAt(path, last, FollowsPathFrame(path, flattenSurface));
    const glm::vec3 offset = frame.side * (CheckedWidth(roadWidth, true) + ConfettiMargin);
    const glm::vec3& point = path.Points()[last];
    return {point - offset, point + offset};
}

float MapRoad::TextureTiling(const Platform::Path& path, const RoadInfoData& look) {
    return path.Length() / look.UnitLength();
}

bool MapRoad::FollowsPathFrame(const Platform::Path& path, bool flattenSurface) {
    return !(path.Is3D() && flattenSurface);
}

// Following the path: up = tangent × normal, side = normal. Flattened: up is the path's fixed up and
// side = up × tangent, made unit so the road keeps its width on a slope; where the path runs along
// its up the path's own normal stands in.
MapRoad::Frame MapRoad::FrameAt(const Platform::Path& path, std::size_t point, bool followPathFrame) {
    const glm::vec3& tangent = path.Tangents().at(point);
    const glm::vec3 normal = path.NormalAt(point);
    if (followPathFrame)
        return {glm::cross(tangent, normal), normal};
    const glm::vec3 side = glm::cross(path.Up(), tangent);
    const float length = glm::length(side);
    return {path.Up(), length > 1e-6f ? side / length : normal};
}

const Platform::Path& MapRoad::path() const {
    if (!pathHolder)
        throw Platform::Error("MapRoad: no path to follow: pathHolder is empty");
    return *pathHolder;
}

void MapRoad::AssignMeshComponents() {
    Platform::Engine& engine = Platform::Engine::Current();
    if (!meshHolder)
        meshHolder =
            Platform::Ref<Platform::GameObject>(&engine.CreateObject("Road Mesh Holder", &GetTransform()));
    // The vertices are the path's points as they stand: the holder sits at the world origin.
    Platform::Transform& holder = meshHolder->GetTransform();
    holder.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder.SetLocalScale(glm::vec3(1.0f));
    if (!m_MeshFilter) {
        Platform::MeshFilter* filter = meshHolder->GetComponent<Platform::MeshFilter>();
        m_MeshFilter = Platform::Ref<Platform::MeshFilter>(
            filter ? filter : &meshHolder->AddComponent<Platform::MeshFilter>());
    }
    if (!m_MeshRenderer) {
        Platform::MeshRenderer* renderer = meshHolder->GetComponent<Platform::MeshRenderer>();
        m_MeshRenderer = Platform::Ref<Platform::MeshRenderer>(
            renderer ? renderer : &meshHolder->AddComponent<Platform::MeshRenderer>());
    }
}

void MapRoad::AssignMaterials() {
    textureTiling = TextureTiling(path(), *roadInfoData);
    if (!roadMaterial)
        return;
    roadMaterial->mainTexture = roadInfoData->RoadTexture();
    if (m_RoadMaterialInstance)
        *m_RoadMaterialInstance = *roadMaterial;
    else
        m_RoadMaterialInstance = std::make_shared<Platform::Material>(*roadMaterial);
    m_RoadMaterialInstance->mainTextureScale = glm::vec2(1.0f, textureTiling);
    m_Materials.assign(
        {m_RoadMaterialInstance, m_RoadMaterialInstance, m_RoadMaterialInstance, startLineMaterial});
    m_MeshRenderer->SetMaterials(m_Materials);
}

void MapRoad::CreateRoadMesh() {
    thickness = roadInfoData->Thickness();
    // Only the renderer reads the mesh: while nobody draws, it waits for the first frame that is drawn
    // (the road checked meanwhile as a build would check it).
    if (!GetGameObject().GetEngine().Presenting()) {
        CheckRoad(path(), roadWidth);
        m_MeshDeferred = true;
        SetLateUpdating(true);
        return;
    }
    m_MeshDeferred = false;
    if (meshCache) {
        mesh = meshCache->Road(pathHolder, *roadInfoData, roadWidth, flattenSurface);
        m_MeshShared = true;
    } else {
        if (!mesh || m_MeshShared)
            mesh = std::make_shared<Platform::Mesh>();
        m_MeshShared = false;
        BuildRoadMesh(path(), *roadInfoData, roadWidth, flattenSurface, *mesh);
    }
    m_MeshFilter->SetMesh(mesh);
}

// Two stations one unit before and after the last path point, so the band is two units long. Its
// side strips take their texture across the slab's thickness relative to the road's width, with the
// width's sign as the level gives it; the positions use its size.
void MapRoad::BuildFinishBand(const Platform::Path& path, float roadWidth, float slab, bool followPathFrame,
                              Platform::Mesh& out) {
    const float halfWidth = std::abs(roadWidth);
    const std::size_t last = path.NumPoints() - 1;
    const glm::vec3& point = path.Points()[last];
    const glm::vec3& tangent = path.Tangents()[last];
    const Frame frame = FrameAt(path, last, followPathFrame);
    const glm::vec3 s = frame.side * (halfWidth + BandMargin);
    const glm::vec3 top = frame.up * BandMargin;
    const glm::vec3 bottom = frame.up * (slab + BandMargin);
    const float g = slab / (2.0f * roadWidth);
    for (std::size_t k = 0; k < 2; ++k) {
        const glm::vec3 centre = k == 0 ? point - tangent : point + tangent;
        const float v = float(k);
        const std::array<glm::vec3, 8> positions{centre - s + top,    centre + s + top,   centre - s - bottom,
                                                 centre + s - bottom, centre - s + top,   centre + s + top,
                                                 centre - s - bottom, centre + s - bottom};
        const std::array<glm::vec3, 8> normals{frame.up,    frame.up,   -frame.up,   -frame.up,
                                               -frame.side, frame.side, -frame.side, frame.side};
        const std::array<glm::vec2, 8> uv{glm::vec2(0, v),     glm::vec2(1, v), glm::vec2(0, v),
                                          glm::vec2(1, v),     glm::vec2(1, v), glm::vec2(0, v),
                                          glm::vec2(1 - g, v), glm::vec2(g, v)};
        for (std::size_t n = 0; n < 8; ++n) {
            out.vertices[8 * k + n] = positions[n];
            out.normals[8 * k + n] = normals[n];
            out.uv[8 * k + n] = uv[n];
        }
    }
    std::copy(FinishBandMap.begin(), FinishBandMap.end(), out.subMeshes[3].begin());
}

// Stations 0 to N + 1 after the finish band's 16 vertices. An open road starts 10 units before the
// path and ends with two stations one unit past its last point. A closed loop has no ends to extend:
// its stations sit on the path points and its last two on the first point again, so the loop closes
// on its own first station.
void MapRoad::BuildStations(const Platform::Path& path, float halfWidth, float slab, bool followPathFrame,
                            Platform::Mesh& out) {
    const std::size_t points = path.NumPoints();
    const float length = path.Length();
    const auto& positions = path.Points();
    const auto& tangents = path.Tangents();
    const auto& times = path.Times();
    for (std::size_t j = 0; j < points + 2; ++j) {
        std::size_t point;
        glm::vec3 centre;
        float v;
        if (path.IsClosedLoop()) {
            point = j < points ? j : 0;
            centre = positions[point];
            v = j < points ? times[point] : 1.0f;
        } else if (j == 0) {
            point = 0;
            centre = positions[0] - StartExtension * tangents[0];
            v = -StartExtension / length;
        } else if (j < points) {
            point = j - 1;
            centre = positions[point];
            v = times[point];
        } else {
            point = points - 1;
            centre = positions[point] + tangents[point];
            v = 1.0f + StartExtension / length;
        }
        WriteStation(out, FinishBandVertices + 8 * j, centre, FrameAt(path, point, followPathFrame),
                     halfWidth, slab, v);
    }
}

// One quad strip per segment between neighbouring stations; the last station starts none, so no
// index reaches past the mesh.
void MapRoad::BuildRoadIndices(std::size_t segments, Platform::Mesh& out) {
    for (std::size_t j = 0; j < segments; ++j) {
        const std::uint32_t b = static_cast<std::uint32_t>(FinishBandVertices + 8 * j);
        for (std::size_t n = 0; n < TopMap.size(); ++n) {
            out.subMeshes[0][6 * j + n] = b + TopMap[n];
            out.subMeshes[1][6 * j + n] = b + UndersideMap[n];
        }
        for (std::size_t n = 0; n < SidesMap.size(); ++n)
            out.subMeshes[2][12 * j + n] = b + SidesMap[n];
    }
}

} // namespace MyGame

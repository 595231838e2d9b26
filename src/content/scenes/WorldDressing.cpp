#include "content/scenes/WorldDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "content/meshes/ShapeMeshes.h"
#include "platform/base/Error.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "run/GameMap.h"
#include "run/MapManager.h"

namespace MyGame {

namespace {

constexpr float GroundMargin = 220.0f;
constexpr float GroundTile = 36.0f; // world units per repeat of the ground texture
constexpr float Nearest = 0.9f;     // closest a prop's centre comes to the road's edge, before its margin
constexpr float Farthest = 9.0f;

glm::vec4 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// Soft patches of lighter and deeper green; the waves have whole periods across the image, so it tiles.
// Made once and shared by every visit of the main mode.
std::shared_ptr<Platform::Texture> GroundTexture();

std::shared_ptr<Platform::Texture> MakeGroundTexture() {
    constexpr int Size = 128;
    auto texture = std::make_shared<Platform::Texture>(Size, Size, "Ground");
    texture->PaintOnFirstUse([](Platform::Texture& drawn) {
        const glm::vec4 light = Rgb(0x9CD27E), deep = Rgb(0x7FBF66);
        const float k = glm::two_pi<float>() / static_cast<float>(Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                const float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) * k;
                const float wave = 0.45f * std::sin(fx + 2.0f * std::sin(fy)) +
                                   0.35f * std::sin(2.0f * fy + fx) + 0.2f * std::sin(3.0f * fx - 2.0f * fy);
                drawn.SetPixel(x, y, glm::mix(light, deep, 0.5f + 0.5f * wave));
            }
    });
    return texture;
}

std::shared_ptr<Platform::Texture> GroundTexture() {
    static const std::shared_ptr<Platform::Texture> texture = MakeGroundTexture();
    return texture;
}

// The meshes of the last level dressed. Finishing a level reloads the main mode, and the next visit often
// shows the same road (a race in between, or every level past the last shape, which share the default
// one), so they are kept for it. A road is a level template's path, shared and never changed: holding
// it makes its address a safe key.
struct Dressing {
    std::shared_ptr<const Platform::Path> path;
    std::int32_t level = 0;
    float roadWidth = 0.0f;
    std::shared_ptr<Platform::Mesh> ground;
    std::vector<std::shared_ptr<Platform::Mesh>> props;
};

Dressing& LastDressing() {
    static Dressing last;
    return last;
}

struct PropShapes {
    std::shared_ptr<Platform::Mesh> trunk = ShapeMeshes::Cylinder(0.07f, 0.5f, 6);
    std::shared_ptr<Platform::Mesh> crown = ShapeMeshes::Cone(0.42f, 0.9f, 7);
    std::shared_ptr<Platform::Mesh> ball = ShapeMeshes::Sphere(0.45f, 7, 5);
    std::shared_ptr<Platform::Mesh> rock = ShapeMeshes::Sphere(0.3f, 6, 4);
    std::shared_ptr<Platform::Mesh> pole = ShapeMeshes::Cylinder(0.025f, 1.3f, 5);
    std::shared_ptr<Platform::Mesh> banner = ShapeMeshes::Box({0.42f, 0.26f, 0.03f});
};

const PropShapes& Shapes() {
    static const PropShapes shapes;
    return shapes;
}

void Append(Platform::Mesh& out, const Platform::Mesh& part, const glm::mat4& model, glm::vec4 color) {
    const std::size_t base = out.vertices.size();
    const std::size_t count = part.vertices.size();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    out.vertices.resize(base + count);
    out.normals.resize(base + count);
    out.uv.resize(base + count, glm::vec2(0.0f));
    out.colors.resize(base + count);
    glm::vec3* vertices = out.vertices.data() + base;
    glm::vec3* normals = out.normals.data() + base;
    glm::vec4* colors = out.colors.data() + base;
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i] = glm::vec3(model * glm::vec4(part.vertices[i], 1.0f));
        normals[i] = glm::normalize(normalMatrix * part.normals[i]);
    }
    if (part.colors.empty())
        std::fill(colors, colors + count, color);
    else
        for (std::size_t i = 0; i < count; ++i)
            colors[i] = part.colors[i] * color;
    std::vector<std::uint32_t>& indices = out.subMeshes.front();
    const auto first = static_cast<std::uint32_t>(base);
    for (const std::uint32_t index : part.subMeshes.front())
        indices.push_back(first + index);
}

// One prop as drawn from the level's generator: its kind, its placement, the colour picked for it and its
// footprint radius. Planned before it is drawn, so a prop that would touch the road costs no geometry.
struct PropPlan {
    int kind = 0;
    glm::mat4 place{1.0f};
    glm::vec4 color{1.0f};
    float radius = 0.0f;
};

// Each prop stands on the ground at its foot, turned about Y and scaled.
PropPlan PlanProp(glm::vec3 foot, Platform::Random& random, int kind) {
    PropPlan plan;
    plan.kind = kind;
    const float turn = random.Range(0.0f, 360.0f);
    const float size = random.Range(0.75f, 1.5f);
    plan.place =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), foot), glm::radians(turn), glm::vec3(0, 1, 0)),
                   glm::vec3(size));
    static const glm::vec4 leaves[] = {Rgb(0x5DBB63), Rgb(0x7CCB6B), Rgb(0x49A65A), Rgb(0x8FD07A)};
    static const glm::vec4 blooms[] = {Rgb(0xF48FB1), Rgb(0xFFCC80), Rgb(0x81D4FA)};
    static const glm::vec4 stones[] = {Rgb(0xB0B7C3), Rgb(0xC9C3B8), Rgb(0x9EA7B3)};
    static const glm::vec4 banners[] = {Rgb(0xEF5350), Rgb(0xFFCA28), Rgb(0x42A5F5), Rgb(0xAB47BC)};
    const auto pick = [&](const auto& list) {
        return list[random.Range(0, static_cast<int>(std::size(list)))];
    };
    switch (kind) {
    case 0: // a pointed fir
        plan.color = pick(leaves);
        plan.radius = 0.42f * size;
        break;
    case 1: // a round tree, sometimes in bloom
        plan.color = random.Value() < 0.3f ? pick(blooms) : pick(leaves);
        plan.radius = 0.45f * size;
        break;
    case 2: // a rock, low and wide
        plan.color = pick(stones);
        plan.radius = 0.4f * size;
        break;
    default: // a flag
        plan.color = pick(banners);
        plan.radius = 0.45f * size;
        break;
    }
    return plan;
}

void DrawProp(Platform::Mesh& out, const PropPlan& plan) {
    const PropShapes& shapes = Shapes();
    const auto at = [&](glm::vec3 offset, glm::vec3 scale = glm::vec3(1.0f)) {
        return glm::scale(glm::translate(plan.place, offset), scale);
    };
    switch (plan.kind) {
    case 0:
        Append(out, *shapes.trunk, at({0.0f, 0.25f, 0.0f}), Rgb(0x8D6E63));
        Append(out, *shapes.crown, at({0.0f, 0.9f, 0.0f}), plan.color);
        return;
    case 1:
        Append(out, *shapes.trunk, at({0.0f, 0.25f, 0.0f}, {1.2f, 1.2f, 1.2f}), Rgb(0x8D6E63));
        Append(out, *shapes.ball, at({0.0f, 0.85f, 0.0f}), plan.color);
        return;
    case 2:
        Append(out, *shapes.rock, at({0.0f, 0.06f, 0.0f}, {1.3f, 0.7f, 1.0f}), plan.color);
        return;
    default:
        Append(out, *shapes.pole, at({0.0f, 0.65f, 0.0f}), Rgb(0xF5F5F5));
        Append(out, *shapes.banner, at({0.22f, 1.15f, 0.0f}), plan.color);
        return;
    }
}

// The road's sample points bucketed by square cells of the ground plane, so a footprint is checked only
// against the samples of the cells it reaches instead of the whole road.
class RoadSamples {
public:
    RoadSamples(const std::vector<glm::vec3>& points, float cell) : m_Points(points), m_Cell(cell) {
        if (points.empty())
            return;
        glm::vec2 low(points.front().x, points.front().z), high = low;
        for (const glm::vec3& point : points) {
            low = glm::min(low, glm::vec2(point.x, point.z));
            high = glm::max(high, glm::vec2(point.x, point.z));
        }
        m_Low = low;
        // A road spread very wide gets coarser cells rather than a huge table.
        const glm::vec2 extent = high - low;
        while ((extent.x / m_Cell + 1.0f) * (extent.y / m_Cell + 1.0f) > static_cast<float>(1 << 20))
            m_Cell *= 2.0f;
        m_Columns = CellOf(high.x, low.x) + 1;
        m_Rows = CellOf(high.y, low.y) + 1;
        m_Starts.assign(static_cast<std::size_t>(m_Columns * m_Rows) + 1, 0);
        for (const glm::vec3& point : points)
            ++m_Starts[Index(point) + 1];
        for (std::size_t i = 1; i < m_Starts.size(); ++i)
            m_Starts[i] += m_Starts[i - 1];
        m_Members.resize(points.size());
        std::vector<std::uint32_t> next(m_Starts.begin(), m_Starts.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            m_Members[next[Index(points[i])]++] = static_cast<std::uint32_t>(i);
    }

    // Whether no sample lies closer than keep to the point in the ground plane.
    bool NoneWithin(glm::vec3 point, float keep) const {
        if (m_Points.empty())
            return true;
        const long firstColumn = std::max(CellOf(point.x - keep, m_Low.x), 0L);
        const long lastColumn = std::min(CellOf(point.x + keep, m_Low.x), m_Columns - 1);
        const long firstRow = std::max(CellOf(point.z - keep, m_Low.y), 0L);
        const long lastRow = std::min(CellOf(point.z + keep, m_Low.y), m_Rows - 1);
        for (long row = firstRow; row <= lastRow; ++row)
            for (long column = firstColumn; column <= lastColumn; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row * m_Columns + column);
                for (std::uint32_t at = m_Starts[cell]; at < m_Starts[cell + 1]; ++at) {
                    const glm::vec3& sample = m_Points[m_Members[at]];
                    const glm::vec2 d(sample.x - point.x, sample.z - point.z);
                    if (d.x * d.x + d.y * d.y < keep * keep)
                        return false;
                }
            }
        return true;
    }

private:
    long CellOf(float value, float low) const {
        // Far outside the road's box counts as its last cell on that side; the range check above drops it.
        const float cell = std::floor((value - low) / m_Cell);
        return static_cast<long>(std::clamp(cell, -1.0f, 1.0e6f));
    }
    std::size_t Index(const glm::vec3& point) const {
        return static_cast<std::size_t>(CellOf(point.z, m_Low.y) * m_Columns + CellOf(point.x, m_Low.x));
    }

    const std::vector<glm::vec3>& m_Points;
    float m_Cell;
    glm::vec2 m_Low{0.0f};
    long m_Columns = 0;
    long m_Rows = 0;
    std::vector<std::uint32_t> m_Starts;  // per cell, where its members begin; one more at the end
    std::vector<std::uint32_t> m_Members; // sample indices, cell by cell
};

} // namespace

void WorldDressing::Build(Platform::Engine& engine) {
    Platform::GameObject& world = engine.CreateObject("World");
    world.AddComponent<Platform::Environment>();
    world.AddComponent<WorldDressing>();
}

std::vector<std::shared_ptr<Platform::Mesh>> WorldDressing::BuildProps(const Platform::Path& path,
                                                                       float roadHalfWidth,
                                                                       Platform::Random& random,
                                                                       const LevelLook& look) {
    std::vector<std::shared_ptr<Platform::Mesh>> chunks;
    int shareTotal = 0;
    for (const int share : look.props)
        shareTotal += share;
    if (shareTotal <= 0)
        throw Platform::Error("The look '" + look.name + "' has no props to draw from");
    const float length = path.Length();
    const float halfWidth = std::abs(roadHalfWidth);
    // Cells about as wide as the largest keep-out distance, so a footprint reaches at most four.
    const RoadSamples road(path.Points(), std::max(halfWidth + RoadMargin + 0.7f, 1.0f));
    std::size_t reserveVertices = 0, reserveIndices = 0;
    for (float chunkStart = 0.0f; chunkStart < length; chunkStart += ChunkLength) {
        auto mesh = std::make_shared<Platform::Mesh>();
        mesh->name = "Props" + std::to_string(chunks.size());
        mesh->subMeshes.resize(1);
        // Stretches of road hold about as many props as the one before.
        mesh->vertices.reserve(reserveVertices);
        mesh->normals.reserve(reserveVertices);
        mesh->uv.reserve(reserveVertices);
        mesh->colors.reserve(reserveVertices);
        mesh->subMeshes.front().reserve(reserveIndices);
        const float chunkEnd = std::min(chunkStart + ChunkLength, length);
        for (const float side : {-1.0f, 1.0f})
            for (float s = chunkStart + random.Range(0.5f, 3.0f); s < chunkEnd;
                 s += random.Range(2.0f, 5.0f)) {
                int roll = random.Range(0, shareTotal);
                int kind = 0;
                while (roll >= look.props[static_cast<std::size_t>(kind)])
                    roll -= look.props[static_cast<std::size_t>(kind++)];
                // Most props stand near the road where the camera sees them; a few further out fill the view.
                const float spread = random.Value();
                const float offset = halfWidth + Nearest + (Farthest - Nearest) * spread * spread;
                glm::vec3 foot = path.GetPointAtDistance(s) + path.GetNormalAtDistance(s) * (side * offset);
                foot.y = -GroundDepth;
                PropPlan plan = PlanProp(foot, random, kind);
                plan.color *= glm::vec4(look.propTint, 1.0f);
                if (!road.NoneWithin(foot, halfWidth + RoadMargin + plan.radius))
                    continue;
                DrawProp(*mesh, plan);
            }
        if (mesh->vertices.empty())
            continue;
        reserveVertices = mesh->vertices.size() + mesh->vertices.size() / 4;
        reserveIndices = mesh->subMeshes.front().size() + mesh->subMeshes.front().size() / 4;
        mesh->RecalculateBounds();
        mesh->MarkChanged();
        chunks.push_back(std::move(mesh));
    }
    return chunks;
}

std::shared_ptr<Platform::Mesh> WorldDressing::BuildGround(const Platform::Path& path) {
    glm::vec2 low(path.Points().front().x, path.Points().front().z), high = low;
    for (const glm::vec3& point : path.Points()) {
        low = glm::min(low, glm::vec2(point.x, point.z));
        high = glm::max(high, glm::vec2(point.x, point.z));
    }
    low -= GroundMargin;
    high += GroundMargin;
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "Ground";
    mesh->vertices = {{low.x, -GroundDepth, low.y},
                      {high.x, -GroundDepth, low.y},
                      {high.x, -GroundDepth, high.y},
                      {low.x, -GroundDepth, high.y}};
    mesh->normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    for (const glm::vec3& corner : mesh->vertices)
        mesh->uv.push_back(glm::vec2(corner.x, corner.z) / GroundTile);
    mesh->subMeshes = {{0, 2, 1, 0, 3, 2}};
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

void WorldDressing::Awake() {
    m_GroundMaterial = std::make_shared<Platform::Material>();
    m_GroundMaterial->name = "Ground";
    m_GroundMaterial->mainTexture = GroundTexture();
    // Under the road and the props, which hide much of it.
    m_GroundMaterial->backdrop = true;
    m_PropMaterial = std::make_shared<Platform::Material>();
    m_PropMaterial->name = "Props";
}

// After every Update, so a level made this frame is dressed before it is first drawn.
void WorldDressing::LateUpdate(float) {
    GameMap* map = MapManager::HasInstance() ? MapManager::Instance().CurrentMap() : nullptr;
    if (map && map != m_Dressed.Get())
        Dress(*map);
}

void WorldDressing::Dress(GameMap& map) {
    m_Dressed = Platform::Ref<GameMap>(&map);
    const MapRoad* road = map.GetMapRoad();
    if (!road || !road->pathHolder)
        return;
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::Transform& level = map.GetTransform();
    const auto addDrawing = [&](std::string name, std::shared_ptr<Platform::Mesh> mesh,
                                const std::shared_ptr<Platform::Material>& material) {
        Platform::GameObject& object = engine.CreateObject(std::move(name), &level);
        object.AddComponent<Platform::MeshFilter>().SetMesh(std::move(mesh));
        object.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
    };
    Dressing& dressing = LastDressing();
    if (dressing.path != road->pathHolder || dressing.level != map.Level() ||
        dressing.roadWidth != road->roadWidth) {
        dressing =
            Dressing{road->pathHolder, map.Level(), road->roadWidth, BuildGround(*road->pathHolder), {}};
        // Each level has its own fixed layout, apart from the game's random draws.
        Platform::Random random(0x57EA4u + static_cast<std::uint64_t>(std::max(map.Level(), 0)));
        dressing.props = BuildProps(*road->pathHolder, road->roadWidth, random, map.Look());
    }
    const LevelLook& look = map.Look();
    if (auto* air = GetGameObject().GetComponent<Platform::Environment>()) {
        air->skyTop = look.skyTop;
        air->skyHorizon = look.skyHorizon;
        air->fogStart = look.fogStart;
        air->fogEnd = look.fogEnd;
    }
    m_GroundMaterial->color = glm::vec4(look.ground, 1.0f);
    addDrawing("Ground", dressing.ground, m_GroundMaterial);
    for (const std::shared_ptr<Platform::Mesh>& props : dressing.props)
        addDrawing(props->name, props, m_PropMaterial);
}

} // namespace MyGame

/*
 * Surrounds a level's road with flat patterned ground and scattered trees, rocks and flags. Build
 * puts the component on a new object, Awake makes the two materials that levels share, and
 * LateUpdate dresses the current map when it differs from the last one dressed. Dressing reads the
 * road's path and hangs one ground mesh and a series of prop meshes under the level's transform.
 * Props are merged by stretch of road with their colours in the vertices, so one material serves
 * them. The layout comes from one random sequence, so adding or reordering a draw moves the props
 * that follow.
 */
#include "content/WorldDressing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "content/ShapeMeshes.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/world/Engine.h"
#include "run/GameMap.h"
#include "run/MapManager.h"

namespace MyGame {

namespace {

constexpr float kGroundMargin = 220.0f;
constexpr float kGroundTile = 36.0f; // world units per repeat of the ground texture
constexpr float kNearest = 0.9f;     // closest a prop's centre comes to the road's edge, before its margin
constexpr float kFarthest = 9.0f;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x9CD27E gives 156/255, 210/255 and
// 126/255, about 0.61, 0.82 and 0.49.
glm::vec4 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// Soft patches of lighter and deeper green; the waves have whole periods across the image, so it tiles.
std::shared_ptr<Platform::Texture> MakeGroundTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Platform::Texture>(kSize, kSize, "Ground");
    const glm::vec4 light = Rgb(0x9CD27E), deep = Rgb(0x7FBF66);
    const float k = glm::two_pi<float>() / static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) * k;
            // The three weights add up to 1, so the wave stays within -1 to 1 and the mix factor
            // below within 0 to 1. The multipliers on fx and fy must stay whole numbers, or a seam
            // shows where the image repeats.
            const float wave = 0.45f * std::sin(fx + 2.0f * std::sin(fy)) + 0.35f * std::sin(2.0f * fy + fx) +
                               0.2f * std::sin(3.0f * fx - 2.0f * fy);
            texture->SetPixel(x, y, glm::mix(light, deep, 0.5f + 0.5f * wave));
        }
    return texture;
}

struct PropShapes {
    std::shared_ptr<Platform::Mesh> trunk = ShapeMeshes::Cylinder(0.07f, 0.5f, 6);
    std::shared_ptr<Platform::Mesh> crown = ShapeMeshes::Cone(0.42f, 0.9f, 7);
    std::shared_ptr<Platform::Mesh> ball = ShapeMeshes::Sphere(0.45f, 7, 5);
    std::shared_ptr<Platform::Mesh> rock = ShapeMeshes::Sphere(0.3f, 6, 4);
    std::shared_ptr<Platform::Mesh> pole = ShapeMeshes::Cylinder(0.025f, 1.3f, 5);
    std::shared_ptr<Platform::Mesh> banner = ShapeMeshes::Box({0.42f, 0.26f, 0.03f});
};

// Built on first use and then shared, so props copy from the same few meshes instead of making new
// ones.
const PropShapes& Shapes() {
    static const PropShapes shapes;
    return shapes;
}

// Copies the part's first submesh into the first submesh of out, which must already exist; callers
// resize subMeshes to 1 beforehand.
void Append(Platform::Mesh& out, const Platform::Mesh& part, const glm::mat4& model, glm::vec4 color) {
    // Taken before any vertex is added: the part's indices count from 0 and must be shifted past
    // what out already holds.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // The inverse transpose keeps normals square to the surface under uneven scaling, such as the
    // rock's 1.3, 0.7, 1.0. The model must not scale an axis to zero, since it could not be
    // inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        out.vertices.push_back(glm::vec3(model * glm::vec4(part.vertices[i], 1.0f)));
        out.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
        out.uv.push_back(glm::vec2(0.0f));
        out.colors.push_back(part.colors.empty() ? color : part.colors[i] * color);
    }
    for (const std::uint32_t index : part.subMeshes.front())
        out.subMeshes.front().push_back(base + index);
}

// Each prop stands on the ground at its foot, turned about Y and scaled; returns its footprint radius.
float AddProp(Platform::Mesh& out, glm::vec3 foot, Platform::Random& random, int kind) {
    const PropShapes& shapes = Shapes();
    const float turn = random.Range(0.0f, 360.0f);
    const float size = random.Range(0.75f, 1.5f);
    // Applied to a vertex from right to left: scale, turn, then move to the foot. Offsets given to
    // the lambda below are therefore scaled too, so a crown at 0.9 on a prop of size 1.5 sits 1.35
    // above the foot.
    const glm::mat4 place =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), foot), glm::radians(turn), glm::vec3(0, 1, 0)),
                   glm::vec3(size));
    const auto at = [&](glm::vec3 offset, glm::vec3 scale = glm::vec3(1.0f)) {
        return glm::scale(glm::translate(place, offset), scale);
    };
    static const glm::vec4 leaves[] = {Rgb(0x5DBB63), Rgb(0x7CCB6B), Rgb(0x49A65A), Rgb(0x8FD07A)};
    static const glm::vec4 blooms[] = {Rgb(0xF48FB1), Rgb(0xFFCC80), Rgb(0x81D4FA)};
    static const glm::vec4 stones[] = {Rgb(0xB0B7C3), Rgb(0xC9C3B8), Rgb(0x9EA7B3)};
    static const glm::vec4 banners[] = {Rgb(0xEF5350), Rgb(0xFFCA28), Rgb(0x42A5F5), Rgb(0xAB47BC)};
    const auto pick = [&](const auto& list) {
        // Relies on the integer Range leaving out its upper bound; otherwise the index could run
        // one past the list.
        return list[random.Range(0, static_cast<int>(std::size(list)))];
    };
    switch (kind) {
    case 0: // a pointed fir
        Append(out, *shapes.trunk, at({0.0f, 0.25f, 0.0f}), Rgb(0x8D6E63));
        Append(out, *shapes.crown, at({0.0f, 0.9f, 0.0f}), pick(leaves));
        return 0.42f * size;
    case 1: // a round tree, sometimes in bloom
        Append(out, *shapes.trunk, at({0.0f, 0.25f, 0.0f}, {1.2f, 1.2f, 1.2f}), Rgb(0x8D6E63));
        // A round tree takes one more draw than the other kinds, to choose between blooms and
        // leaves.
        Append(out, *shapes.ball, at({0.0f, 0.85f, 0.0f}),
               random.Value() < 0.3f ? pick(blooms) : pick(leaves));
        return 0.45f * size;
    case 2: // a rock, low and wide
        Append(out, *shapes.rock, at({0.0f, 0.06f, 0.0f}, {1.3f, 0.7f, 1.0f}), pick(stones));
        // The rock's 0.3 stretched by 1.3 is 0.39, which 0.4 just covers.
        return 0.4f * size;
    default: // a flag
        Append(out, *shapes.pole, at({0.0f, 0.65f, 0.0f}), Rgb(0xF5F5F5));
        Append(out, *shapes.banner, at({0.22f, 1.15f, 0.0f}), pick(banners));
        return 0.45f * size;
    }
}

// Whether a footprint of this radius at the point keeps its margin from every part of the road.
bool ClearOfRoad(const Platform::Path& path, glm::vec3 point, float radius, float roadHalfWidth) {
    // Distances are measured in plan, on x and z only, from the prop's foot to the path's sample
    // points. Comparing squares spares a root for each sample.
    const float keep = roadHalfWidth + WorldDressing::kRoadMargin + radius;
    const std::vector<glm::vec3>& samples = path.Points();
    for (const glm::vec3& sample : samples) {
        const glm::vec2 d(sample.x - point.x, sample.z - point.z);
        if (d.x * d.x + d.y * d.y < keep * keep)
            return false;
    }
    return true;
}

} // namespace

void WorldDressing::Build(Platform::Engine& engine) {
    Platform::GameObject& world = engine.CreateObject("World");
    world.AddComponent<Platform::Environment>();
    world.AddComponent<WorldDressing>();
}

std::vector<std::shared_ptr<Platform::Mesh>>
WorldDressing::BuildProps(const Platform::Path& path, float roadHalfWidth, Platform::Random& random) {
    std::vector<std::shared_ptr<Platform::Mesh>> chunks;
    const float length = path.Length();
    // The sign of the width is dropped, so a negative one cannot pull props in towards the road.
    const float halfWidth = std::abs(roadHalfWidth);
    for (float chunkStart = 0.0f; chunkStart < length; chunkStart += kChunkLength) {
        auto mesh = std::make_shared<Platform::Mesh>();
        // Numbered by the chunks kept so far, so a stretch left without props leaves no gap in the
        // names.
        mesh->name = "Props" + std::to_string(chunks.size());
        mesh->subMeshes.resize(1);
        const float chunkEnd = std::min(chunkStart + kChunkLength, length);
        // Each side is walked separately with its own random start and gaps, so the two sides do
        // not mirror each other. A short last stretch may end before the first prop is due.
        for (const float side : {-1.0f, 1.0f})
            for (float s = chunkStart + random.Range(0.5f, 3.0f); s < chunkEnd;
                 s += random.Range(2.0f, 5.0f)) {
                const int roll = random.Range(0, 100);
                // Of the rolls 0 to 99, 35 give a fir, 25 a round tree, 25 a rock and 15 a flag.
                const int kind = roll < 35 ? 0 : roll < 60 ? 1 : roll < 85 ? 2 : 3;
                // Most props stand near the road where the camera sees them; a few further out fill the view.
                const float spread = random.Value();
                // Squaring the spread crowds props inwards: a middling draw of 0.5 gives 0.9 + 8.1
                // * 0.25, about 2.9 from the road's edge, where an even spread would give 4.95.
                const float offset = halfWidth + kNearest + (kFarthest - kNearest) * spread * spread;
                glm::vec3 foot = path.GetPointAtDistance(s) + path.GetNormalAtDistance(s) * (side * offset);
                // The ground is flat, so the foot takes its height and not that of the road beside
                // it.
                foot.y = -kGroundDepth;
                // Built apart from the chunk because the footprint is known only once the random
                // size is drawn. A prop too near the road, perhaps beside another bend, is then
                // simply dropped, though its draws stay used.
                Platform::Mesh prop;
                prop.subMeshes.resize(1);
                const float radius = AddProp(prop, foot, random, kind);
                if (!ClearOfRoad(path, foot, radius, halfWidth))
                    continue;
                // The identity matrix and white leave the finished prop's placement and colours as
                // they are.
                Append(*mesh, prop, glm::mat4(1.0f), glm::vec4(1.0f));
            }
        if (mesh->vertices.empty())
            continue;
        mesh->RecalculateBounds();
        mesh->MarkChanged();
        chunks.push_back(std::move(mesh));
    }
    return chunks;
}

// Makes one rectangle around the path's extent in x and z, widened by the margin on each side. The
// path must have at least one point, since the first one starts the bounds.
std::shared_ptr<Platform::Mesh> WorldDressing::BuildGround(const Platform::Path& path) {
    glm::vec2 low(path.Points().front().x, path.Points().front().z), high = low;
    for (const glm::vec3& point : path.Points()) {
        low = glm::min(low, glm::vec2(point.x, point.z));
        high = glm::max(high, glm::vec2(point.x, point.z));
    }
    low -= kGroundMargin;
    high += kGroundMargin;
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "Ground";
    mesh->vertices = {{low.x, -kGroundDepth, low.y},
                      {high.x, -kGroundDepth, low.y},
                      {high.x, -kGroundDepth, high.y},
                      {low.x, -kGroundDepth, high.y}};
    mesh->normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    // Texture coordinates follow position, so the pattern keeps its size however large the level
    // is. A road spanning 0 to 100 in x gets ground from -220 to 320, which is 540 / 36 = 15
    // repeats.
    for (const glm::vec3& corner : mesh->vertices)
        mesh->uv.push_back(glm::vec2(corner.x, corner.z) / kGroundTile);
    // Wound counter-clockwise seen from above, so the faces agree with the upward normals.
    mesh->subMeshes = {{0, 2, 1, 0, 3, 2}};
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

void WorldDressing::Awake() {
    m_GroundMaterial = std::make_shared<Platform::Material>();
    m_GroundMaterial->name = "Ground";
    m_GroundMaterial->mainTexture = MakeGroundTexture();
    // No texture is set here, as the props carry their colours in their vertices.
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
    // Recorded before the road is checked, so a map without a road is passed over once and not
    // tried again every frame.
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
    addDrawing("Ground", BuildGround(*road->pathHolder), m_GroundMaterial);
    // Each level has its own fixed layout, apart from the game's random draws.
    Platform::Random random(0x57EA4u + static_cast<std::uint64_t>(std::max(map.Level(), 0)));
    for (std::shared_ptr<Platform::Mesh>& props : BuildProps(*road->pathHolder, road->roadWidth, random)) {
        // Copied out first, because the order in which arguments are evaluated is not fixed and
        // the mesh pointer is moved from in the same call.
        std::string name = props->name;
        addDrawing(std::move(name), std::move(props), m_PropMaterial);
    }
}

} // namespace MyGame

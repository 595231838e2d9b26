// The race arena's meshes, in sections (each opens with a "// ---" line):
//   helpers            colours, the mesh builder, rings, discs, glows, the signs' tilt
//   the arena          outline, floor, wall, flags and banner, ground
//   the track          start wall and tiles, ramp, sign boards
//   markers and items  guide arrow, speed star and diamond, player ring, speed lines

#include "content/meshes/ArenaMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "content/meshes/ShapeMeshes.h"
#include "content/textures/ArenaTextures.h"
#include "platform/base/Random.h"

namespace MyGame {

// --- helpers

namespace {

// Pieces per quarter turn, 11.25 degrees each. The count is the same for every radius and does not
// follow the step given to Outline.
constexpr int CornerSteps = 8;
constexpr float StarLeanDegrees = 65.0f;
// The banner hangs above the rush camera's line of sight (4.5 over the racer, 8 behind).
constexpr float ArchHeight = 5.9f;

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFF6F5B becomes about (1.0, 0.435, 0.357). The
// values are passed on with no colour space conversion.
glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// Fills a mesh a triangle or a quad at a time. Every triangle is wound so that cross(b - a, c - a)
// points to the side its normals face.
class Builder {
public:
    // The number of sub-meshes is fixed here, and Into does not check its index against it, so a
    // shape that calls Into(1) or Glow must ask for at least two.
    explicit Builder(std::string name, std::size_t subMeshes = 1)
        : m_Mesh(std::make_shared<Platform::Mesh>()) {
        m_Mesh->name = std::move(name);
        m_Mesh->subMeshes.resize(subMeshes);
    }

    // The chosen sub-mesh stays in force until the next Into. It decides where indices go; the
    // vertices are shared by all sub-meshes.
    Builder& Into(std::size_t subMesh) {
        m_SubMesh = subMesh;
        return *this;
    }
    // The colour is copied into each vertex as it is made, so changing it later leaves earlier
    // vertices alone. A triangle whose corners were made under different paints blends between
    // them, which Ramp uses.
    Builder& Paint(glm::vec4 color) {
        m_Color = color;
        return *this;
    }

    // Adds one entry to all four arrays, which must stay the same length because one index reads
    // them all. The normal may have any length except zero, which cannot be normalised.
    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv = glm::vec2(0.0f)) {
        m_Mesh->vertices.push_back(position);
        m_Mesh->normals.push_back(glm::normalize(normal));
        m_Mesh->uv.push_back(uv);
        m_Mesh->colors.push_back(m_Color);
        return static_cast<std::uint32_t>(m_Mesh->vertices.size() - 1);
    }

    // Three vertices already made; the order is turned to agree with their normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = m_Mesh->vertices;
        const auto& n = m_Mesh->normals;
        const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The sum of the corner normals stands for the wanted side. For floor points (0,0,0),
        // (1,0,0), (0,0,1) the cross product is (0,-1,0); against upward normals the dot product
        // is -3, so b and c change places. Callers can therefore list corners either way round.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        for (const std::uint32_t i : {a, b, c})
            m_Mesh->subMeshes[m_SubMesh].push_back(i);
    }

    // A flat-shaded triangle facing `outward` (any vector on its outer side).
    void Facet(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec2 ua = {}, glm::vec2 ub = {},
               glm::vec2 uc = {}) {
        // Only the sign of the test against `outward` counts, so its length is free. The three
        // corners must not lie on one line, as the cross product would then be zero and have no
        // direction.
        glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(normal, outward) < 0.0f)
            normal = -normal;
        // The three Vertex calls may run in any order, which does no harm: each returns the index
        // of its own corner. The vertices are not shared with neighbouring facets, which keeps the
        // edges hard.
        Triangle(Vertex(a, normal, ua), Vertex(b, normal, ub), Vertex(c, normal, uc));
    }

    // A quad a, b, c, d in order round its edge, with one normal per corner.
    void Quad(std::array<glm::vec3, 4> p, std::array<glm::vec3, 4> n, std::array<glm::vec2, 4> uv = {}) {
        // Four vertices serve both triangles, split along the diagonal from corner 0 to corner 2.
        // Corners given out of edge order would make the two triangles overlap instead of filling
        // the quad.
        std::array<std::uint32_t, 4> i{};
        for (std::size_t k = 0; k < 4; ++k)
            i[k] = Vertex(p[k], n[k], uv[k]);
        Triangle(i[0], i[1], i[2]);
        Triangle(i[0], i[2], i[3]);
    }
    void Quad(std::array<glm::vec3, 4> p, glm::vec3 normal, std::array<glm::vec2, 4> uv = {}) {
        Quad(p, {normal, normal, normal, normal}, uv);
    }

    // An axis-aligned box with flat faces; worldUv gives each face coordinates in units along its axes
    // (for repeating pictures), otherwise 0 to 1 across each face.
    void Box(glm::vec3 centre, glm::vec3 size, bool worldUv = false) {
        const glm::vec3 h = size * 0.5f;
        struct Face {
            glm::vec3 normal, u, v;
        };
        // The u and v axes span each face and steer its picture; v points up on the four sides, so
        // a picture stands upright there. Their handedness need not match the normal, since
        // Triangle sorts out the winding.
        static constexpr Face faces[] = {
            {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        };
        for (const Face& face : faces) {
            std::array<glm::vec3, 4> p;
            std::array<glm::vec2, 4> uv;
            for (std::size_t k = 0; k < 4; ++k) {
                // The signs run (-,-), (+,-), (+,+), (-,+) for k from 0 to 3, which is the
                // round-the-edge order Quad needs.
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
                p[k] = centre + (face.normal + face.u * su + face.v * sv) * h;
                // World coordinates are measured from the mesh's origin, not from the box's
                // corner, so the picture keeps its scale whatever the size and runs on between
                // boxes in one mesh.
                uv[k] = worldUv ? glm::vec2(glm::dot(p[k], face.u), glm::dot(p[k], face.v))
                                : glm::vec2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f);
            }
            Quad(p, face.normal, uv);
        }
    }

    // Another mesh's first sub-mesh, moved by the matrix, in the current colour (times its own colours).
    void Append(const Platform::Mesh& part, const glm::mat4& model) {
        // The inverse transpose keeps normals at right angles to their faces under uneven scaling,
        // as when Ramp stretches a unit cube into a rail. The matrix must be invertible, so no
        // axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // Taken before any vertex is added: the part's index 0 has to land on the first vertex
        // appended here.
        const auto base = static_cast<std::uint32_t>(m_Mesh->vertices.size());
        const glm::vec4 paint = m_Color;
        for (std::size_t i = 0; i < part.vertices.size(); ++i) {
            // Vertex reads its colour from m_Color, so the product is put there for each vertex
            // and the caller's paint is restored after the loop. The part's texture coordinates
            // are not carried over; appended vertices get (0, 0).
            m_Color = part.colors.empty() ? paint : paint * part.colors[i];
            Vertex(glm::vec3(model * glm::vec4(part.vertices[i], 1.0f)), normalMatrix * part.normals[i]);
        }
        m_Color = paint;
        // Indices are copied as they stand, without the turning that Triangle does. The part must
        // be wound correctly already, and a mirroring matrix would turn its faces inside out.
        for (const std::uint32_t index : part.subMeshes.front())
            m_Mesh->subMeshes[m_SubMesh].push_back(base + index);
    }

    // Hands the mesh over and leaves the builder without one, so it must be the last call on a
    // builder. The bounds are worked out here, when all vertices are in.
    std::shared_ptr<Platform::Mesh> Finish() {
        m_Mesh->RecalculateBounds();
        return std::move(m_Mesh);
    }

private:
    std::shared_ptr<Platform::Mesh> m_Mesh;
    std::size_t m_SubMesh = 0;
    glm::vec4 m_Color{1.0f};
};

glm::vec3 Up() {
    return {0.0f, 1.0f, 0.0f};
}

// Floor-plane points are 2D, and their second component becomes z. With y = 0 it also turns 2D
// normals and directions into 3D ones.
glm::vec3 OnFloor(glm::vec2 p, float y) {
    return {p.x, y, p.y};
}

// A flat ring in the floor plane at height y, normals up.
void Annulus(Builder& builder, float inner, float outer, float y, int segments = 48) {
    // The last segment ends at a full turn, where the first began, so the ring closes. Each
    // segment has its own four vertices, and the ring is centred on the mesh's origin.
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        builder.Quad(
            {OnFloor(d0 * inner, y), OnFloor(d0 * outer, y), OnFloor(d1 * outer, y), OnFloor(d1 * inner, y)},
            Up());
    }
}

void Disc(Builder& builder, float radius, float y, int segments = 24) {
    // A fan that shares its vertices: the centre, a first rim point and one more per segment, 26
    // for the default 24. The last rim point repeats the first one's place and closes the disc.
    const std::uint32_t centre = builder.Vertex({0.0f, y, 0.0f}, Up());
    std::uint32_t previous = builder.Vertex({radius, y, 0.0f}, Up());
    for (int s = 1; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const std::uint32_t next = builder.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, Up());
        builder.Triangle(centre, previous, next);
        previous = next;
    }
}

// The item's glow: three upright squares at 60 degrees to each other and one lying flat, so it reads
// as a soft ball from the side and from above.
void Glow(Builder& builder, glm::vec3 centre, float half, glm::vec4 color) {
    // Writes to sub-mesh 1 and leaves both that choice and the glow's colour set on the builder,
    // so it is called after the item's solid part is done.
    builder.Into(1).Paint(color);
    const std::array<glm::vec2, 4> uv{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    for (int k = 0; k < 3; ++k) {
        // The angles are 0, 60 and 120 degrees. Each square extends to both sides of the centre,
        // so 180 degrees would only repeat the first.
        const float a = glm::pi<float>() * static_cast<float>(k) / 3.0f;
        const glm::vec3 across(std::cos(a) * half, 0.0f, std::sin(a) * half), up(0.0f, half, 0.0f);
        const glm::vec3 normal(-std::sin(a), 0.0f, std::cos(a));
        builder.Quad({centre - across - up, centre + across - up, centre + across + up, centre - across + up},
                     normal, uv);
    }
    const glm::vec3 x(half, 0.0f, 0.0f), z(0.0f, 0.0f, half);
    builder.Quad({centre - x - z, centre + x - z, centre + x + z, centre - x + z}, Up(), uv);
}

constexpr float SignBoardHeight = 0.85f;
constexpr float SignBoardDepth = 0.1f;

// The rotation applies first, about the board's own centre, and the move to its place second.
// SignBoard and SignLabelCentre both use this matrix, so the label's position follows the board
// when the tilt or height changes.
glm::mat4 SignTilt(float sideOffset) {
    const glm::mat4 toCentre = glm::translate(glm::mat4(1.0f), {sideOffset, SignBoardHeight, 0.0f});
    return glm::rotate(toCentre, glm::radians(ArenaMeshes::SignTiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

} // namespace

// --- the arena

glm::vec3 ArenaMeshes::SignLabelCentre(float sideOffset) {
    // In the board's own space the white face lies at z = -0.05, half its depth, and the label
    // point at -0.06. The 0.01 between them keeps the label from flickering against the face.
    return glm::vec3(SignTilt(sideOffset) * glm::vec4(0.0f, 0.0f, -0.5f * SignBoardDepth - 0.01f, 1.0f));
}

std::vector<ArenaMeshes::OutlinePoint> ArenaMeshes::Outline(glm::vec2 halfSize, float cornerRadius,
                                                            float gateHalfWidth, float step) {
    // The radius is held to half the shorter side, so opposite corners cannot overlap, and the
    // gate to the straight part left between the corners. With half sizes (10, 14) and radius 4
    // the gate's half width can be 6 at most. The first clamp also keeps the second one's upper
    // limit from going below zero.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
    const float gate = std::clamp(gateHalfWidth, 0.0f, halfSize.x - r);
    // The lower limit keeps a zero or negative step from dividing by zero or asking for a huge
    // number of points.
    step = std::max(step, 0.05f);
    const glm::vec2 h = halfSize;
    std::vector<OutlinePoint> points;
    const auto line = [&](glm::vec2 from, glm::vec2 to, glm::vec2 normal) {
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / step)));
        // Later lines skip their first point, since the corner before has already ended there. The
        // normals agree at that join too, so the shading runs on without a break.
        for (int i = points.empty() ? 0 : 1; i <= steps; ++i)
            points.push_back({glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)), normal});
    };
    // The angles fall from `from` to `to`, which is clockwise in this plane. The start is left out
    // because the line before supplied it, and the normal turns with the angle to give a rounded
    // shading.
    const auto corner = [&](glm::vec2 centre, float from, float to) {
        for (int i = 1; i <= CornerSteps; ++i) {
            const float a = glm::radians(glm::mix(from, to, static_cast<float>(i) / CornerSteps));
            const glm::vec2 d(std::cos(a), std::sin(a));
            points.push_back({centre + d * r, d});
        }
    };
    // Clockwise seen from above (x right, z up the page), from the gate's +x post.
    line({gate, h.y}, {h.x - r, h.y}, {0, 1});
    corner({h.x - r, h.y - r}, 90.0f, 0.0f);
    line({h.x, h.y - r}, {h.x, -h.y + r}, {1, 0});
    corner({h.x - r, -h.y + r}, 0.0f, -90.0f);
    line({h.x - r, -h.y}, {-h.x + r, -h.y}, {0, -1});
    corner({-h.x + r, -h.y + r}, -90.0f, -180.0f);
    line({-h.x, -h.y + r}, {-h.x, h.y - r}, {-1, 0});
    corner({-h.x + r, h.y - r}, 180.0f, 90.0f);
    // Ends at the gate's -x post. With a gate of zero this is the very point the outline started
    // from, so callers that join each point to the next get a closed rim.
    line({-h.x + r, h.y}, {-gate, h.y}, {0, 1});
    return points;
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::Floor(glm::vec2 halfSize, float cornerRadius,
                                                   float startRadius) {
    // Sub-mesh 0 holds the sand with its side skirt and sub-mesh 1 the start markings, so the two
    // can take different materials.
    Builder builder("ArenaFloor", 2);
    // The gate width of zero closes the rim; the floor runs on under the gate's opening.
    const std::vector<OutlinePoint> rim = Outline(halfSize, cornerRadius, 0.0f);
    const auto sandUv = [](glm::vec2 p) { return p / ArenaTextures::SandTile; };
    // The top is a fan from the middle, which works because the rounded rectangle is convex. The
    // centre's (0, 0) matches what sandUv gives at the origin.
    const std::uint32_t centre = builder.Vertex({0.0f, 0.0f, 0.0f}, Up(), glm::vec2(0.0f));
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        const glm::vec2 a = rim[i].position, b = rim[i + 1].position;
        builder.Triangle(centre, builder.Vertex(OnFloor(a, 0.0f), Up(), sandUv(a)),
                         builder.Vertex(OnFloor(b, 0.0f), Up(), sandUv(b)));
        // The skirt goes straight down by FloorDepth. It needs its own vertices, as its normals
        // point outward while the top's point up, and its coordinates move by just 0.05, which
        // draws a thin strip of the picture down the side.
        const glm::vec3 na = OnFloor(rim[i].normal, 0.0f), nb = OnFloor(rim[i + 1].normal, 0.0f);
        builder.Quad(
            {OnFloor(a, 0.0f), OnFloor(b, 0.0f), OnFloor(b, -FloorDepth), OnFloor(a, -FloorDepth)},
            {na, nb, nb, na},
            {sandUv(a), sandUv(b), sandUv(b) - glm::vec2(0, 0.05f), sandUv(a) - glm::vec2(0, 0.05f)});
    }
    builder.Into(1);
    // The markings lie 0.01 above the sand so the two surfaces do not flicker through each other.
    // The ring is 0.14 wide, centred on startRadius.
    Annulus(builder, startRadius - 0.07f, startRadius + 0.07f, 0.01f);
    Disc(builder, 0.35f, 0.01f);
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::Wall(glm::vec2 halfSize, float cornerRadius, float gateHalfWidth,
                                                  float height, float thickness) {
    Builder builder("ArenaWall");
    // The step sets the stripes as well: each outline piece is one stripe, at most 1.2 long on the
    // straights, while a corner has 8 whatever its radius.
    const std::vector<OutlinePoint> rim = Outline(halfSize, cornerRadius, gateHalfWidth, 1.2f);
    static const glm::vec4 colours[] = {Rgb(0xFFFFFF), Rgb(0xFF6F5B)};
    // The wall's inner face stands a little inside the floor's edge, so no seam shows at its foot.
    const auto inner = [&](std::size_t i) { return rim[i].position - rim[i].normal * 0.05f; };
    // Thickness is measured outward from the floor's edge, so with the 0.05 inside it the wall is
    // thickness + 0.05 across.
    const auto outer = [&](std::size_t i) { return rim[i].position + rim[i].normal * thickness; };
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        // Pieces share no vertices, so the colours meet at a hard edge instead of blending.
        builder.Paint(colours[i % 2]);
        const glm::vec3 n0 = OnFloor(rim[i].normal, 0.0f), n1 = OnFloor(rim[i + 1].normal, 0.0f);
        const glm::vec2 i0 = inner(i), i1 = inner(i + 1), o0 = outer(i), o1 = outer(i + 1);
        // Three quads per piece: inner face, outer face and top. The side normals follow the
        // outline's, so corners look round, and there is no underside.
        builder.Quad({OnFloor(i0, 0), OnFloor(i1, 0), OnFloor(i1, height), OnFloor(i0, height)},
                     {-n0, -n1, -n1, -n0});
        builder.Quad({OnFloor(o0, 0), OnFloor(o1, 0), OnFloor(o1, height), OnFloor(o0, height)},
                     {n0, n1, n1, n0});
        builder.Quad({OnFloor(i0, height), OnFloor(i1, height), OnFloor(o1, height), OnFloor(o0, height)},
                     Up());
    }
    // The two ends at the gate.
    if (gateHalfWidth > 0.0f) {
        builder.Paint(colours[0]);
        for (const std::size_t i : {std::size_t{0}, rim.size() - 1}) {
            const glm::vec2 tangent =
                i == 0 ? rim[1].position - rim[0].position : rim[i - 1].position - rim[i].position;
            // The tangent points from the end into the wall, so its negative points into the
            // opening: -x at the first end, +x at the last. Without a gate the rim is closed and
            // has no ends to cap.
            const glm::vec3 normal = -glm::normalize(OnFloor(tangent, 0.0f));
            const glm::vec2 a = inner(i), b = outer(i);
            builder.Quad({OnFloor(a, 0), OnFloor(b, 0), OnFloor(b, height), OnFloor(a, height)}, normal);
        }
    }
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::FlagsAndBanner(glm::vec2 halfSize, float cornerRadius,
                                                            float gateHalfWidth) {
    // Sub-mesh 1 takes the banner's cloth alone; poles, knobs, pennants, posts and the cloth's
    // dark edges go to sub-mesh 0.
    Builder builder("ArenaFlags", 2);
    // The parts are built on the first call and kept for later ones; Append only reads them.
    static const std::shared_ptr<Platform::Mesh> pole = ShapeMeshes::Cylinder(0.05f, 2.4f, 6);
    static const std::shared_ptr<Platform::Mesh> knob = ShapeMeshes::Sphere(0.09f, 6, 4);
    static const std::shared_ptr<Platform::Mesh> post = ShapeMeshes::Cylinder(0.12f, ArchHeight, 8);
    static const glm::vec4 pennants[] = {Rgb(0xFF5A5F), Rgb(0xFFC93C), Rgb(0x3FA7FF), Rgb(0x7BD15A),
                                         Rgb(0xB26BFF)};
    // Starting 1.5 beyond the gate leaves room for the arch's posts. The fine step of 0.25 matters
    // because flags stand on outline points, so on the straights a flag is at most that far past
    // its exact place.
    const std::vector<OutlinePoint> rim = Outline(halfSize, cornerRadius, gateHalfWidth + 1.5f, 0.25f);
    constexpr float Spacing = 5.0f, Out = 0.75f;
    // Both start at 2.5, so the first flag goes up at the second outline point, as soon as
    // anything has been travelled. The next limit is then 7.5, and so on every 5.
    float travelled = Spacing * 0.5f, next = Spacing * 0.5f;
    int flag = 0;
    for (std::size_t i = 1; i < rim.size(); ++i) {
        travelled += glm::length(rim[i].position - rim[i - 1].position);
        if (travelled < next)
            continue;
        // Moves on from the last limit, not from the distance reached, so small overshoots do not
        // add up along the wall.
        next += Spacing;
        const glm::vec2 foot = rim[i].position + rim[i].normal * Out;
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), OnFloor(foot, 0.0f));
        builder.Into(0).Paint(Rgb(0xF4F4F4));
        builder.Append(*pole, glm::translate(at, {0.0f, 1.2f, 0.0f}));
        builder.Paint(Rgb(0xFFD23F)).Append(*knob, glm::translate(at, {0.0f, 2.45f, 0.0f}));
        // The pennant streams along the wall, clockwise.
        const glm::vec2 along = glm::normalize(rim[i].position - rim[i - 1].position);
        const glm::vec3 top(foot.x, 2.35f, foot.y), bottom(foot.x, 1.75f, foot.y);
        const glm::vec3 tip = OnFloor(foot + along * 0.9f, 2.05f);
        // Lit as if facing up and into the arena, so the sun shows its colour from the chase camera.
        builder.Paint(pennants[flag++ % std::size(pennants)]);
        // This normal also picks the pennant's front. The cloth hangs upright, so the upward part
        // has no say in the winding, and the inward part makes the arena's side the front.
        const glm::vec3 lean = Up() - 0.6f * OnFloor(rim[i].normal, 0.0f);
        builder.Triangle(builder.Vertex(top, lean), builder.Vertex(bottom, lean), builder.Vertex(tip, lean));
    }
    // The banner arch over the gate, its cloth facing into the arena.
    const float postX = gateHalfWidth + 0.45f, z = halfSize.y + 0.2f;
    builder.Into(0).Paint(Rgb(0xFFFFFF));
    for (const float side : {-1.0f, 1.0f}) {
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), {side * postX, 0.0f, z});
        // Raised by half its height so that the post stands on the floor.
        builder.Append(*post, glm::translate(at, {0.0f, 0.5f * ArchHeight, 0.0f}));
        builder.Paint(Rgb(0xFFD23F))
            .Append(*knob, glm::scale(glm::translate(at, {0.0f, ArchHeight + 0.05f, 0.0f}), glm::vec3(1.8f)));
        // Back to white for the second post, after the knob's yellow.
        builder.Paint(Rgb(0xFFFFFF));
    }
    // The cloth reaches from one post's axis to the other's and from 4.9 to 5.8 in height, with
    // its two faces 0.1 apart. The posts, 0.12 in radius, cover its open ends.
    const float half = postX, top = ArchHeight - 0.1f, bottom = top - 0.9f, depth = 0.05f;
    builder.Into(1).Paint(Rgb(0xFFFFFF));
    builder.Quad({glm::vec3(-half, bottom, z - depth), glm::vec3(half, bottom, z - depth),
                  glm::vec3(half, top, z - depth), glm::vec3(-half, top, z - depth)},
                 glm::vec3(0, 0, -1), {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)});
    // The back starts its picture at +x, where the front starts at -x, so lettering reads the
    // right way round from both sides.
    builder.Quad({glm::vec3(half, bottom, z + depth), glm::vec3(-half, bottom, z + depth),
                  glm::vec3(-half, top, z + depth), glm::vec3(half, top, z + depth)},
                 glm::vec3(0, 0, 1), {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)});
    // Two dark strips close the gap between the cloth's faces above and below.
    builder.Into(0).Paint(Rgb(0x1B1F2A));
    builder.Quad({glm::vec3(-half, top, z - depth), glm::vec3(half, top, z - depth),
                  glm::vec3(half, top, z + depth), glm::vec3(-half, top, z + depth)},
                 Up());
    builder.Quad({glm::vec3(-half, bottom, z - depth), glm::vec3(half, bottom, z - depth),
                  glm::vec3(half, bottom, z + depth), glm::vec3(-half, bottom, z + depth)},
                 -Up());
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::Ground(float halfExtent, float groundHeight) {
    Builder builder("ArenaGround");
    // One repeat of the picture covers GrassTile units: an extent of ten tiles runs from -10 to
    // 10, with the origin at a picture's corner.
    const float e = halfExtent, t = halfExtent / ArenaTextures::GrassTile;
    builder.Quad({glm::vec3(-e, groundHeight, -e), glm::vec3(e, groundHeight, -e),
                  glm::vec3(e, groundHeight, e), glm::vec3(-e, groundHeight, e)},
                 Up(), {glm::vec2(-t, -t), glm::vec2(t, -t), glm::vec2(t, t), glm::vec2(-t, t)});
    return builder.Finish();
}

// --- the track

std::shared_ptr<Platform::Mesh> ArenaMeshes::StartWall(glm::vec3 size) {
    Builder builder("StartWall");
    // The wall stands on y = 0, so its picture starts at the foot and repeats by length,
    // unstretched at any size.
    builder.Box({0.0f, size.y * 0.5f, 0.0f}, size, true);
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::StartTile(float size) {
    Builder builder("StartTile");
    constexpr float Body = 0.6f, Cap = 0.035f;
    // For a size of 1 the body is 0.96 wide, leaving a gap of 0.04 between tiles set 1 apart, and
    // the white cap 0.8, leaving a grey border of 0.08. The cap's top lies exactly at TileHeight,
    // and the body begins where the cap ends.
    const float footprint = size * 0.96f, cap = size * 0.8f;
    builder.Paint(glm::vec4(0.72f, 0.72f, 0.74f, 1.0f));
    builder.Box({0.0f, TileHeight - Cap - Body * 0.5f, 0.0f}, {footprint, Body, footprint});
    builder.Paint(glm::vec4(1.0f));
    builder.Box({0.0f, TileHeight - Cap * 0.5f, 0.0f}, {cap, Cap, cap});
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::Ramp(float width, float length, float height) {
    // Sub-mesh 0 is the slope's surface, 1 the sides, back, rails and lip, and 2 the see-through
    // shade on the track.
    Builder builder("Ramp", 3);
    const float h = width * 0.5f;
    // The surface climbs from z = 0 to z = length. With length 4 and height 3 it measures 5 along
    // the slope, and its normal (0, 4, -3) is at right angles to the climb (0, 3, 4).
    const float slope = std::hypot(length, height);
    const glm::vec3 slopeNormal = glm::normalize(glm::vec3(0.0f, length, -height));
    // Shaded from a deeper foot to a bright top, so the slope reads as one climbing away.
    builder.Paint(glm::vec4(0.78f, 0.72f, 0.66f, 1.0f));
    const std::uint32_t footLeft = builder.Vertex({-h, 0, 0}, slopeNormal, {0, 0}),
                        footRight = builder.Vertex({h, 0, 0}, slopeNormal, {1, 0});
    builder.Paint(glm::vec4(1.0f));
    // The picture spans the width once but repeats every 2 units along the slope, so a longer ramp
    // shows more repeats, not a stretched picture.
    const std::uint32_t topRight = builder.Vertex({h, height, length}, slopeNormal, {1, slope * 0.5f}),
                        topLeft = builder.Vertex({-h, height, length}, slopeNormal, {0, slope * 0.5f});
    builder.Triangle(footLeft, footRight, topRight);
    builder.Triangle(footLeft, topRight, topLeft);
    builder.Into(1).Paint(Rgb(0xFF8A3D));
    for (const float side : {-1.0f, 1.0f})
        builder.Facet({side * h, 0, 0}, {side * h, 0, length}, {side * h, height, length}, {side, 0, 0});
    // Dark raised rails along both edges of the slope and a white lip across its top: from behind, the
    // rails climb against the clay track and the lip marks where the ground falls away.
    static const std::shared_ptr<Platform::Mesh> rail = ShapeMeshes::Box({1.0f, 1.0f, 1.0f});
    // The angle of climb. It is negated in the rotation because a positive turn about x would tip
    // +z downward.
    const float pitch = std::atan2(height, length);
    // The steps act on the box in reverse order: it is scaled, lifted to rest on the surface, slid
    // along it, pitched, then moved sideways. On the 4 by 3 ramp, 5 along the slope ends at z = 4,
    // y = 3.
    const auto onSlope = [&](float x, float along, glm::vec3 size) {
        glm::mat4 at = glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f});
        at = glm::rotate(at, -pitch, glm::vec3(1.0f, 0.0f, 0.0f));
        at = glm::translate(at, {0.0f, 0.5f * size.y, along});
        builder.Append(*rail, glm::scale(at, size));
    };
    builder.Paint(Rgb(0x3B4254));
    for (const float side : {-1.0f, 1.0f})
        onSlope(side * (h - 0.5f * RampRailWidth), 0.5f * slope, {RampRailWidth, RampRailHeight, slope});
    builder.Paint(Rgb(0xFFFFFF));
    // The lip is narrower by both rails so that it fits between them, and its far edge meets the
    // top of the slope.
    onSlope(0.0f, slope - 0.5f * RampLipDepth, {width - 2.0f * RampRailWidth, 0.04f, RampLipDepth});
    builder.Paint(Rgb(0xE8702A));
    builder.Quad({glm::vec3(-h, 0, length), glm::vec3(h, 0, length), glm::vec3(h, height, length),
                  glm::vec3(-h, height, length)},
                 glm::vec3(0, 0, 1));
    // The ramp's shade on the track beyond the lip, fading away from it.
    constexpr float Lift = 0.01f;
    // The two near corners carry the shade's opacity and the two far ones none, so the fade comes
    // from blending across the quad and needs no picture. Lift keeps it clear of the track's
    // surface.
    builder.Into(2).Paint(glm::vec4(0.0f, 0.0f, 0.0f, RampShadeOpacity));
    const std::uint32_t a = builder.Vertex({-h, Lift, length}, Up()),
                        b = builder.Vertex({h, Lift, length}, Up());
    builder.Paint(glm::vec4(0.0f));
    const std::uint32_t c = builder.Vertex({h, Lift, length + RampShadeLength}, Up()),
                        d = builder.Vertex({-h, Lift, length + RampShadeLength}, Up());
    builder.Triangle(a, b, c);
    builder.Triangle(a, c, d);
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::SignBoard(float trackWidth, float sideOffset) {
    Builder builder("SignBoard");
    const float h = 0.5f * trackWidth;
    builder.Paint(Rgb(0xFFFFFF));
    // A white line across the whole track, 0.16 deep and just above the surface, marks the place
    // the sign belongs to.
    builder.Quad({glm::vec3(-h, 0.002f, -0.08f), glm::vec3(h, 0.002f, -0.08f), glm::vec3(h, 0.002f, 0.08f),
                  glm::vec3(-h, 0.002f, 0.08f)},
                 Up());
    builder.Paint(Rgb(0x4A5063));
    // The posts run from y = -1.0 to 0.6, so their feet are sunk below the track and their tops
    // end behind the board.
    for (const float side : {-0.8f, 0.8f})
        builder.Box({sideOffset + side, -0.2f, 0.06f}, {0.09f, 1.6f, 0.09f});
    // Box makes axis-aligned shapes only, so the board is built upright in a mesh of its own and
    // tilted as a whole by Append.
    Builder face("Face");
    // The blue box shows as a frame 0.1 wide at the sides and 0.09 above and below. Its front lies
    // at z = -0.026, behind the white face at -0.05.
    face.Paint(Rgb(0x2F6FE0)).Box({0.0f, 0.0f, 0.012f}, {2.45f, 1.1f, SignBoardDepth - 0.024f});
    face.Paint(Rgb(0xFFFFFF)).Box({0.0f, 0.0f, 0.0f}, {2.25f, 0.92f, SignBoardDepth});
    // Append multiplies by the current paint, so it must be white here to leave the board's
    // colours as they are.
    builder.Paint(glm::vec4(1.0f)).Append(*face.Finish(), SignTilt(sideOffset));
    return builder.Finish();
}

// --- markers and items

std::shared_ptr<Platform::Mesh> ArenaMeshes::GuideArrow() {
    Builder builder("GuideArrow");
    // The arrow's outline across x and along z: a shaft and a head, drawn twice, the white rim larger
    // and lower, the green face on top.
    const auto arrow = [&](float grow, float y) {
        constexpr float ShaftStart = 2.3f, HeadStart = 3.0f, Tip = 3.65f;
        // The arrow grows about its own middle, z = 2.975, so the rim shows on all sides. At 1.22
        // the tip moves from 3.65 to about 3.80 and the shaft's start from 2.3 to about 2.15. It
        // lies well ahead of the origin, so turning the mesh swings it round in a circle.
        const glm::vec2 middle(0.0f, 0.5f * (ShaftStart + Tip));
        const auto point = [&](float x, float z) {
            return OnFloor(middle + (glm::vec2(x, z) - middle) * grow, y);
        };
        builder.Quad({point(-0.15f, ShaftStart), point(0.15f, ShaftStart), point(0.15f, HeadStart),
                      point(-0.15f, HeadStart)},
                     Up());
        builder.Facet(point(-0.42f, HeadStart), point(0.42f, HeadStart), point(0.0f, Tip), Up());
    };
    builder.Paint(Rgb(0xFFFFFF));
    arrow(1.22f, 0.04f);
    builder.Paint(Rgb(0x34C759));
    arrow(1.0f, 0.06f);
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::SpeedStar() {
    Builder builder("SpeedStar", 2);
    const glm::vec3 centre(0.0f, ItemCentre, 0.0f);
    constexpr int Points = 5;
    constexpr float Outer = 0.36f, Inner = 0.16f, Puff = 0.16f;
    // Leaning far back, so that the race camera above and behind sees its face all the way round a
    // turn rather than its edge; as it spins it rocks like a tossed coin.
    const glm::mat3 lean = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(StarLeanDegrees), {1, 0, 0}));
    // Ten points, 36 degrees apart, alternate between the outer and inner radius, starting with an
    // outer one at the top before the lean is applied.
    std::array<glm::vec3, 2 * Points> rim;
    for (int i = 0; i < 2 * Points; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / Points;
        const float r = i % 2 == 0 ? Outer : Inner;
        rim[static_cast<std::size_t>(i)] = centre + lean * glm::vec3(r * std::sin(a), r * std::cos(a), 0.0f);
    }
    for (const float side : {-1.0f, 1.0f}) {
        // One raised middle on each side, 0.16 from the star's plane. Ten facets fall from it to
        // the rim, and both sides use the same rim points, so the body is closed.
        const glm::vec3 apex = centre + lean * glm::vec3(0.0f, 0.0f, side * Puff);
        for (std::size_t i = 0; i < rim.size(); ++i) {
            const glm::vec3 a = rim[i], b = rim[(i + 1) % rim.size()];
            builder.Facet(apex, a, b, (a + b) * 0.5f - centre + (apex - centre));
        }
    }
    Glow(builder, centre, 0.62f, glm::vec4(1.0f, 0.85f, 0.3f, 0.95f));
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::SpeedDiamond() {
    Builder builder("SpeedDiamond", 2);
    const glm::vec3 centre(0.0f, ItemCentre, 0.0f);
    constexpr int Sides = 8;
    constexpr float Table = 0.15f, Girdle = 0.3f, TableY = 0.17f, GirdleY = 0.05f, CuletY = -0.28f;
    // `turn` shifts a ring by a part of one side. The table's half step, 22.5 degrees, sets its
    // corners midway between the girdle's. An index of 8 comes round to the start again.
    const auto ring = [&](float radius, float y, int i, float turn) {
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + turn) / Sides;
        return centre + glm::vec3(radius * std::sin(a), y, radius * std::cos(a));
    };
    const glm::vec3 top = centre + glm::vec3(0.0f, TableY, 0.0f),
                    culet = centre + glm::vec3(0.0f, CuletY, 0.0f);
    for (int i = 0; i < Sides; ++i) {
        const glm::vec3 t0 = ring(Table, TableY, i, 0.5f), t1 = ring(Table, TableY, i + 1, 0.5f);
        const glm::vec3 g0 = ring(Girdle, GirdleY, i, 0.0f), g1 = ring(Girdle, GirdleY, i + 1, 0.0f);
        builder.Facet(top, t0, t1, Up());
        // The crown: a kite per side, split where the table's corner meets the girdle.
        const glm::vec3 out0 = (t0 + g1) * 0.5f - centre;
        // Two facets per side make a zigzag band: one has its base on the girdle and its point at
        // t0, the other its base on the table and its point at g1. The added 0.1 tilts the outward
        // hint up for the crown and down for the pavilion below.
        builder.Facet(t0, g0, g1, out0 + glm::vec3(0, 0.1f, 0));
        builder.Facet(t0, g1, t1, out0 + glm::vec3(0, 0.1f, 0));
        builder.Facet(g0, g1, culet, (g0 + g1) * 0.5f - centre - glm::vec3(0, 0.1f, 0));
    }
    Glow(builder, centre, 0.62f, glm::vec4(0.45f, 0.78f, 1.0f, 0.95f));
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::PlayerRing() {
    Builder builder("PlayerRing");
    builder.Paint(Rgb(0xFFFFFF));
    // The rings meet at 0.5 without overlapping, so they can share one height. Both need the same
    // 40 segments, or their straight edges would not line up and gaps would show. At 0.025 they
    // lie above the floor's markings at 0.01.
    Annulus(builder, 0.44f, 0.5f, 0.025f, 40);
    builder.Paint(Rgb(0x2F8CFF));
    Annulus(builder, 0.5f, 0.64f, 0.025f, 40);
    return builder.Finish();
}

std::shared_ptr<Platform::Mesh> ArenaMeshes::SpeedLines(int count) {
    Builder builder("SpeedLines");
    // The fixed seed gives the same lines on every call with the same count. Adding, removing or
    // reordering the draws below changes the whole pattern.
    Platform::Random random(0x5EEDu);
    // At least one line is made, so the division by count is sound and the mesh is not empty.
    count = std::max(count, 1);
    for (int i = 0; i < count; ++i) {
        // Spread round the tube evenly, with a little jitter, so no side is bare.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + random.Range(0.0f, 0.8f)) /
                        static_cast<float>(count);
        const float radius = random.Range(2.5f, 5.0f);
        const float length = random.Range(6.0f, 12.0f);
        // The lower limit is raised by the line's own length, so its far end, nearEnd - length,
        // does not pass SpeedLinesFar. The range therefore needs SpeedLinesNear to lie at least
        // 12, the longest line, beyond SpeedLinesFar.
        const float nearEnd = random.Range(SpeedLinesFar + length, SpeedLinesNear);
        const float halfWidth = random.Range(0.04f, 0.08f);
        const glm::vec3 axis(0.0f, SpeedLinesAxisHeight, 0.0f);
        const glm::vec3 out(std::cos(a), std::sin(a), 0.0f), across(-std::sin(a), std::cos(a), 0.0f);
        const glm::vec3 normal = -out; // toward the axis, where the camera is
        std::array<std::uint32_t, 6> v{};
        // Three pairs of vertices at the start, middle and end of the line. Alpha runs 0, 1, 0, so
        // it fades out at both ends, which two pairs alone could not do.
        for (int k = 0; k < 3; ++k) {
            const float along = 0.5f * static_cast<float>(k);
            const glm::vec3 p = axis + out * radius + glm::vec3(0.0f, 0.0f, nearEnd - along * length);
            builder.Paint(glm::vec4(1.0f, 1.0f, 1.0f, k == 1 ? 1.0f : 0.0f));
            v[static_cast<std::size_t>(2 * k)] =
                builder.Vertex(p - across * halfWidth, normal, {0.0f, along * SpeedLineRepeats});
            v[static_cast<std::size_t>(2 * k + 1)] =
                builder.Vertex(p + across * halfWidth, normal, {1.0f, along * SpeedLineRepeats});
        }
        // Pairs 0 and 1 make the first half and pairs 1 and 2 the second. The middle pair is
        // shared, so the strip needs 6 vertices for its 4 triangles.
        for (int k = 0; k < 2; ++k) {
            const std::uint32_t a0 = v[static_cast<std::size_t>(2 * k)],
                                a1 = v[static_cast<std::size_t>(2 * k + 1)];
            const std::uint32_t b0 = v[static_cast<std::size_t>(2 * k + 2)],
                                b1 = v[static_cast<std::size_t>(2 * k + 3)];
            builder.Triangle(a0, a1, b1);
            builder.Triangle(a0, b1, b0);
        }
    }
    return builder.Finish();
}

} // namespace MyGame

/*
 * Builds simple solids as indexed triangle meshes with normals and texture coordinates. Round
 * shapes only describe a half outline, listed from bottom to top, and hand it to one shared
 * routine that turns it about the Y axis into rings of vertices and joins neighbouring rings. The
 * box writes its faces directly. Both paths finish by recalculating the bounds, which has to come
 * after the vertices are in place.
 */
#include "content/meshes/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace MyGame {

namespace {

std::uint32_t Index(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::shared_ptr<Platform::Mesh> ShapeMeshes::Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(capRings, 1);
    // Half the length of the straight part: radius 0.3 and height 1 give 0.2. With radius 0.5 it
    // is 0, both equators coincide and Lathe skips the band between them.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    // The lower half-sphere from its pole up to the equator, then the upper one from its equator.
    for (int ring = 0; ring <= capRings; ++ring) {
        const float angle =
            glm::half_pi<float>() * (1.0f - static_cast<float>(ring) / static_cast<float>(capRings));
        profile.push_back(
            {radius * std::cos(angle), -half - radius * std::sin(angle), std::cos(angle), -std::sin(angle)});
    }
    // Starting at the equator again repeats its radius at the other height, so the band from the
    // lower equator to this one forms the straight side.
    for (int ring = 0; ring <= capRings; ++ring) {
        const float angle = glm::half_pi<float>() * static_cast<float>(ring) / static_cast<float>(capRings);
        profile.push_back(
            {radius * std::cos(angle), half + radius * std::sin(angle), std::cos(angle), std::sin(angle)});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Platform::Mesh> ShapeMeshes::Sphere(float radius, int segments, int rings) {
    // One ring would leave only the two poles and no surface; two add the equator between them.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int ring = 0; ring <= rings; ++ring) {
        // Runs from -90 to +90 degrees, south pole first, to keep the bottom-up order that Lathe's
        // winding relies on.
        const float angle = glm::pi<float>() * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        profile.push_back(
            {radius * std::cos(angle), radius * std::sin(angle), std::cos(angle), std::sin(angle)});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Platform::Mesh> ShapeMeshes::Box(glm::vec3 size) {
    auto mesh = std::make_shared<Platform::Mesh>();
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-face axes chosen so that u x v = normal.
    struct Face {
        glm::vec3 normal, u, v;
    };
    static constexpr Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    mesh->subMeshes.emplace_back();
    for (const Face& face : faces) {
        // Faces share no vertices, since each corner needs a separate normal for every face it
        // touches.
        const std::size_t base = mesh->vertices.size();
        for (int corner = 0; corner < 4; ++corner) {
            const float su = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            const float sv = corner >= 2 ? 1.0f : -1.0f;
            // The sum is a corner of a cube reaching from -1 to 1, scaled per axis. For size (2,
            // 4, 6), the first corner of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
            mesh->vertices.push_back((face.normal + face.u * su + face.v * sv) * h);
            mesh->normals.push_back(face.normal);
            mesh->uv.emplace_back(su * 0.5f + 0.5f, sv * 0.5f + 0.5f);
        }
        for (const std::size_t i : {base, base + 1, base + 2, base, base + 2, base + 3})
            mesh->subMeshes.back().push_back(Index(i));
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Platform::Mesh> ShapeMeshes::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Each rim is listed twice, once with the cap's normal and once with the side's, which keeps
    // the edge sharp.
    return Lathe({{0, -h, 0, -1},
                  {radius, -h, 0, -1},
                  {radius, -h, 1, 0},
                  {radius, h, 1, 0},
                  {radius, h, 0, 1},
                  {0, h, 0, 1}},
                 segments);
}

std::shared_ptr<Platform::Mesh> ShapeMeshes::Cone(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The side's normal leans up by the slope of the cone.
    const float slant = std::hypot(radius, height);
    // Radius 3 and height 4 give a slant of 5 and the normal (0.8, 0.6), at right angles to the
    // side. A cone of no size gets a plain outward normal instead of dividing by zero.
    const float nr = slant > 0.0f ? height / slant : 1.0f;
    const float ny = slant > 0.0f ? radius / slant : 0.0f;
    return Lathe({{0, -h, 0, -1}, {radius, -h, 0, -1}, {radius, -h, nr, ny}, {0, h, nr, ny}}, segments);
}

std::shared_ptr<Platform::Mesh> ShapeMeshes::Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Platform::Mesh>();
    const std::size_t ringSize =
        static_cast<std::size_t>(segments) + 1; // the seam is doubled for the texture
    for (std::size_t p = 0; p < profile.size(); ++p) {
        const ProfilePoint& point = profile[p];
        for (std::size_t s = 0; s < ringSize; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = glm::two_pi<float>() * u;
            const float c = std::cos(angle), sn = std::sin(angle);
            mesh->vertices.emplace_back(point.radius * sn, point.y, point.radius * c);
            mesh->normals.emplace_back(point.normalRadial * sn, point.normalY, point.normalRadial * c);
            // v follows the point's place in the list, not the distance along the outline: a
            // cylinder's six points put its side between 0.4 and 0.6.
            mesh->uv.emplace_back(u, profile.size() > 1
                                         ? static_cast<float>(p) / static_cast<float>(profile.size() - 1)
                                         : 0.0f);
        }
    }
    std::vector<std::uint32_t>& indices = mesh->subMeshes.emplace_back();
    for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
        const ProfilePoint& a = profile[p];
        const ProfilePoint& b = profile[p + 1];
        // The exact comparison works because callers compute both copies from the same values.
        if (a.radius == b.radius && a.y == b.y)
            continue; // a hard edge: no band between the two copies
        for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s) {
            const std::size_t lower = p * ringSize + s, upper = lower + ringSize;
            // Angles grow from +Z towards +X; lower, next lower, upper winds outward.
            if (a.radius > 0.0f)
                for (const std::size_t i : {lower, lower + 1, upper})
                    indices.push_back(Index(i));
            // Each quad is two triangles, and the one whose edge shrinks to a point on the axis is
            // left out: the first at a bottom pole, this one at a top pole.
            if (b.radius > 0.0f)
                for (const std::size_t i : {lower + 1, upper + 1, upper})
                    indices.push_back(Index(i));
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace MyGame

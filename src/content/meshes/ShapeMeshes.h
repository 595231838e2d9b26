#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/graphics/Mesh.h"

namespace MyGame {

// Low-poly solids for the figures and props, each centred on the origin with its long axis along +Y,
// with outward normals and one sub-mesh. Triangles wind so that cross(b - a, c - a) points outward. Segment
// counts are kept small for the faceted toy look; every count has a floor so a mesh is never empty.
class ShapeMeshes {
public:
    // A cylinder of the given radius with half-sphere ends; height is the full length, ends included
    // (a height below twice the radius gives a sphere).
    static std::shared_ptr<Platform::Mesh> Capsule(float radius, float height, int segments = 10,
                                                   int capRings = 3);
    static std::shared_ptr<Platform::Mesh> Sphere(float radius, int segments = 12, int rings = 8);
    static std::shared_ptr<Platform::Mesh> Box(glm::vec3 size);
    static std::shared_ptr<Platform::Mesh> Cylinder(float radius, float height, int segments = 12);
    static std::shared_ptr<Platform::Mesh> Cone(float radius, float height, int segments = 12);

private:
    // One point of a profile turned about Y: its radius and height, and its normal in the profile plane.
    struct ProfilePoint {
        float radius;
        float y;
        float normalRadial;
        float normalY;
    };

    // A surface of revolution through the profile points from the bottom up. Two points at the same
    // place with different normals make a hard edge; a radius of zero closes the surface there.
    static std::shared_ptr<Platform::Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments);
};

} // namespace MyGame

#pragma once

#include <glm/vec2.hpp>

#include "platform/physics/ColliderShape.h"

namespace Platform::ShapeGeometry {

// Every upright shape is a core grown by a radius: a rectangle in the ground plane (a point for round
// shapes) times a vertical interval (a point for a sphere). A box is its own core with radius 0; a sphere
// is a point grown by its radius; a capsule is a vertical segment grown by its radius. The distance
// between two cores is exact as the root of the squares of their ground-plane and vertical distances,
// since each core is a product of a flat part and a vertical part.
struct Core {
    glm::vec2 center{0.0f};
    // The rectangle's x axis in the ground plane; its z axis is (-axisX.y, axisX.x).
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 half{0.0f};
    float y0 = 0.0f;
    float y1 = 0.0f;
    float radius = 0.0f;
};

// The core's place from the shape's: its centre and its vertical interval, the rest left as it is (so a
// shape that only moved has its core moved with it).
inline void PlaceCore(Core& core, const ColliderShape& shape) {
    core.center = {shape.center.x, shape.center.z};
    switch (shape.kind) {
    case ColliderKind::Box:
        core.y0 = shape.center.y - shape.halfExtents.y;
        core.y1 = shape.center.y + shape.halfExtents.y;
        break;
    case ColliderKind::Sphere:
        core.y0 = core.y1 = shape.center.y;
        break;
    case ColliderKind::Capsule:
        core.y0 = shape.center.y - shape.halfSegment;
        core.y1 = shape.center.y + shape.halfSegment;
        break;
    }
}

inline Core CoreOf(const ColliderShape& shape) {
    Core core;
    core.axisX = shape.axisX;
    if (shape.kind == ColliderKind::Box)
        core.half = {shape.halfExtents.x, shape.halfExtents.z};
    else
        core.radius = shape.radius;
    PlaceCore(core, shape);
    return core;
}
// An axis-aligned box as a core.
Core BoxCore(glm::vec3 center, glm::vec3 halfExtents);

// A world point in the core's own frame (relative to its centre, along its axes).
glm::vec2 ToLocal(const Core& core, glm::vec2 point);
glm::vec2 ToWorldDirection(const Core& core, glm::vec2 local);

float IntervalGap(float a0, float a1, float b0, float b1);
float PointRectDistance(glm::vec2 local, glm::vec2 half);
float PointSegmentDistance(glm::vec2 point, glm::vec2 a, glm::vec2 b);
// The segment from a to b (in the rectangle's frame) against the rectangle.
float SegmentRectDistance(glm::vec2 a, glm::vec2 b, glm::vec2 half);
// Ground-plane distance between the flat parts of two cores.
float FlatDistance(const Core& a, const Core& b);

bool Overlaps(const Core& a, const Core& b);
// A core whose flat part is a point, swept in the ground plane from `from` to `to` (its own centre
// ignored) with its vertical interval as it is, against another core.
bool SweptOverlaps(const Core& moving, glm::vec2 from, glm::vec2 to, const Core& other);

// A circle of radius r moving from p by d against the other core's flat part grown by r + its radius:
// the first contact at fraction t of d (0 when already touching and moving in), with the outward normal.
bool CastCircle(glm::vec2 p, glm::vec2 d, float r, const Core& other, float& t, glm::vec2& normal);
// How deep a circle of radius r at p reaches into the other core's grown flat part, and the way out.
bool Penetration(glm::vec2 p, float r, const Core& other, glm::vec2& normal, float& depth);

} // namespace Platform::ShapeGeometry

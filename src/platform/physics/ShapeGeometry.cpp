/*
 * Measures the distance between upright shapes reduced to cores, and finds where a moving circle
 * first meets one or how deep it stands in it. Most queries turn world points into one core's own
 * frame, where its flat part is a rectangle centred at the origin, and turn the resulting normal
 * back. The overlap tests join a flat distance and a vertical gap and compare them with the summed
 * radii; CastCircle and Penetration look at the ground plane alone, so height is the caller's to
 * check. Nothing is kept between calls. Each axisX must have unit length, because projections onto
 * it are read as distances.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Platform::ShapeGeometry {

namespace {

glm::vec2 AxisZ(const Core& core) {
    return {-core.axisX.y, core.axisX.x};
}

// Ray against an axis-aligned rectangle centred at the origin: entering fraction and normal.
bool CastRect(glm::vec2 p, glm::vec2 d, glm::vec2 half, float& tHit, glm::vec2& normal) {
    // The time inside the rectangle is the overlap of the times between its two pairs of sides, so
    // it starts unbounded and each axis narrows it. From p = (-3, 0) by d = (4, 0) with half (1,
    // 1), x gives 0.5 to 1: a hit at 0.5 with normal (-1, 0).
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    glm::vec2 enterNormal{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // A move parallel to these sides would divide by almost zero; it stays between them
        // throughout or misses.
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(p[axis]) > half[axis])
                return false;
            continue;
        }
        float t0 = (-half[axis] - p[axis]) / d[axis];
        float t1 = (half[axis] - p[axis]) / d[axis];
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterNormal = glm::vec2(0.0f);
            enterNormal[axis] = sign;
        }
        tExit = std::min(tExit, t1);
    }
    // No hit when the two times do not overlap, the rectangle is already left behind, or it lies
    // past the move's end.
    if (tEnter > tExit || tExit <= 0.0f || tEnter > 1.0f)
        return false;
    if (tEnter < 0.0f) {
        // Starting inside: a contact only if the move goes further in.
        if (glm::dot(d, enterNormal) >= 0.0f)
            return false;
        tEnter = 0.0f;
    }
    tHit = tEnter;
    normal = enterNormal;
    return true;
}

// Solves |m + d * t| = radius as a quadratic, with b half the usual linear term so that the 2 and
// 4 cancel. For m = (-3, 0), d = (4, 0) and radius 1: a = 16, b = -12, k = 8, root = 4, so t =
// 0.5.
bool CastDisc(glm::vec2 p, glm::vec2 d, glm::vec2 c, float radius, float& tHit, glm::vec2& normal) {
    const glm::vec2 m = p - c;
    const float a = glm::dot(d, d);
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - radius * radius;
    if (a < 1e-18f)
        return false;
    const float disc = b * b - a * k;
    if (disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    float t = (-b - root) / a;
    const float tOut = (-b + root) / a;
    if (tOut <= 0.0f || t > 1.0f)
        return false;
    // Starting inside the disc: b >= 0 means that the move does not approach the centre, so it may
    // leave unhindered.
    if (t < 0.0f) {
        if (b >= 0.0f)
            return false;
        t = 0.0f;
    }
    const glm::vec2 at = m + d * t;
    const float length = glm::length(at);
    // With a radius near 0 the contact is the centre itself and gives no direction, so the normal
    // faces back along the move.
    normal = length > 1e-9f ? at / length : -d / std::sqrt(a);
    tHit = t;
    return true;
}

} // namespace

Core BoxCore(glm::vec3 center, glm::vec3 halfExtents) {
    // The default axisX and radius 0 are what make this an axis-aligned box with sharp edges.
    Core core;
    core.center = {center.x, center.z};
    core.half = {halfExtents.x, halfExtents.z};
    core.y0 = center.y - halfExtents.y;
    core.y1 = center.y + halfExtents.y;
    return core;
}

glm::vec2 ToLocal(const Core& core, glm::vec2 point) {
    const glm::vec2 offset = point - core.center;
    return {glm::dot(offset, core.axisX), glm::dot(offset, AxisZ(core))};
}

// Undoes the turn of ToLocal but adds no centre, so it suits normals and offsets.
glm::vec2 ToWorldDirection(const Core& core, glm::vec2 local) {
    return core.axisX * local.x + AxisZ(core) * local.y;
}

float IntervalGap(float a0, float a1, float b0, float b1) {
    return std::max({b0 - a1, a0 - b1, 0.0f});
}

float PointRectDistance(glm::vec2 local, glm::vec2 half) {
    // Taking absolute values folds the four corners into one. With half (1, 1) the point (4, 5)
    // exceeds by (3, 4), a distance of 5; inside, both clamp to 0.
    const glm::vec2 excess = glm::max(glm::abs(local) - half, glm::vec2(0.0f));
    return glm::length(excess);
}

float PointSegmentDistance(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the ends; a segment of no length is treated as the
    // point a.
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + ab * t));
}

float SegmentRectDistance(glm::vec2 a, glm::vec2 b, glm::vec2 half) {
    // Clip the segment against the rectangle: any part inside means they meet.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 d = b - a;
    bool meets = true;
    for (int axis = 0; axis < 2 && meets; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            meets = std::abs(a[axis]) <= half[axis];
            continue;
        }
        float enter = (-half[axis] - a[axis]) / d[axis];
        float leave = (half[axis] - a[axis]) / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        meets = t0 <= t1;
    }
    if (meets)
        return 0.0f;
    // Once apart, the nearest pair includes an end of the segment or a corner of the rectangle, so
    // these six distances suffice.
    float best = std::min(PointRectDistance(a, half), PointRectDistance(b, half));
    for (const glm::vec2& corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y),
                                    glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y)})
        best = std::min(best, PointSegmentDistance(corner, a, b));
    return best;
}

float FlatDistance(const Core& a, const Core& b) {
    // A core without flat extent is a point, for which one point-to-rectangle distance is the
    // whole answer.
    if (b.half == glm::vec2(0.0f))
        return PointRectDistance(ToLocal(a, b.center), a.half);
    if (a.half == glm::vec2(0.0f))
        return PointRectDistance(ToLocal(b, a.center), b.half);
    // Separating axes of two rectangles: any axis that keeps them apart means a gap.
    const glm::vec2 axes[4] = {a.axisX, AxisZ(a), b.axisX, AxisZ(b)};
    const glm::vec2 between = b.center - a.center;
    bool separated = false;
    for (const glm::vec2& axis : axes) {
        // Half the length of the rectangle's shadow on the axis: with half (1, 1), turned 45
        // degrees from the axis, about 1.41.
        const float reachA =
            a.half.x * std::abs(glm::dot(a.axisX, axis)) + a.half.y * std::abs(glm::dot(AxisZ(a), axis));
        const float reachB =
            b.half.x * std::abs(glm::dot(b.axisX, axis)) + b.half.y * std::abs(glm::dot(AxisZ(b), axis));
        if (std::abs(glm::dot(between, axis)) > reachA + reachB) {
            separated = true;
            break;
        }
    }
    if (!separated)
        return 0.0f;
    // Apart: the nearest pair has a corner of one of them.
    float best = INFINITY;
    for (int side = 0; side < 2; ++side) {
        const Core& from = side == 0 ? a : b;
        const Core& to = side == 0 ? b : a;
        for (const glm::vec2& sign :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec2 corner = from.center + ToWorldDirection(from, sign * from.half);
            best = std::min(best, PointRectDistance(ToLocal(to, corner), to.half));
        }
    }
    return best;
}

bool Overlaps(const Core& a, const Core& b) {
    const float flat = FlatDistance(a, b);
    const float vertical = IntervalGap(a.y0, a.y1, b.y0, b.y1);
    const float reach = a.radius + b.radius;
    // Comparing squares saves a root; shapes that just touch count as overlapping.
    return flat * flat + vertical * vertical <= reach * reach;
}

bool SweptOverlaps(const Core& moving, glm::vec2 from, glm::vec2 to, const Core& other) {
    const float flat = SegmentRectDistance(ToLocal(other, from), ToLocal(other, to), other.half);
    const float vertical = IntervalGap(moving.y0, moving.y1, other.y0, other.y1);
    const float reach = moving.radius + other.radius;
    return flat * flat + vertical * vertical <= reach * reach;
}

bool CastCircle(glm::vec2 p, glm::vec2 d, float r, const Core& other, float& t, glm::vec2& normal) {
    const glm::vec2 local = ToLocal(other, p);
    // A move is a direction, so the centre is not subtracted; fractions of it are the same in both
    // frames.
    const glm::vec2 localMove{glm::dot(d, other.axisX), glm::dot(d, AxisZ(other))};
    const float grow = r + other.radius;
    const glm::vec2 half = other.half;
    bool hit = false;
    float best = INFINITY;
    glm::vec2 bestNormal{0.0f};
    float candidate = 0.0f;
    glm::vec2 candidateNormal{0.0f};
    const auto keep = [&](bool found) {
        if (found && candidate < best) {
            best = candidate;
            bestNormal = candidateNormal;
            hit = true;
        }
    };
    if (half.x > 0.0f || half.y > 0.0f) {
        // The grown flat part is a rectangle with round corners: two rectangles, each widened
        // along one axis, and a disc at each corner. The earliest contact with any of them wins.
        keep(CastRect(local, localMove, {half.x + grow, half.y}, candidate, candidateNormal));
        keep(CastRect(local, localMove, {half.x, half.y + grow}, candidate, candidateNormal));
    }
    for (const glm::vec2& sign : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        keep(CastDisc(local, localMove, sign * half, grow, candidate, candidateNormal));
    if (!hit)
        return false;
    t = best;
    normal = ToWorldDirection(other, bestNormal);
    return true;
}

bool Penetration(glm::vec2 p, float r, const Core& other, glm::vec2& normal, float& depth) {
    const glm::vec2 local = ToLocal(other, p);
    const float grow = r + other.radius;
    const glm::vec2 excess = glm::abs(local) - other.half;
    glm::vec2 localNormal{0.0f};
    if (excess.x > 0.0f || excess.y > 0.0f) {
        const glm::vec2 outside = glm::max(excess, glm::vec2(0.0f));
        const float distance = glm::length(outside);
        // Touching exactly is not penetration.
        if (distance >= grow)
            return false;
        localNormal = outside / distance * glm::vec2(local.x < 0 ? -1.0f : 1.0f, local.y < 0 ? -1.0f : 1.0f);
        depth = grow - distance;
    } else {
        // Inside the core: out along the nearer side.
        const int axis = excess.x > excess.y ? 0 : 1;
        localNormal[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
        // Both excesses are at most 0 here and the larger marks the nearer side: half (2, 1) and
        // local (1.5, 0.2) give -0.5 and -0.8, so the way out is along x, 0.5 plus grow.
        depth = -excess[axis] + grow;
    }
    normal = ToWorldDirection(other, localNormal);
    return true;
}

} // namespace Platform::ShapeGeometry

#include "platform/base/Path.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/base/Error.h"

namespace Platform {

namespace {

// Keeps a wild spacing from asking for more samples than any level needs.
constexpr std::size_t MaxPoints = 1'000'000;
// Samples past the last one found that a look-up tries before searching them all.
constexpr std::size_t LookAhead = 8;
// Control points closer than this are one point.
constexpr double SamePoint = 1e-6;
// Curve steps per wanted sample spacing while measuring and walking the curve.
constexpr double StepsPerSpacing = 4.0;
constexpr std::size_t MinStepsPerSegment = 8;
// Fine steps kept between the two walks of a curve (24 bytes each), enough for any level's road.
constexpr std::size_t KeptSteps = std::size_t{1} << 18;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two doubles in one register where the machine has one (plain per-lane IEEE arithmetic either way).
using DoublePair = double __attribute__((vector_size(16)));

DoublePair Pair(const glm::dvec2& v) {
    return DoublePair{v.x, v.y};
}

// One centripetal Catmull-Rom piece from p1 to p2 (Barry-Goldman pyramid), its knots worked out once.
// Neighbouring control points are distinct, so every knot interval is positive. N is 2 for a flat path
// (its third axis is +0 at every control point, and so at every point of the curve, bit for bit).
template <glm::length_t N> struct CatmullRomPiece {
    using Point = glm::vec<N, double>;
    CatmullRomPiece(const Point& q0, const Point& q1, const Point& q2, const Point& q3)
        : p0(q0), p1(q1), p2(q2), p3(q3), t1(t0 + std::sqrt(glm::distance(p0, p1))),
          t2(t1 + std::sqrt(glm::distance(p1, p2))), t3(t2 + std::sqrt(glm::distance(p2, p3))) {}

    // The point at u in [0, 1]. A flat piece works both axes at once, each lane with the very operations a
    // lone axis would take.
    Point At(double u) const {
        const double t = t1 + u * (t2 - t1);
        if constexpr (N == 2) {
            const DoublePair at = Blend(t, Pair(p0), Pair(p1), Pair(p2), Pair(p3));
            return Point(at[0], at[1]);
        } else {
            return Blend(t, p0, p1, p2, p3);
        }
    }

    template <typename V> V Blend(double t, const V& q0, const V& q1, const V& q2, const V& q3) const {
        const V a1 = ((t1 - t) * q0 + (t - t0) * q1) / (t1 - t0);
        const V a2 = ((t2 - t) * q1 + (t - t1) * q2) / (t2 - t1);
        const V a3 = ((t3 - t) * q2 + (t - t2) * q3) / (t3 - t2);
        const V b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
        const V b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
        return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
    }

    Point p0, p1, p2, p3;
    double t0 = 0.0;
    double t1, t2, t3;
};

// One fine step of a curve: where it ends and how long it is.
template <glm::length_t N> struct CurveStep {
    glm::vec<N, double> to;
    double length;
};

// Measures the curve in fine steps, then walks it again placing samples at equal arc lengths. The
// measuring walk keeps its steps (and their lengths) for the second one, unless the curve is so long
// and fine that they would not fit KeptSteps: then the steps are made again on the fly, so no dense
// copy is kept. An open path's samples end on its last control point.
template <glm::length_t N>
std::vector<glm::vec<N, double>> SampleCurve(const std::vector<glm::vec<N, double>>& controls, bool closed,
                                             float spacing) {
    using Point = glm::vec<N, double>;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(controls.size());
    const auto control = [&](std::ptrdiff_t i) -> Point {
        if (closed)
            return controls[static_cast<std::size_t>(((i % count) + count) % count)];
        if (i < 0)
            return 2.0 * controls.front() - controls[1];
        if (i >= count)
            return 2.0 * controls.back() - controls[static_cast<std::size_t>(count - 2)];
        return controls[static_cast<std::size_t>(i)];
    };
    const std::ptrdiff_t segments = closed ? count : count - 1;

    double chords = 0.0;
    for (std::ptrdiff_t s = 0; s < segments; ++s)
        chords += glm::distance(control(s), control(s + 1));
    if (chords / spacing > static_cast<double>(MaxPoints))
        throw Error(fmt::format("Path: spacing {} is too fine for a curve of length {}", spacing, chords));

    const auto stepsOf = [&](std::ptrdiff_t s) {
        return std::max(MinStepsPerSegment,
                        static_cast<std::size_t>(std::ceil(glm::distance(control(s), control(s + 1)) /
                                                           spacing * StepsPerSpacing)));
    };
    std::size_t allSteps = 0;
    for (std::ptrdiff_t s = 0; s < segments; ++s)
        allSteps += stepsOf(s);
    std::vector<CurveStep<N>> kept;
    if (allSteps <= KeptSteps)
        kept.reserve(allSteps);

    // Calls visit(a, b, length of a to b) for every fine step of the curve, in order.
    const auto walk = [&](auto&& visit) {
        Point previous = control(0);
        if (!kept.empty()) {
            for (const CurveStep<N>& next : kept) {
                visit(previous, next.to, next.length);
                previous = next.to;
            }
            return;
        }
        const bool keep = kept.capacity() > 0;
        for (std::ptrdiff_t s = 0; s < segments; ++s) {
            const CatmullRomPiece<N> piece(control(s - 1), control(s), control(s + 1), control(s + 2));
            const std::size_t steps = stepsOf(s);
            for (std::size_t k = 1; k <= steps; ++k) {
                const Point next = k == steps ? piece.p2 : piece.At(double(k) / double(steps));
                const double length = glm::distance(previous, next);
                visit(previous, next, length);
                if (keep)
                    kept.push_back({next, length});
                previous = next;
            }
        }
    };

    double arc = 0.0;
    walk([&](const Point&, const Point&, double length) { arc += length; });
    const double parts = std::max(closed ? 3.0 : 1.0, std::ceil(arc / spacing - 1e-9));
    if (parts > static_cast<double>(MaxPoints))
        throw Error(fmt::format("Path: spacing {} is too fine for a curve of length {}", spacing, arc));
    const std::size_t wanted = static_cast<std::size_t>(parts);
    const double step = arc / parts;

    std::vector<Point> samples;
    samples.reserve(wanted + 1);
    double travelled = 0.0;
    walk([&](const Point& a, const Point& b, double length) {
        while (samples.size() < wanted && double(samples.size()) * step <= travelled + length) {
            const double f = length > 0.0 ? (double(samples.size()) * step - travelled) / length : 0.0;
            samples.push_back(glm::mix(a, b, std::clamp(f, 0.0, 1.0)));
        }
        travelled += length;
    });
    if (!closed)
        samples.push_back(controls.back());
    return samples;
}

// A unit vector square to t, for a tangent that runs along the up vector.
glm::vec3 AnyPerpendicular(const glm::vec3& t) {
    const glm::vec3 axis = std::abs(t.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::normalize(glm::cross(axis, t));
}

} // namespace

Path::Path(std::span<const glm::vec3> controlPoints, const Settings& settings)
    : m_Closed(settings.closed), m_Space(settings.space) {
    if (!std::isfinite(settings.spacing) || settings.spacing <= 0.0f)
        throw Error(fmt::format("Path: spacing {} is not a positive number", settings.spacing));
    switch (m_Space) {
    case Space::XY:
        m_Up = glm::vec3(0.0f, 0.0f, 1.0f);
        break;
    case Space::XZ:
        m_Up = glm::vec3(0.0f, 1.0f, 0.0f);
        break;
    case Space::XYZ:
        if (!IsFinite(settings.up) || glm::length(settings.up) < 1e-6f)
            throw Error(fmt::format("Path: up vector ({}, {}, {}) has no direction", settings.up.x,
                                    settings.up.y, settings.up.z));
        m_Up = glm::normalize(settings.up);
        break;
    }

    std::vector<glm::dvec3> controls;
    controls.reserve(controlPoints.size());
    for (std::size_t i = 0; i < controlPoints.size(); ++i) {
        const glm::vec3& p = controlPoints[i];
        if (!IsFinite(p))
            throw Error(fmt::format("Path: control point {} is not finite", i));
        glm::dvec3 point(p);
        if (m_Space == Space::XY)
            point.z = 0.0;
        else if (m_Space == Space::XZ)
            point.y = 0.0;
        if (controls.empty() || glm::distance(controls.back(), point) > SamePoint)
            controls.push_back(point);
    }
    if (m_Closed && controls.size() > 1 && glm::distance(controls.front(), controls.back()) <= SamePoint)
        controls.pop_back();
    const std::size_t needed = m_Closed ? 3 : 2;
    if (controls.size() < needed)
        throw Error(fmt::format("Path: {} distinct control points given, {} path needs at least {}",
                                controls.size(), m_Closed ? "a closed" : "an open", needed));

    Sample(controls, settings.spacing);
    BuildFrames();
}

glm::vec3 Path::GetPointAtDistance(float distance) const {
    return PointAt(Locate(distance));
}

glm::vec3 Path::GetDirectionAtDistance(float distance) const {
    return DirectionAt(Locate(distance));
}

Path::PointAndDirection Path::GetPointAndDirectionAtDistance(float distance) const {
    const Place place = Locate(distance);
    return {PointAt(place), DirectionAt(place)};
}

glm::vec3 Path::PointAt(const Place& place) const {
    return glm::mix(m_Points[place.from], m_Points[place.to], place.t);
}

glm::vec3 Path::DirectionAt(const Place& place) const {
    const glm::vec3 direction = glm::mix(m_Tangents[place.from], m_Tangents[place.to], place.t);
    const float length = glm::length(direction);
    return length > 1e-6f ? direction / length : m_Tangents[place.from];
}

glm::vec3 Path::GetNormalAtDistance(float distance) const {
    const Place place = Locate(distance);
    const glm::vec3 direction = GetDirectionAtDistance(distance);
    glm::vec3 normal = glm::mix(m_Normals[place.from], m_Normals[place.to], place.t);
    normal -= glm::dot(normal, direction) * direction;
    const float length = glm::length(normal);
    return length > 1e-6f ? normal / length : m_Normals[place.from];
}

glm::quat Path::GetRotationAtDistance(float distance) const {
    const glm::vec3 forward = GetDirectionAtDistance(distance);
    const glm::vec3 side = GetNormalAtDistance(distance);
    return glm::normalize(glm::quat_cast(glm::mat3(side, glm::cross(forward, side), forward)));
}

float Path::GetTimeAtDistance(float distance) const {
    if (std::isnan(distance))
        throw Error("Path: distance is not a number");
    return std::clamp(distance, 0.0f, m_Length) / m_Length;
}

Path::Place Path::Locate(float distance) const {
    if (std::isnan(distance))
        throw Error("Path: distance is not a number");
    const std::size_t n = m_Points.size();
    if (!(distance > 0.0f))
        return {0, 1, 0.0f};
    if (distance >= m_Length)
        return m_Closed ? Place{n - 1, 0, 1.0f} : Place{n - 2, n - 1, 1.0f};

    // The last sample at or before the distance: the one found last time or one of the few after it (a
    // quick runner passes several samples a frame), else a search.
    const auto holds = [&](std::size_t i) {
        return i + 1 < n && m_Distances[i] <= distance && distance < m_Distances[i + 1];
    };
    std::size_t from = n;
    if (m_Closed && distance >= m_Distances[n - 1])
        from = n - 1;
    for (std::size_t i = m_LastFrom; from == n && i <= m_LastFrom + LookAhead; ++i)
        if (holds(i))
            from = i;
    if (from == n)
        from = static_cast<std::size_t>(std::upper_bound(m_Distances.begin(), m_Distances.end(), distance) -
                                        m_Distances.begin()) -
               1;
    m_LastFrom = from;
    const std::size_t to = from + 1 < n ? from + 1 : 0;
    const float end = to == 0 ? m_Length : m_Distances[to];
    const float span = end - m_Distances[from];
    const float t = span > 0.0f ? std::clamp((distance - m_Distances[from]) / span, 0.0f, 1.0f) : 0.0f;
    return {from, to, t};
}

// A flat path's curve is worked out on its two axes alone: every control point's third coordinate is
// +0, every product of it in the curve's arithmetic is a signed zero and every sum of them +0, so the
// samples come out with the bits a three-axis walk gives.
void Path::Sample(const std::vector<glm::dvec3>& controls, float spacing) {
    std::vector<glm::dvec3> samples;
    if (m_Space != Space::XYZ) {
        // The axis the path lies along besides x: y for an XY path, z for an XZ one.
        const glm::length_t kept = m_Space == Space::XY ? 1 : 2;
        std::vector<glm::dvec2> plane(controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i)
            plane[i] = glm::dvec2(controls[i].x, controls[i][kept]);
        const std::vector<glm::dvec2> flatSamples = SampleCurve<2>(plane, m_Closed, spacing);
        samples.resize(flatSamples.size());
        for (std::size_t i = 0; i < flatSamples.size(); ++i) {
            samples[i].x = flatSamples[i].x;
            samples[i][kept] = flatSamples[i].y;
        }
    } else {
        samples = SampleCurve<3>(controls, m_Closed, spacing);
    }

    m_Points.resize(samples.size());
    m_Distances.resize(samples.size());
    m_Times.resize(samples.size());
    double total = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        m_Points[i] = glm::vec3(samples[i]);
        if (i > 0)
            total += glm::distance(glm::dvec3(m_Points[i - 1]), glm::dvec3(m_Points[i]));
        m_Distances[i] = static_cast<float>(total);
    }
    if (m_Closed)
        total += glm::distance(glm::dvec3(m_Points.back()), glm::dvec3(m_Points.front()));
    m_Length = static_cast<float>(total);
    if (!(m_Length > 0.0f) || !std::isfinite(m_Length))
        throw Error(fmt::format("Path: the curve has no usable length ({})", total));
    for (std::size_t i = 0; i < samples.size(); ++i)
        m_Times[i] = m_Distances[i] / m_Length;
}

// Tangents from the neighbouring samples; normals square to the up vector and the tangent. Where the
// path runs along the up vector the normal carries over from the nearest sample that has one.
void Path::BuildFrames() {
    const std::size_t n = m_Points.size();
    m_Tangents.resize(n);
    m_Normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasPrevious = m_Closed || i > 0;
        const bool hasNext = m_Closed || i + 1 < n;
        const glm::vec3& previous = m_Points[hasPrevious ? (i + n - 1) % n : i];
        const glm::vec3& next = m_Points[hasNext ? (i + 1) % n : i];
        glm::vec3 tangent = next - previous;
        if (glm::length(tangent) < 1e-9f)
            tangent = next - m_Points[i];
        if (glm::length(tangent) < 1e-9f)
            tangent = i > 0 ? m_Tangents[i - 1] : glm::vec3(0.0f, 0.0f, 1.0f);
        m_Tangents[i] = glm::normalize(tangent);
    }

    std::size_t firstGood = n;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 side = glm::cross(m_Up, m_Tangents[i]);
        if (glm::length(side) > 1e-4f) {
            m_Normals[i] = glm::normalize(side);
            firstGood = std::min(firstGood, i);
        } else {
            m_Normals[i] = glm::vec3(0.0f);
        }
    }
    glm::vec3 carried = firstGood < n ? m_Normals[firstGood] : AnyPerpendicular(m_Tangents[0]);
    for (std::size_t i = 0; i < n; ++i) {
        if (m_Normals[i] != glm::vec3(0.0f)) {
            carried = m_Normals[i];
            continue;
        }
        const glm::vec3 square = carried - glm::dot(carried, m_Tangents[i]) * m_Tangents[i];
        m_Normals[i] = glm::length(square) > 1e-4f ? glm::normalize(square) : AnyPerpendicular(m_Tangents[i]);
        carried = m_Normals[i];
    }
}

} // namespace Platform

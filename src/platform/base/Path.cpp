#include "platform/base/Path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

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
// Fine steps kept between the two walks of a curve (24 bytes each on a flat path), enough for any level's
// road; a longer curve is walked again, a run of RunSteps at a time.
constexpr std::size_t KeptSteps = std::size_t{1} << 18;
constexpr std::size_t RunSteps = 4096;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Four doubles a vector for the curve's walk: one register where the processor has wide ones, two pairs
// (or plain doubles) otherwise, always with per-lane IEEE arithmetic.
using DoubleQuad = double __attribute__((vector_size(32)));

// (Wide vectors go by reference: the build's own calling convention may not hold them.)
void Spread(double value, DoubleQuad& out) {
    out = DoubleQuad{value, value, value, value};
}

// The walk and its measuring are made twice where the build cannot count on wide registers, once for
// them, and the processor's own is taken when the program starts. Neither uses fused multiply-adds, so
// both give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PATH_WIDE_CODE __attribute__((target_clones("avx", "default")))
#else
#define PATH_WIDE_CODE
#endif

// One centripetal Catmull-Rom piece from p1 to p2 (Barry-Goldman pyramid), its knots worked out once.
// Neighbouring control points are distinct, so every knot interval is positive. N is 2 for a flat path
// (its third axis is +0 at every control point, and so at every point of the curve, bit for bit).
template <glm::length_t N> struct CatmullRomPiece {
    using Point = glm::vec<N, double>;
    CatmullRomPiece(const Point& q0, const Point& q1, const Point& q2, const Point& q3)
        : p0(q0), p1(q1), p2(q2), p3(q3), t1(t0 + std::sqrt(glm::distance(p0, p1))),
          t2(t1 + std::sqrt(glm::distance(p1, p2))), t3(t2 + std::sqrt(glm::distance(p2, p3))) {}

    // Writes the points at u = k / steps for k from `first` to before `end` (all below steps) along the
    // rows, axis by axis, four at a time, each lane taking the very operations a lone point would; the
    // three places after the last one may be written too.
    PATH_WIDE_CODE void Walk(std::size_t first, std::size_t end, std::size_t steps,
                             const std::array<double*, N>& rows) const {
        const Knots knots(*this);
        std::array<std::array<DoubleQuad, 4>, N> q;
        for (std::size_t a = 0; a < N; ++a) {
            const glm::length_t axis = static_cast<glm::length_t>(a);
            Spread(p0[axis], q[a][0]);
            Spread(p1[axis], q[a][1]);
            Spread(p2[axis], q[a][2]);
            Spread(p3[axis], q[a][3]);
        }
        DoubleQuad count;
        Spread(double(steps), count);
        DoubleQuad k{double(first), double(first + 1), double(first + 2), double(first + 3)};
        for (std::size_t i = 0; first + i < end; i += 4) {
            const DoubleQuad t = knots.t1 + k / count * knots.t21;
            for (std::size_t a = 0; a < N; ++a) {
                DoubleQuad at;
                knots.Blend(t, q[a], at);
                for (std::size_t lane = 0; lane < 4; ++lane)
                    rows[a][i + lane] = at[lane];
            }
            k += 4.0;
        }
    }

    // The knots and their intervals in every lane, for the pyramid's blends.
    struct Knots {
        explicit Knots(const CatmullRomPiece& piece) {
            Spread(piece.t0, t0);
            Spread(piece.t1, t1);
            Spread(piece.t2, t2);
            Spread(piece.t3, t3);
            t10 = t1 - t0;
            t21 = t2 - t1;
            t32 = t3 - t2;
            t20 = t2 - t0;
            t31 = t3 - t1;
        }

        void Blend(const DoubleQuad& t, const std::array<DoubleQuad, 4>& q, DoubleQuad& out) const {
            const DoubleQuad a1 = ((t1 - t) * q[0] + (t - t0) * q[1]) / t10;
            const DoubleQuad a2 = ((t2 - t) * q[1] + (t - t1) * q[2]) / t21;
            const DoubleQuad a3 = ((t3 - t) * q[2] + (t - t2) * q[3]) / t32;
            const DoubleQuad b1 = ((t2 - t) * a1 + (t - t0) * a2) / t20;
            const DoubleQuad b2 = ((t3 - t) * a2 + (t - t1) * a3) / t31;
            out = ((t2 - t) * b1 + (t - t1) * b2) / t21;
        }

        DoubleQuad t0, t1, t2, t3, t10, t21, t32, t20, t31;
    };

    Point p0, p1, p2, p3;
    double t0 = 0.0;
    double t1, t2, t3;
};

// A run of fine steps of a curve: each axis a row holding the point the run starts from and then every
// step's end (three spare places after them), and the arc length from the curve's start to each step's end.
template <glm::length_t N> struct CurveRun {
    using Point = glm::vec<N, double>;

    Point PointAt(std::size_t i) const {
        Point p;
        for (glm::length_t a = 0; a < N; ++a)
            p[a] = axes[static_cast<std::size_t>(a)][i];
        return p;
    }

    // Step j's length with the operations of glm::distance.
    double LengthOf(std::size_t j) const {
        double sum = 0.0;
        for (std::size_t a = 0; a < N; ++a) {
            const double d = axes[a][j + 1] - axes[a][j];
            sum = a == 0 ? d * d : sum + d * d;
        }
        return std::sqrt(sum);
    }

    // Fills reached, the arc carried on from `at` step by step; gives the arc at the run's end. The
    // steps' lengths are worked out four at a time, the arc carried on one by one.
    PATH_WIDE_CODE double Measure(double at) {
        std::size_t j = 0;
        for (; j + 3 < steps; j += 4) {
            DoubleQuad sum;
            for (std::size_t a = 0; a < N; ++a) {
                const double* from = &axes[a][j];
                const DoubleQuad d = DoubleQuad{from[1], from[2], from[3], from[4]} -
                                     DoubleQuad{from[0], from[1], from[2], from[3]};
                sum = a == 0 ? d * d : sum + d * d;
            }
            for (std::size_t lane = 0; lane < 4; ++lane) {
                at += std::sqrt(sum[lane]);
                reached[j + lane] = at;
            }
        }
        for (; j < steps; ++j) {
            at += LengthOf(j);
            reached[j] = at;
        }
        return at;
    }

    std::array<std::unique_ptr<double[]>, N> axes;
    std::unique_ptr<double[]> reached;
    std::size_t steps = 0;
};

// Measures the curve in fine steps, then walks it again placing samples at equal arc lengths. The
// measuring walk keeps its steps (and the arc at each) for the second one, unless the curve is so long
// and fine that they would not fit KeptSteps: then the steps are made again, a run at a time, so no dense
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
    const bool keep = allSteps <= KeptSteps;
    const std::size_t runSteps = keep ? allSteps : RunSteps;
    // Every place is written before it is read, so none is cleared first.
    CurveRun<N> run;
    for (std::unique_ptr<double[]>& row : run.axes)
        row = std::unique_ptr<double[]>(new double[runSteps + 4]);
    run.reached = std::unique_ptr<double[]>(new double[runSteps]);

    // The walk's place: the piece it is in, the step of it made next (0: none yet) and the last point made.
    std::ptrdiff_t segment = 0;
    std::size_t step = 0, steps = 0;
    std::optional<CatmullRomPiece<N>> piece;
    Point last = control(0);
    // The next run of up to runSteps fine steps, in order; false at the end.
    const auto nextRun = [&] {
        if (segment == segments)
            return false;
        std::size_t made = 0;
        for (glm::length_t a = 0; a < N; ++a)
            run.axes[static_cast<std::size_t>(a)][0] = last[a];
        while (made < runSteps && segment < segments) {
            if (step == 0) {
                piece.emplace(control(segment - 1), control(segment), control(segment + 1),
                              control(segment + 2));
                steps = stepsOf(segment);
                step = 1;
            }
            if (step < steps && made < runSteps) {
                const std::size_t end = std::min(steps, step + (runSteps - made));
                std::array<double*, N> rows;
                for (std::size_t a = 0; a < N; ++a)
                    rows[a] = &run.axes[a][made + 1];
                piece->Walk(step, end, steps, rows);
                made += end - step;
                step = end;
            }
            if (step == steps && made < runSteps) {
                for (glm::length_t a = 0; a < N; ++a)
                    run.axes[static_cast<std::size_t>(a)][made + 1] = piece->p2[a];
                ++made;
                step = 0;
                ++segment;
            }
        }
        run.steps = made;
        last = run.PointAt(made);
        return true;
    };

    double arc = 0.0;
    while (nextRun())
        arc = run.Measure(arc);
    const double parts = std::max(closed ? 3.0 : 1.0, std::ceil(arc / spacing - 1e-9));
    if (parts > static_cast<double>(MaxPoints))
        throw Error(fmt::format("Path: spacing {} is too fine for a curve of length {}", spacing, arc));
    const std::size_t wanted = static_cast<std::size_t>(parts);
    const double spaced = arc / parts;

    std::vector<Point> samples;
    samples.reserve(wanted + 1);
    // Each sample in the first step whose end reaches its arc length, at its place along that step.
    const auto place = [&](double before) {
        std::size_t j = 0;
        while (samples.size() < wanted) {
            const double target = double(samples.size()) * spaced;
            while (j < run.steps && !(target <= run.reached[j]))
                ++j;
            if (j == run.steps)
                return;
            const double travelled = j > 0 ? run.reached[j - 1] : before;
            const double length = run.LengthOf(j);
            const double f = length > 0.0 ? (target - travelled) / length : 0.0;
            samples.push_back(glm::mix(run.PointAt(j), run.PointAt(j + 1), std::clamp(f, 0.0, 1.0)));
        }
    };
    if (keep) {
        place(0.0);
    } else {
        segment = 0;
        step = 0;
        last = control(0);
        double travelled = 0.0;
        while (nextRun()) {
            const double before = travelled;
            travelled = run.Measure(travelled);
            place(before);
        }
    }
    if (!closed)
        samples.push_back(controls.back());
    return samples;
}

// A unit vector square to t, for a tangent that runs along the up vector.
glm::vec3 AnyPerpendicular(const glm::vec3& t) {
    // The axis must not be nearly parallel to t, or the cross product would vanish. Once |t.x|
    // reaches 0.9, |t.z| is at most about 0.44, so z is a good choice there.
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
    // A blend of two unit vectors is shorter than one: halfway between two at right angles it is
    // about 0.71 long. Opposite tangents can cancel out entirely, and then the earlier sample's
    // tangent is used.
    const glm::vec3 direction = glm::mix(m_Tangents[place.from], m_Tangents[place.to], place.t);
    const float length = glm::length(direction);
    return length > 1e-6f ? direction / length : m_Tangents[place.from];
}

glm::vec3 Path::GetNormalAtDistance(float distance) const {
    const Place place = Locate(distance);
    const glm::vec3 direction = GetDirectionAtDistance(distance);
    const std::vector<glm::vec3>& normals = Normals();
    glm::vec3 normal = glm::mix(normals[place.from], normals[place.to], place.t);
    normal -= glm::dot(normal, direction) * direction;
    const float length = glm::length(normal);
    return length > 1e-6f ? normal / length : normals[place.from];
}

glm::quat Path::GetRotationAtDistance(float distance) const {
    const glm::vec3 forward = GetDirectionAtDistance(distance);
    const glm::vec3 side = GetNormalAtDistance(distance);
    // The columns are the images of local x, y and z: z goes to the direction and x to the normal.
    // With y as up, a path running along +z gives no rotation.
    return glm::normalize(glm::quat_cast(glm::mat3(side, glm::cross(forward, side), forward)));
}

float Path::GetTimeAtDistance(float distance) const {
    if (std::isnan(distance))
        throw Error("Path: distance is not a number");
    // Sample refuses a curve without a positive length, so the division is sound. The result runs
    // from 0 to 1.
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
    if (m_Space != Space::XYZ) {
        // The axis the path lies along besides x: y for an XY path, z for an XZ one.
        const glm::length_t kept = m_Space == Space::XY ? 1 : 2;
        std::vector<glm::dvec2> plane;
        plane.reserve(controls.size());
        for (const glm::dvec3& control : controls)
            plane.emplace_back(control.x, control[kept]);
        const std::vector<glm::dvec2> flatSamples = SampleCurve<2>(plane, m_Closed, spacing);
        m_Points.reserve(flatSamples.size());
        for (const glm::dvec2& sample : flatSamples) {
            glm::vec3 point(static_cast<float>(sample.x), 0.0f, 0.0f);
            point[kept] = static_cast<float>(sample.y);
            m_Points.push_back(point);
        }
    } else {
        const std::vector<glm::dvec3> samples = SampleCurve<3>(controls, m_Closed, spacing);
        m_Points.reserve(samples.size());
        for (const glm::dvec3& sample : samples)
            m_Points.emplace_back(sample);
    }

    const std::size_t n = m_Points.size();
    m_Distances.reserve(n);
    m_Times.reserve(n);
    double total = 0.0;
    glm::dvec3 before(m_Points.front());
    m_Distances.push_back(0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const glm::dvec3 at(m_Points[i]);
        total += glm::distance(before, at);
        m_Distances.push_back(static_cast<float>(total));
        before = at;
    }
    if (m_Closed)
        total += glm::distance(glm::dvec3(m_Points.back()), glm::dvec3(m_Points.front()));
    m_Length = static_cast<float>(total);
    if (!(m_Length > 0.0f) || !std::isfinite(m_Length))
        throw Error(fmt::format("Path: the curve has no usable length ({})", total));
    for (const float distance : m_Distances)
        m_Times.push_back(distance / m_Length);
}

// Tangents from the neighbouring samples; the normals wait for their first ask.
void Path::BuildFrames() {
    const std::size_t n = m_Points.size();
    m_Tangents.reserve(n);
    m_Normals.reserve(n);
    const std::size_t last = n - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& previous = m_Points[i > 0 ? i - 1 : m_Closed ? last : i];
        const glm::vec3& next = m_Points[i < last ? i + 1 : m_Closed ? 0 : i];
        glm::vec3 tangent = next - previous;
        if (glm::length(tangent) < 1e-9f)
            tangent = next - m_Points[i];
        if (glm::length(tangent) < 1e-9f)
            tangent = i > 0 ? m_Tangents[i - 1] : glm::vec3(0.0f, 0.0f, 1.0f);
        m_Tangents.push_back(glm::normalize(tangent));
    }
}

bool Path::SideAt(std::size_t i, glm::vec3& normal) const {
    const glm::vec3 side = glm::cross(m_Up, m_Tangents[i]);
    if (!(glm::length(side) > 1e-4f))
        return false;
    normal = glm::normalize(side);
    return true;
}

// Normals square to the up vector and the tangent. Where the path runs along the up vector the normal
// carries over from the nearest sample that has one.
void Path::BuildNormals() const {
    const std::size_t n = m_Points.size();
    m_Normals.reserve(n);
    std::size_t firstGood = n;
    bool anyMissing = false;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 normal(0.0f);
        if (SideAt(i, normal))
            firstGood = std::min(firstGood, i);
        else
            anyMissing = true;
        m_Normals.push_back(normal);
    }
    if (!anyMissing)
        return;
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

const std::vector<glm::vec3>& Path::Normals() const {
    if (m_Normals.empty())
        BuildNormals();
    return m_Normals;
}

glm::vec3 Path::NormalAt(std::size_t i) const {
    if (i >= m_Points.size())
        throw Error(fmt::format("Path: no point {} on a path of {}", i, m_Points.size()));
    glm::vec3 normal;
    if (m_Normals.empty() && SideAt(i, normal))
        return normal;
    return Normals()[i];
}

} // namespace Platform

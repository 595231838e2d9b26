/*
 * Checks how control points become evenly spaced samples with tangents, normals, distances and
 * times, and how a path answers queries by distance. Bend gives an open curve and Ring a closed
 * one, and many tests share them, so a change to either shifts several expectations at once. Some
 * tests compare within a tolerance. Others build the same path twice and demand equal values,
 * because normals are worked out on first ask and look-ups remember their last place, and neither
 * may change an answer.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/base/Path.h"

using Platform::Path;

namespace {

// An S-bend in the ground plane with unevenly spaced control points.
Path Bend(float spacing = 0.25f) {
    // The straight gaps between these points run from about 7.2 to about 16, so equal steps along
    // the curve cannot come from an equal number of samples per piece.
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}, {6, 0, 14}, {7, 0, 30}, {-4, 0, 36}};
    return Path(points, {.space = Path::Space::XZ, .spacing = spacing});
}

// A closed loop around a circle of radius 10 in the ground plane.
Path Ring() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 12; ++i) {
        // Point i sits at i/12 of a turn, so i = 3 lands on (0, 0, 10). The loop stops at 11,
        // since i = 12 would repeat the first point; closing the path adds the piece back to it.
        const float a = glm::two_pi<float>() * float(i) / 12.0f;
        points.emplace_back(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
    }
    return Path(points, {.closed = true, .space = Path::Space::XZ, .spacing = 0.5f});
}

// The tolerance bounds the whole offset, not each axis. A NaN in the actual point fails too, as no
// comparison with it holds.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

} // namespace

TEST(Path, StraightLineIsEvenlySampledWithExactLengthAndTimes) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}};
    const Path path(points, {.spacing = 0.3f});
    // 10 / 0.3 rounds up to 34 equal parts, so 35 points 10/34 apart.
    ASSERT_EQ(path.NumPoints(), 35u);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    EXPECT_FALSE(path.IsClosedLoop());
    EXPECT_TRUE(path.Is3D());
    for (std::size_t i = 0; i < path.NumPoints(); ++i) {
        // Sample 17 of 34 parts, for example, must lie at z = 5 with time 0.5.
        ExpectNear(path.Points()[i], {0.0f, 0.0f, 10.0f * float(i) / 34.0f});
        EXPECT_NEAR(path.Times()[i], float(i) / 34.0f, 1e-5f);
        ExpectNear(path.Tangents()[i], {0, 0, 1});
        // The normal is up × tangent: (0, 1, 0) × (0, 0, 1) gives (1, 0, 0). Swapping the operands
        // would flip its sign.
        ExpectNear(path.Normals()[i], {1, 0, 0});
    }
    // The two ends are compared without tolerance: rounding may touch the times between them, but
    // not 0 and 1.
    EXPECT_EQ(path.Times().front(), 0.0f);
    EXPECT_EQ(path.Times().back(), 1.0f);
}

TEST(Path, CurveSamplesAreEvenlySpacedAndPassThroughTheControlPoints) {
    const Path path = Bend();
    const auto& p = path.Points();
    // Both start beyond what a gap can be, so the first pair of samples replaces them.
    float shortest = 1e9f, longest = 0.0f;
    for (std::size_t i = 1; i < p.size(); ++i) {
        shortest = std::min(shortest, glm::distance(p[i - 1], p[i]));
        longest = std::max(longest, glm::distance(p[i - 1], p[i]));
    }
    // The number of parts is rounded up, so the real gap is at most the spacing asked for: 10 at
    // 0.3 gives 34 parts of about 0.294. The small extra covers float rounding.
    EXPECT_LE(longest, 0.25f + 1e-4f);
    // This covers the last gap as well, so a short leftover piece at the end of the curve would
    // fail here.
    EXPECT_GT(shortest, 0.99f * longest);
    ExpectNear(p.front(), {0, 0, 0});
    ExpectNear(p.back(), {-4, 0, 36});
    EXPECT_NEAR(path.Distances().back(), path.Length(), 1e-4f);
    // The curve meets every control point on its way.
    for (const glm::vec3& control : {glm::vec3(0, 0, 10), glm::vec3(6, 0, 14), glm::vec3(7, 0, 30)}) {
        float nearest = 1e9f;
        for (const glm::vec3& q : p)
            nearest = std::min(nearest, glm::distance(q, control));
        // With samples about 0.25 apart, a point on the curve is at most half a gap, 0.125, from
        // the nearest one. The limit leaves a little room above that.
        EXPECT_LT(nearest, 0.13f);
    }
}

// So long and fine a curve is measured and walked again step by step instead of keeping its steps in
// between; it is sampled just as evenly.
TEST(Path, AVeryFinelySampledCurveIsAsEvenAsAnyOther) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}, {6, 0, 14}, {7, 0, 30}, {-4, 0, 36}};
    const Path path(points, {.space = Path::Space::XZ, .spacing = 0.0005f});
    const auto& p = path.Points();
    // The straight lines between the control points alone add up to about 45.8, which is over
    // 91,000 parts at this spacing. The check makes sure the test really runs on a very large
    // number of samples.
    ASSERT_GT(p.size(), 70'000u);
    float shortest = 1e9f, longest = 0.0f;
    for (std::size_t i = 1; i < p.size(); ++i) {
        shortest = std::min(shortest, glm::distance(p[i - 1], p[i]));
        longest = std::max(longest, glm::distance(p[i - 1], p[i]));
    }
    // The margin is relative here: the 1e-4 used for the coarser curve would be a fifth of this
    // spacing.
    EXPECT_LE(longest, 0.0005f * 1.01f);
    EXPECT_GT(shortest, 0.98f * longest);
    ExpectNear(p.back(), {-4, 0, 36});
    // The same points sampled 500 times more coarsely must give nearly the same length, so the
    // length belongs to the curve and not to the spacing.
    EXPECT_NEAR(path.Length(), Bend().Length(), 1e-2f);
}

TEST(Path, FramesAreUnitAndSquareToEachOtherAndToUp) {
    for (const Path& path : {Bend(), Ring()}) {
        for (std::size_t i = 0; i < path.NumPoints(); ++i) {
            const glm::vec3 t = path.Tangents()[i], n = path.Normals()[i];
            EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(t, n), 0.0f, 1e-5f);
            // Both paths lie in the ground plane, so their normals must stay level while they turn
            // with the curve.
            EXPECT_NEAR(glm::dot(n, path.Up()), 0.0f, 1e-5f);
            // The tangent points towards the next sample.
            if (i + 1 < path.NumPoints()) {
                // The last sample has no next one in the list, so it is left out, for the ring
                // too; the ring's seam is checked in the closed loop test.
                EXPECT_GT(glm::dot(t, path.Points()[i + 1] - path.Points()[i]), 0.0f);
            }
        }
    }
}

TEST(Path, QueriesAreHeldAtBothEnds) {
    const Path path = Bend();
    const float infinity = std::numeric_limits<float>::infinity();
    // Minus infinity is held at the start like a small overshoot. NaN is different and throws, as
    // a later test expects.
    for (const float before : {-0.001f, -50.0f, -infinity}) {
        ExpectNear(path.GetPointAtDistance(before), path.Points().front());
        ExpectNear(path.GetDirectionAtDistance(before), path.Tangents().front());
        EXPECT_EQ(path.GetTimeAtDistance(before), 0.0f);
    }
    // The exact length already counts as the end of an open path, and the time there is exactly 1
    // rather than a rounded quotient.
    for (const float after : {path.Length(), path.Length() + 0.001f, 1e6f, infinity}) {
        ExpectNear(path.GetPointAtDistance(after), path.Points().back());
        ExpectNear(path.GetDirectionAtDistance(after), path.Tangents().back());
        ExpectNear(path.GetNormalAtDistance(after), path.Normals().back());
        EXPECT_EQ(path.GetTimeAtDistance(after), 1.0f);
    }
}

TEST(Path, QueriesBetweenSamplesInterpolate) {
    const Path path = Bend();
    const auto& d = path.Distances();
    // The first pair of samples, one further along and the last pair. NumPoints() - 2 is the
    // highest index that still has a neighbour after it.
    for (std::size_t i : {std::size_t{0}, std::size_t{17}, path.NumPoints() - 2}) {
        ExpectNear(path.GetPointAtDistance(d[i]), path.Points()[i]);
        const float half = 0.5f * (d[i] + d[i + 1]);
        // Between samples the answer lies on the straight line joining them, not on the original
        // curve, so halfway in distance is the plain average of the two points.
        ExpectNear(path.GetPointAtDistance(half), 0.5f * (path.Points()[i] + path.Points()[i + 1]));
        EXPECT_NEAR(path.GetTimeAtDistance(half), half / path.Length(), 1e-6f);
        const glm::vec3 direction = path.GetDirectionAtDistance(half);
        const glm::vec3 normal = path.GetNormalAtDistance(half);
        // A plain mix of two unit vectors that point apart is shorter than 1, so the blended
        // direction has to be brought back to unit length.
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(direction, normal), 0.0f, 1e-5f);
    }
}

TEST(Path, RotationLooksAlongTheDirectionWithThePathsUp) {
    const Path path = Bend();
    for (const float distance : {0.0f, 7.3f, 21.0f, path.Length()}) {
        const glm::quat rotation = path.GetRotationAtDistance(distance);
        const glm::vec3 forward = path.GetDirectionAtDistance(distance);
        const glm::vec3 side = path.GetNormalAtDistance(distance);
        // Local z turns onto the direction, local x onto the normal and local y onto up. Up stays
        // (0, 1, 0) exactly because the bend is flat; on a climbing path it could not also be
        // square to the direction.
        ExpectNear(rotation * glm::vec3(0, 0, 1), forward);
        ExpectNear(rotation * glm::vec3(1, 0, 0), side);
        ExpectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0});
    }
}

TEST(Path, ClosedLoopJoinsItsEndToItsStart) {
    const Path path = Ring();
    EXPECT_TRUE(path.IsClosedLoop());
    // Twelve points make nearly a circle of length 62.8; the loop's last sample is one spacing short of the
    // start.
    EXPECT_NEAR(path.Length(), glm::two_pi<float>() * 10.0f, 0.2f);
    const float lastGap = glm::distance(path.Points().back(), path.Points().front());
    // The closing gap is as wide as the others. A copy of the first point at the end of the list
    // would make it zero.
    EXPECT_NEAR(lastGap, glm::distance(path.Points()[0], path.Points()[1]), 1e-3f);
    // Time 1 belongs to the return to the start, which has no sample of its own. With about 126
    // samples the last time is near 0.99.
    EXPECT_LT(path.Times().back(), 1.0f);
    // An open path answers its full length with its last sample; a closed one has come round to
    // its first.
    ExpectNear(path.GetPointAtDistance(path.Length()), path.Points().front());
    // This distance lies past the last sample and before the full length, so the answer must blend
    // the last point with the first.
    const float closing = 0.5f * (path.Distances().back() + path.Length());
    ExpectNear(path.GetPointAtDistance(closing), 0.5f * (path.Points().back() + path.Points().front()));
    // The tangent at the seam follows the loop instead of stopping.
    EXPECT_GT(glm::dot(path.Tangents().front(), path.Tangents().back()), 0.99f);
}

TEST(Path, FlatSpacesPressPointsIntoTheirPlane) {
    const std::vector<glm::vec3> points{{0, 0, 3}, {5, 2, 3}, {9, 0, 8}};
    // The same points lose a different coordinate in each space: (5, 2, 3) becomes (5, 2, 0) in XY
    // and (5, 0, 3) in XZ. The dropped one must be exactly zero, hence the comparison without
    // tolerance.
    const Path xy(points, {.space = Path::Space::XY, .spacing = 0.5f});
    const Path xz(points, {.space = Path::Space::XZ, .spacing = 0.5f});
    EXPECT_FALSE(xy.Is3D());
    ExpectNear(xy.Up(), {0, 0, 1});
    ExpectNear(xz.Up(), {0, 1, 0});
    for (const glm::vec3& p : xy.Points())
        EXPECT_EQ(p.z, 0.0f);
    for (const glm::vec3& p : xz.Points())
        EXPECT_EQ(p.y, 0.0f);
}

// A flat path is walked on its two axes; a path in free space over the same plane must come out the same
// to the bit (every sample, its distance and the length), open or closed, in either plane.
TEST(Path, FlatPathsSampleToTheBitsOfAFreeWalkInTheirPlane) {
    struct Case {
        Path::Space space;
        // Given to the free path only. A flat path takes its up from its plane, and this is the
        // same vector.
        glm::vec3 up;
        bool closed;
    };
    const std::vector<Case> cases{{Path::Space::XZ, {0, 1, 0}, false},
                                  {Path::Space::XZ, {0, 1, 0}, true},
                                  {Path::Space::XY, {0, 0, 1}, false},
                                  {Path::Space::XY, {0, 0, 1}, true}};
    const std::vector<glm::vec2> plane{{0, 0}, {0.3f, 10}, {6.1f, 14}, {7, 30.7f}, {-4.2f, 36}, {-9, 21}};
    for (const Case& c : cases) {
        std::vector<glm::vec3> points;
        // The second plane coordinate becomes z in XZ and y in XY, so one outline serves both
        // planes.
        for (const glm::vec2& p : plane)
            points.push_back(c.space == Path::Space::XZ ? glm::vec3(p.x, 0, p.y) : glm::vec3(p.x, p.y, 0));
        const Path flat(points, {.closed = c.closed, .space = c.space, .spacing = 0.37f});
        const Path free(points,
                        {.closed = c.closed, .space = Path::Space::XYZ, .spacing = 0.37f, .up = c.up});
        ASSERT_EQ(flat.NumPoints(), free.NumPoints());
        // Comparing bits also tells 0 from -0, which == would let pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(flat.Length()), std::bit_cast<std::uint32_t>(free.Length()));
        for (std::size_t i = 0; i < flat.NumPoints(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(flat.Points()[i][axis]),
                          std::bit_cast<std::uint32_t>(free.Points()[i][axis]))
                    << "sample " << i << " axis " << axis << (c.closed ? " closed" : " open");
    }
}

TEST(Path, VerticalStretchKeepsAUsableNormal) {
    // The middle piece climbs straight up its own up vector, where up × tangent has no direction.
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 10, 10}};
    const Path path(points, {.spacing = 0.5f});
    for (std::size_t i = 0; i < path.NumPoints(); ++i) {
        // Scaling a zero cross product to unit length would give NaN, which fails this check, so
        // the climbing samples need a normal from elsewhere.
        EXPECT_NEAR(glm::length(path.Normals()[i]), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(path.Normals()[i], path.Tangents()[i]), 0.0f, 1e-4f);
    }
}

// The normals wait for their first ask. One asked alone, before the rest or after them, is the one the
// full set holds to the bit, also along a climb up the path's up where a normal carries over.
TEST(Path, ANormalAskedAloneIsTheOneTheFullSetHolds) {
    const std::vector<glm::vec3> climb{{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 10, 10}};
    // Functions rather than finished paths, because each round needs two fresh ones of the same
    // shape: one whose full set is asked for first, and one that is only ever asked for single
    // normals.
    const std::vector<std::function<Path()>> makers{[] { return Bend(); }, Ring,
                                                    [&] { return Path(climb, {.spacing = 0.5f}); }};
    for (std::size_t m = 0; m < makers.size(); ++m) {
        const Path whole = makers[m]();
        const std::vector<glm::vec3> normals = whole.Normals();
        const Path alone = makers[m]();
        // From the last point back: the climb's own points come after the level stretch beyond them.
        for (std::size_t i = alone.NumPoints(); i-- > 0;)
            for (const Path* path : {&alone, &whole})
                for (int axis = 0; axis < 3; ++axis)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(path->NormalAt(i)[axis]),
                              std::bit_cast<std::uint32_t>(normals[i][axis]))
                        << "path " << m << " point " << i << " axis " << axis;
        // Valid indices end at NumPoints() - 1; one past that throws instead of reading beyond the
        // samples.
        EXPECT_THROW(alone.NormalAt(alone.NumPoints()), Platform::Error);
    }
}

TEST(Path, BadInputFailsWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<glm::vec3> line{{0, 0, 0}, {0, 0, 5}};
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        Path::Settings settings;
        // A part of the expected error text, so the wording around it may change without breaking
        // the case.
        const char* message;
    };
    // Points are counted after flattening and without repeats: (0, 0, 0) and (0, 4, 0) are one
    // point in XZ. The too fine case would cut a line of length 5 into 50 million parts.
    const std::vector<Case> cases{
        {"no points", {}, {}, "0 distinct control points"},
        {"one point", {{1, 2, 3}}, {}, "1 distinct control points"},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {}, "an open path needs at least 2"},
        {"closed with two points", line, {.closed = true}, "a closed path needs at least 3"},
        {"flattened onto one point", {{0, 0, 0}, {0, 4, 0}}, {.space = Path::Space::XZ}, "1 distinct"},
        {"not finite", {{0, 0, 0}, {nan, 0, 1}}, {}, "control point 1 is not finite"},
        {"zero spacing", line, {.spacing = 0.0f}, "spacing 0 is not a positive number"},
        {"negative spacing", line, {.spacing = -1.0f}, "not a positive number"},
        {"spacing too fine", line, {.spacing = 1e-7f}, "too fine"},
        {"zero up", line, {.up = {0, 0, 0}}, "up vector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The constructor itself must throw; reaching the next line is the failure.
            Path(c.points, c.settings);
            ADD_FAILURE() << "no error";
        } catch (const Platform::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// NaN is neither below zero nor above the length, so holding a distance at the ends would not
// catch it. The queries refuse it with an error.
TEST(Path, DistanceThatIsNotANumberFails) {
    const Path path = Bend();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(path.GetPointAtDistance(nan), Platform::Error);
    EXPECT_THROW(path.GetTimeAtDistance(nan), Platform::Error);
}

TEST(Path, AnswersDoNotDependOnWhatWasAskedBefore) {
    // A path remembers where its last look-up landed; walking it (in strides passing one, several and
    // more samples than a look-up tries before searching), jumping back and asking cold must agree.
    for (const Path& path : {Bend(), Ring()}) {
        std::vector<float> distances;
        // On the bend, with samples about 0.25 apart, these strides pass from one or two samples
        // to about ten. Each walk runs up to 1 past the end, so held distances are covered too.
        for (const float stride : {0.37f, 1.3f, 2.1f, 2.6f})
            for (float d = 0.0f; d <= path.Length() + 1.0f; d += stride)
                distances.push_back(d);
        // The last walk ended past the end, so these jump to the middle, back near the start,
        // almost to the end and back again.
        distances.insert(distances.end(), {path.Length() * 0.5f, 0.1f, path.Length() - 0.01f, 3.0f});
        for (const float d : distances) {
            // Built anew for every distance, so its point query has no earlier look-up to start
            // from. The answers must then be equal without tolerance.
            const Path cold = path.IsClosedLoop() ? Ring() : Bend();
            EXPECT_EQ(path.GetPointAtDistance(d), cold.GetPointAtDistance(d)) << d;
            EXPECT_EQ(path.GetDirectionAtDistance(d), cold.GetDirectionAtDistance(d)) << d;
        }
    }
}

TEST(Path, PointAndDirectionTogetherAreTheTwoQueriesExactly) {
    // Held ends, sample points, between samples and a closed loop's seam, asked in a walk and in jumps.
    for (const Path& path : {Bend(), Ring()}) {
        const float length = path.Length();
        const std::vector<float> distances{-1.0f, 0.0f,           0.1f,   0.25f,         3.0f, length * 0.5f,
                                           1.0f,  length - 0.01f, length, length + 1.0f, 0.37f};
        // A second path answers the single queries, so they cannot move the look-up place that the
        // combined query starts from.
        const Path separate = path.IsClosedLoop() ? Ring() : Bend();
        for (const float d : distances) {
            const Path::PointAndDirection both = path.GetPointAndDirectionAtDistance(d);
            EXPECT_EQ(both.point, separate.GetPointAtDistance(d)) << d;
            EXPECT_EQ(both.direction, separate.GetDirectionAtDistance(d)) << d;
        }
    }
}

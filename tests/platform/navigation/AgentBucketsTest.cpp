/*
 * Checks a grid of cells that narrows down which moving points may lie within reach of a place.
 * Reset fixes the number of points, the reach and the bounds, Place files a point under its index,
 * and Gather lists candidates for the cell that CellAt names. A plain scan in double precision
 * gives the points that must be among them; extra candidates are allowed, missing ones are not.
 * Further tests cover bounds that cannot be divided, very wide ones and cell numbers outside the
 * grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/Error.h"
#include "platform/navigation/AgentBuckets.h"

using namespace Platform;

namespace {

constexpr float Reach = 0.9f;

// Points scattered by a fixed sequence over a 40-unit square.
std::vector<glm::vec2> Scatter(std::size_t count) {
    std::vector<glm::vec2> points;
    std::uint32_t state = 12345u;
    const auto next = [&] {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // Dropping the low 8 bits leaves 24, which a float holds exactly, and the quotient stays
        // in 0 to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const float x = next();
        points.push_back({-20.0f + 40.0f * x, -20.0f + 40.0f * next()});
    }
    return points;
}

bool Finite(glm::vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// What a search must find at least: every point above `after` nearer than the reach, and every point
// that is not finite; from a place that is not finite, every point above `after`.
std::vector<std::uint32_t> Needed(const std::vector<glm::vec2>& points, glm::vec2 from,
                                  std::ptrdiff_t after) {
    std::vector<std::uint32_t> needed;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The index is made signed for this comparison. Against an unsigned index, an `after` of
        // -1 would become the largest value and skip every point instead of none.
        if (static_cast<std::ptrdiff_t>(i) <= after)
            continue;
        // Doubles keep the squares finite: 3e38 squared overflows a float but not a double.
        const double dx = static_cast<double>(points[i].x) - from.x;
        const double dz = static_cast<double>(points[i].y) - from.y;
        if (!Finite(from) || !Finite(points[i]) || std::sqrt(dx * dx + dz * dz) < Reach)
            needed.push_back(static_cast<std::uint32_t>(i));
    }
    return needed;
}

void ExpectFindsAllNeeded(const AgentBuckets& buckets, const std::vector<glm::vec2>& points, glm::vec2 from,
                          std::ptrdiff_t after) {
    // Room for all points, since Gather writes before its count is known; the resize then cuts the
    // buffer to that count.
    std::vector<std::uint32_t> found(points.size());
    found.resize(buckets.Gather(buckets.CellAt(from), after, found.data()));
    // The binary search below also depends on this order.
    for (std::size_t k = 1; k < found.size(); ++k)
        ASSERT_LT(found[k - 1], found[k]) << "in ascending order, each once";
    if (!found.empty()) {
        EXPECT_GT(static_cast<std::ptrdiff_t>(found.front()), after);
    }
    for (const std::uint32_t index : Needed(points, from, after))
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), index))
            << "point " << index << " at (" << points[index].x << ", " << points[index].y << ") from ("
            << from.x << ", " << from.y << ")";
}

} // namespace

TEST(AgentBucketsTest, SearchesFindEveryPointWithinReachWhereverThePointsHaveMoved) {
    std::vector<glm::vec2> points = Scatter(300);
    // A few close clusters, exactly on top of each other and just within reach.
    for (std::size_t i = 0; i < 20; ++i)
        points[i] = {3.0f + 0.1f * static_cast<float>(i % 4), 3.0f};
    // This is 0.8991 from the points at x = 3.0, so it must be found even if a cell border runs
    // between them.
    points[20] = {3.0f + Reach * 0.999f, 3.0f};
    AgentBuckets buckets;
    buckets.Reset(points.size(), Reach, {-20, -20}, {20, 20});
    for (std::size_t i = 0; i < points.size(); ++i)
        buckets.Place(i, points[i]);
    // With a single cell every search would succeed trivially; this makes sure the block really is
    // divided.
    EXPECT_GT(buckets.Columns() * buckets.Rows(), 100);

    // Then some leave the block: just past its edge, far past it, or to no finite place at all; and
    // some come back.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // These go to points 40 to 51. The two at 1e7 are 0.5 apart, so they must find each other far
    // outside the block.
    const std::vector<glm::vec2> moves{{20.5f, 0.0f},    {21.0f, 0.2f},    {1e7f, 5.0f}, {1e7f, 5.5f},
                                       {-3e38f, 3e38f},  {nan, 0.0f},      {0.0f, inf},  {-inf, -inf},
                                       {-20.4f, -20.4f}, {-20.0f, -20.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (std::size_t k = 0; k < moves.size(); ++k) {
        points[40 + k] = moves[k];
        buckets.Place(40 + k, moves[k]);
    }
    points[45] = {1.0f, 1.0f}; // a stray found again
    buckets.Place(45, points[45]);

    // -1 admits all points, 10 cuts through the cluster, and 150 shuts out all the moved points.
    for (const std::ptrdiff_t after : {std::ptrdiff_t(-1), std::ptrdiff_t(10), std::ptrdiff_t(150)}) {
        for (const glm::vec2& point : points)
            ExpectFindsAllNeeded(buckets, points, point, after);
        for (const glm::vec2& from : {glm::vec2(20.9f, 0.1f), glm::vec2(5e6f, 5.2f), glm::vec2(nan, nan)})
            ExpectFindsAllNeeded(buckets, points, from, after);
    }
}

TEST(AgentBucketsTest, AReachOrSpreadThatCannotBeCutUpMakesOneCell) {
    struct Case {
        float reach;
        glm::vec2 min, max;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite reach, one near the float limit, a zero reach, and bounds turned inside out, as
    // they are when gathered over no points.
    for (const Case& c : {Case{inf, {-1, -1}, {1, 1}}, Case{3e38f, {-1, -1}, {1, 1}},
                          Case{0.0f, {-1, -1}, {1, 1}}, Case{1.0f, {inf, inf}, {-inf, -inf}}}) {
        AgentBuckets buckets;
        buckets.Reset(3, c.reach, c.min, c.max);
        EXPECT_EQ(buckets.Columns(), 1) << c.reach;
        EXPECT_EQ(buckets.Rows(), 1) << c.reach;
        buckets.Place(0, {-1, -1});
        buckets.Place(1, {1, 1});
        buckets.Place(2, {1e30f, 0});
        std::uint32_t found[3];
        EXPECT_EQ(buckets.Gather(buckets.CellAt({0, 0}), -1, found), 3u);
        // With `after` at 0, point 0 itself drops out and points 1 and 2 remain.
        EXPECT_EQ(buckets.Gather(buckets.CellAt({0, 0}), 0, found), 2u);
    }
    // A wide spread: cells are widened so that there are not too many.
    for (const glm::vec2& extent : {glm::vec2(1e6f, 1e6f), glm::vec2(3e38f, 0.0f), glm::vec2(0.0f, 3e38f)}) {
        // At 0.5 a cell, the first extent would need 4 million columns and as many rows. In the
        // other two the full width, 6e38, is more than a float can hold.
        AgentBuckets wide;
        wide.Reset(10, 0.5f, -extent, extent);
        EXPECT_LE(static_cast<long long>(wide.Columns()) * wide.Rows(), 1024);
        EXPECT_GT(static_cast<long long>(wide.Columns()) * wide.Rows(), 256);
    }
}

TEST(AgentBucketsTest, AskingForACellThatIsNotThereFailsLoudly) {
    AgentBuckets buckets;
    buckets.Reset(2, 1.0f, {0, 0}, {4, 4});
    std::uint32_t found[2];
    // Cells count from 0, so columns times rows is the first number past the end.
    EXPECT_THROW(buckets.Gather(buckets.Columns() * buckets.Rows(), -1, found), Error);
    EXPECT_THROW(buckets.Gather(-7, -1, found), Error);
}

/*
 * Checks how a table of item kinds turns a draw from 0 to 1 into one row, and which tables its
 * constructor refuses. Picking walks the running total of the chances, so the order of the rows
 * matters as well as their sizes. A refused table throws, and the tests read the thrown text for
 * the kind and the fault.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/SpeedItemKinds.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::SpeedItemKind;
using MyGame::SpeedItemKinds;

// A draw picks the first kind whose running total of chances lies above it, and the last kind at the very
// end: the race's own table springs a blue item for a draw of 0.8 and above, one item in five.
TEST(SpeedItemKindsTest, ADrawPicksTheFirstKindWhoseRunningChanceLiesAboveIt) {
    // The running totals are 0.5, 0.75 and 1. A draw of 0.5 is not below the first total, so it
    // falls to B, and 0.75 falls to C in the same way. These fractions are exact in binary, so the
    // boundary cases do not hang on rounding.
    const SpeedItemKinds three({{.name = "A", .value = 1.0f, .chance = 0.5f},
                                {.name = "B", .value = 2.0f, .chance = 0.25f},
                                {.name = "C", .value = 3.0f, .chance = 0.25f}});
    const struct {
        const SpeedItemKinds& table;
        float draw;
        const char* picked;
    } cases[] = {
        {SpeedItemKinds::Standard(), 0.0f, "Yellow"},
        {SpeedItemKinds::Standard(), 0.7999f, "Yellow"},
        {SpeedItemKinds::Standard(), 0.8f, "Blue"},
        {SpeedItemKinds::Standard(), 1.0f, "Blue"},
        {three, 0.4999f, "A"},
        {three, 0.5f, "B"},
        {three, 0.75f, "C"},
        {three, 1.0f, "C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table.Pick(c.draw).name, c.picked) << c.draw;
    EXPECT_FLOAT_EQ(SpeedItemKinds::Standard().Pick(0.0f).value, 0.1f);
    EXPECT_FLOAT_EQ(SpeedItemKinds::Standard().Pick(1.0f).value, 0.2f);
}

TEST(SpeedItemKindsTest, ABrokenTableIsRefusedNamingTheKindAndTheProblem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Where it matters, the rest of a row is valid: chances of 1.5 and -0.5 add up to 1, so that
    // table must be refused for the single chance and not for the sum.
    const struct {
        std::vector<SpeedItemKind> rows;
        const char* message;
    } cases[] = {
        {{}, "at least one kind"},
        {{{.name = "", .value = 0.1f, .chance = 1.0f}}, "kind 0 has no name"},
        {{{.name = "A", .value = 0.1f, .chance = 0.5f}, {.name = "A", .value = 0.2f, .chance = 0.5f}},
         "'A' is listed twice"},
        {{{.name = "A", .value = nan, .chance = 1.0f}}, "'A' has no finite value"},
        {{{.name = "A", .value = 0.1f, .chance = 1.5f}, {.name = "B", .value = 0.1f, .chance = -0.5f}},
         "'A' has chance 1.5"},
        {{{.name = "A", .value = 0.1f, .chance = 0.5f}, {.name = "B", .value = 0.2f, .chance = 0.4f}},
         "add up to 0.9"},
    };
    for (const auto& c : cases) {
        // Only a part of the message is looked for, so the wording around it may change.
        const std::string message = Testing::ThrownMessage([&] { SpeedItemKinds table(c.rows); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

} // namespace

#include "progress/TrailData.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ThrownMessage.h"

namespace {

using MyGame::TrailData;
using testing::HasSubstr;

struct BadTable {
    const char* name;
    const char* text;
    const char* line;   // the row, as the reader names it
    const char* column; // the column named with it
    const char* value;  // the value named as the problem
};

// Values the game cannot play with: a price or income below zero pays for buying or takes money for
// running, a runner at speed zero or below never gets anywhere, and a speed the boost cannot raise
// without passing the largest float stops being a number.
TEST(TrailDataTest, ATableWithAnImpossibleValueIsRefusedNamingTheFileRowAndColumn) {
    const BadTable cases[] = {
        {"the lowest price", "Id,Name,Level,Income,Price,Speed\n1,A,1,5,-9223372036854775808,5.5\n", "line 2",
         "Price", "-9223372036854775808"},
        {"a price below zero", "Id,Name,Level,Income,Price,Speed\n1,A,1,5,0,5.5\n2,B,2,10,-1,7\n", "line 3",
         "Price", "-1"},
        {"an income below zero", "Id,Name,Level,Income,Price,Speed\n1,A,1,-5,0,5.5\n", "line 2", "Income",
         "-5"},
        {"the lowest income", "Id,Name,Income,Speed\n1,A,-9223372036854775808,5.5\n", "line 2", "Income",
         "-9223372036854775808"},
        {"speed zero", "Id,Name,Level,Income,Price,Speed\n1,A,1,5,0,0\n", "line 2", "Speed", "0"},
        {"a speed below zero", "Id,Name,Level,Income,Price,Speed\n1,A,1,5,0,-5.5\n", "line 2", "Speed",
         "-5.5"},
        {"minus zero", "Id,Name,Speed\n1,A,-0.0\n", "line 2", "Speed", "-0"},
        {"no speed column", "Id,Name,Income\n1,A,5\n", "line 2", "Speed", "0"},
        {"a line short of its speed", "Id,Name,Income,Speed\n1,A,5,7\n\n2,B,9\n", "line 4", "Speed", "0"},
        {"a speed the boost takes past the largest float", "Id,Name,Speed\n1,A,3e38\n", "line 2", "Speed",
         "3e+38"},
        {"a level below zero", "Id,Name,Level,Speed\n1,A,-1,5\n", "line 2", "Level", "-1"},
        {"an id below one", "Id,Name,Speed\n1,A,5\n0,B,5\n", "line 3", "Id", "0"},
        {"the lowest id", "Id,Name,Speed\n-2147483648,A,5\n", "line 2", "Id", "-2147483648"},
        {"a bad row overwritten by a later one of its id", "Id,Name,Price,Speed\n1,A,-4,5\n1,B,0,5\n",
         "line 2", "Price", "-4"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message =
            Testing::ThrownMessage([&] { TrailData::ReadTable(c.text, "GameData/Trails"); });
        EXPECT_THAT(message, HasSubstr("GameData/Trails"));
        EXPECT_THAT(message, HasSubstr(c.line));
        EXPECT_THAT(message, HasSubstr(std::string("column '") + c.column + "'"));
        EXPECT_THAT(message, HasSubstr(c.value));
    }
}

TEST(TrailDataTest, TheEdgesOfEachRangeAreAccepted) {
    const auto rows = TrailData::ReadTable("Id,Name,Level,Income,Price,Speed\n"
                                           "1,A,0,0,0,1e-45\n"
                                           "2,B,2147483647,9223372036854775807,9223372036854775807,1.7e38\n",
                                           "GameData/Trails");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows.at(1).Speed, 0.0f);
    EXPECT_EQ(rows.at(1).Price, 0);
    EXPECT_EQ(rows.at(2).Price, 9223372036854775807);
    EXPECT_EQ(rows.at(2).Income, 9223372036854775807);
}

} // namespace

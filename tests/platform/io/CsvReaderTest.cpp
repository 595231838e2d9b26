/*
 * Checks how CSV text becomes typed records, from cutting one line into cells up to the messages
 * for cells that do not convert. The tables of cases feed SplitCells and Read, and the shared
 * binding from RowBinding tells Read which header fills which member of Row. Missing cells must
 * give warnings and leave a usable result, while a cell with a bad value must stop the read with
 * an error. The last tests go through setters and ReadRows, which also reports the line of each
 * record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/io/CsvReader.h"
#include "support/LogCapture.h"

namespace {

using Platform::CsvBinding;
using Platform::CsvReader;
using ::testing::HasSubstr;

// Handed to the reader as the name of the table. The expected warnings and errors below spell it
// out again at their start, so a change here must be made there too.
constexpr std::string_view Source = "GameData/Trails";

// The expected rows are written as plain lists in the order of these members, so reordering them
// changes what the cases mean. The initial values are what a record keeps for a column that the
// table lacks or a line leaves out.
struct Row {
    std::int32_t Id = 0;
    std::string Name;
    std::int32_t Level = 0;
    std::int64_t Income = 0;
    std::int64_t Price = 0;
    float Speed = 0.0f;

    // Compares all members, the float exactly. That works because the speeds in the cases, such as
    // 2.5 and 2.25, have exact binary values.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to show a row in a failed comparison, so it
// must stay in the namespace of Row.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.Id << ", \"" << row.Name << "\", " << row.Level << ", " << row.Income << ", "
         << row.Price << ", " << row.Speed << "}";
}

// The binding is built on the first call and shared by the later ones, so the reference stays
// valid for the whole run.
const CsvBinding<Row>& RowBinding() {
    static const CsvBinding<Row> binding = CsvBinding<Row>()
                                               .Int32("Id", &Row::Id)
                                               .Text("Name", &Row::Name)
                                               .Int32("Level", &Row::Level)
                                               .Int64("Income", &Row::Income)
                                               .Int64("Price", &Row::Price)
                                               .Float("Speed", &Row::Speed);
    return binding;
}

struct SplitCase {
    std::string_view line;
    std::vector<std::string_view> cells;
};

void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << "line '" << split.line << "'";
}

class CsvSplitCells : public ::testing::TestWithParam<SplitCase> {};

// The comparison covers number, order and text of the cells, so a surplus empty cell at the end
// fails as well.
TEST_P(CsvSplitCells, FollowsTheCellRule) {
    EXPECT_EQ(CsvReader::SplitCells(GetParam().line), GetParam().cells);
}

// A comma ends a cell rather than starting one, so "a," has one cell and "a,," has two. A closed
// quoted cell loses its outer quotes but keeps doubled quotes inside as they are, and whatever
// follows the closing quote starts a new cell: "ab"cd,e gives ab, cd and e. A quote that is not
// closed, or stands inside a plain cell, is ordinary text, so "open,b is cut at its comma. Cutting
// stops at the line end.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvSplitCells,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a,", {"a"}},
                      SplitCase{"a,,", {"a", ""}}, SplitCase{",", {""}}, SplitCase{",a", {"", "a"}},
                      SplitCase{" a , b ", {" a ", " b "}}, SplitCase{R"("Red, Hot",b)", {"Red, Hot", "b"}},
                      SplitCase{R"("Say ""hi""")", {R"(Say ""hi"")"}},
                      SplitCase{R"("open,b)", {R"("open)", "b"}}, SplitCase{R"("")", {R"("")"}},
                      SplitCase{R"("""")", {R"("")"}}, SplitCase{R"("ab"cd,e)", {"ab", "cd", "e"}},
                      SplitCase{R"("a"")", {"a", R"(")"}}, SplitCase{R"("x""y""z)", {R"(x""y)", R"("z)"}},
                      SplitCase{R"(a"b,c)", {R"(a"b)", "c"}}, SplitCase{"a,b\r\nc", {"a", "b"}}));

struct TableCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold just
    // letters, digits and underscores, as GoogleTest demands.
    std::string_view name;
    std::string_view text;
    std::vector<Row> rows;
    // Full texts in the order they are logged. An empty list demands a read without warnings.
    std::vector<std::string> warnings;
};

class CsvReadTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(CsvReadTable, GivesRowsAndWarnings) {
    // Must exist before the read, or the lines logged by it would be missed.
    Testing::LogCapture log;
    EXPECT_EQ(CsvReader::Read(GetParam().text, Source, RowBinding()), GetParam().rows);
    std::vector<std::string> warnings;
    // Warnings are picked out first, so that a failure shows their texts rather than a bare count.
    for (const Testing::LogCapture::Line& line : log.Lines())
        if (line.level == Platform::Debug::Level::Warning)
            warnings.push_back(line.text);
    EXPECT_EQ(warnings, GetParam().warnings);
    // Equal counts mean that nothing of another level was logged.
    EXPECT_EQ(log.Lines().size(), warnings.size());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvReadTable,
    ::testing::Values(
        TableCase{"HashColumnIsNotRead",
                  " Id , Name,  #Note ,Income, Price ,Speed\n1,Blue,a note,10,100,2.5\n",
                  {{1, "Blue", 0, 10, 100, 2.5f}},
                  {}},
        TableCase{"HashColumnHidesAMatchingMember", "Id,# Level\n1,5\n", {{1, "", 0, 0, 0, 0.0f}}, {}},
        TableCase{"HeaderSpacesRemovedAndCaseIgnored",
                  "id,NAME, Sp eed \t\n7,x,1.5\n",
                  {{7, "x", 0, 0, 0, 1.5f}},
                  {}},
        TableCase{"UnicodeSpaceInsideHeader", "Id,Na\xC2\xA0me\n1,x\n", {{1, "x", 0, 0, 0, 0.0f}}, {}},
        TableCase{"QuotedCells",
                  "Id,Name\n1,\"Red, Hot\"\n2,\"Say \"\"hi\"\"\"\n",
                  {{1, "Red, Hot", 0, 0, 0, 0.0f}, {2, R"(Say ""hi"")", 0, 0, 0, 0.0f}},
                  {}},
        TableCase{
            "PlainCellKeepsItsSpaces", "Id,Name\n1, two words \n", {{1, " two words ", 0, 0, 0, 0.0f}}, {}},
        TableCase{"ShortLineWarnsPerMissingColumn",
                  "Id,Name,Level,Income,Price,Speed\n3,Gold,2,40\n",
                  {{3, "Gold", 2, 40, 0, 0.0f}},
                  {"GameData/Trails: line 2 has not enough fields for column 'Price'",
                   "GameData/Trails: line 2 has not enough fields for column 'Speed'"}},
        TableCase{"TrailingCommaMakesNoEmptyCell",
                  "Id,Name,Level\n5,e,\n",
                  {{5, "e", 0, 0, 0, 0.0f}},
                  {"GameData/Trails: line 2 has not enough fields for column 'Level'"}},
        TableCase{"EmptyLineIsDroppedWithWarnings",
                  "Id,Name\n1,a\n\n2,b\n",
                  {{1, "a", 0, 0, 0, 0.0f}, {2, "b", 0, 0, 0, 0.0f}},
                  {"GameData/Trails: line 3 has not enough fields for column 'Id'",
                   "GameData/Trails: line 3 has not enough fields for column 'Name'"}},
        TableCase{"LineWithNoMatchingCellIsDropped",
                  "Note,Id\nsomething\n",
                  {},
                  {"GameData/Trails: line 2 has not enough fields for column 'Id'"}},
        TableCase{"DuplicateIdsAreBothKept",
                  "Id,Name\n4,a\n4,b\n",
                  {{4, "a", 0, 0, 0, 0.0f}, {4, "b", 0, 0, 0, 0.0f}},
                  {}},
        TableCase{"LaterDuplicateColumnWins",
                  "Name,Id,name\nfirst,1,second\nonly,2\n",
                  {{1, "second", 0, 0, 0, 0.0f}, {2, "", 0, 0, 0, 0.0f}},
                  {"GameData/Trails: line 3 has not enough fields for column 'name'"}},
        TableCase{"EveryLineEnd",
                  "\xEF\xBB\xBFId,Name\r\n1,a\r2,b\n3,c\r\n",
                  {{1, "a", 0, 0, 0, 0.0f}, {2, "b", 0, 0, 0, 0.0f}, {3, "c", 0, 0, 0, 0.0f}},
                  {}},
        TableCase{"LoneCarriageReturnsMakeEmptyLines",
                  "Id\r\r1\n\r2",
                  {{1, "", 0, 0, 0, 0.0f}, {2, "", 0, 0, 0, 0.0f}},
                  {"GameData/Trails: line 2 has not enough fields for column 'Id'",
                   "GameData/Trails: line 4 has not enough fields for column 'Id'"}},
        TableCase{"NumberForms",
                  "Id,Level,Income,Price,Speed\n +12 ,-7,-9000000000,0042,\" 2.25 \"\n0,-0,1,1,.5\n",
                  {{12, "", -7, -9000000000, 42, 2.25f}, {0, "", 0, 1, 1, 0.5f}},
                  {}},
        TableCase{"HeaderOnly", "Id,Name", {}, {}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// A text that must not be read, with the complete message expected for it.
struct ErrorCase {
    std::string_view text;
    std::string_view message;
};

class CsvReadError : public ::testing::TestWithParam<ErrorCase> {};

// An exception of another type is not caught here and fails the test through GoogleTest.
TEST_P(CsvReadError, StopsWithAMessageNamingTheCell) {
    try {
        CsvReader::Read(GetParam().text, Source, RowBinding());
        // Reached just when the read returned normally; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "no error for: " << GetParam().text;
    } catch (const Platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The messages keep two failures apart: text that is no number of the kind, such as "5.0" for a
// whole number, and a number that does not fit. 2147483648 is one above the largest 32-bit value,
// and -9223372036854775809 one below the smallest 64-bit value. An empty cell that is present, as
// in ",x", is an error, whereas a missing cell gives a warning. The column is named as the header
// spells it, hence 'price'. A text of nothing but a byte order mark counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Conversions, CsvReadError,
    ::testing::Values(
        ErrorCase{"Id,Name\nabc,x",
                  R"(GameData/Trails: line 2, column 'Id': "abc" is not a 32-bit whole number)"},
        ErrorCase{"Id,Name\n,x", R"(GameData/Trails: line 2, column 'Id': "" is not a 32-bit whole number)"},
        ErrorCase{"Name,Level\na,1\nb,2\nc,5.0",
                  R"(GameData/Trails: line 4, column 'Level': "5.0" is not a 32-bit whole number)"},
        ErrorCase{"Id\n+-5", R"(GameData/Trails: line 2, column 'Id': "+-5" is not a 32-bit whole number)"},
        ErrorCase{"Id\n1 2", R"(GameData/Trails: line 2, column 'Id': "1 2" is not a 32-bit whole number)"},
        ErrorCase{
            "Id\n2147483648",
            R"(GameData/Trails: line 2, column 'Id': "2147483648" is out of range for a 32-bit whole number)"},
        ErrorCase{
            "price\n-9223372036854775809",
            R"(GameData/Trails: line 2, column 'price': "-9223372036854775809" is out of range for a 64-bit whole number)"},
        ErrorCase{"Speed\n1.5f",
                  R"(GameData/Trails: line 2, column 'Speed': "1.5f" is not a decimal number)"},
        ErrorCase{"Speed\nnan", R"(GameData/Trails: line 2, column 'Speed': "nan" is not a decimal number)"},
        ErrorCase{"Speed\n\"1,5\"",
                  R"(GameData/Trails: line 2, column 'Speed': "1,5" is not a decimal number)"},
        ErrorCase{"Speed\n1e39",
                  R"(GameData/Trails: line 2, column 'Speed': "1e39" is out of range for a decimal number)"},
        ErrorCase{"", "GameData/Trails: the table is empty, it has no header line"},
        ErrorCase{"\xEF\xBB\xBF", "GameData/Trails: the table is empty, it has no header line"}));

// A binding may reach a record through a setter method, a member pointer or a callable. Two
// entries whose names differ just in case both match the one header LABEL, and both must receive
// its cell.
TEST(CsvReader, ReachesMembersThroughSettersAndFillsEveryMemberOfTheName) {
    class Item {
    public:
        void SetId(std::int32_t id) { m_Id = id; }
        std::int32_t Id() const { return m_Id; }
        std::string label;
        std::string copy;

    private:
        std::int32_t m_Id = 0;
    };
    const CsvBinding<Item> binding =
        CsvBinding<Item>()
            .Int32("Id", &Item::SetId)
            .Text("Label", &Item::label)
            .Text("label", [](Item& item, std::string text) { item.copy = std::move(text); });

    const std::vector<Item> items = CsvReader::Read("ID,LABEL\n9,nine\n", Source, binding);
    // Stops the test here on a wrong count, since the checks below index the first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Id(), 9);
    EXPECT_EQ(items[0].label, "nine");
    EXPECT_EQ(items[0].copy, "nine");
}

// Lines end with LF, CR or CRLF alike, and an empty line, made into no record, still counts.
TEST(CsvReader, EachRowKnowsTheLineItWasReadFrom) {
    // Traced by line: 1 is the header, 2 and 3 hold records 1 and 2, 4 is empty, 5 holds record 3,
    // 6 is empty and 7 holds record 4. A CRLF counted as two ends would shift the numbers from the
    // first record on.
    const auto rows = CsvReader::ReadRows("Id,Name\r\n1,a\r2,b\n\n3,c\r\n\r\n4,d", Source, RowBinding());
    std::vector<std::pair<std::size_t, std::int32_t>> lines;
    for (const auto& row : rows)
        lines.emplace_back(row.line, row.record.Id);
    EXPECT_EQ(lines, (std::vector<std::pair<std::size_t, std::int32_t>>{{2, 1}, {3, 2}, {5, 3}, {7, 4}}));
}

} // namespace

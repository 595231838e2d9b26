/*
 * Holds the stored wins to one rule: what is written can be read again, and what can't be read is
 * refused with a message naming the file and the problem. The fixture's tests take the whole path,
 * from a file in a temporary data folder through DataManager to the held wins and back, with a new
 * engine standing for a new run. The others call the parser and the writer directly on text in
 * memory. The last test also depends on order: an entry is made ready first, then a win takes it
 * while allocations are counted.
 */
#include "progress/CompetitionStoredData.h"

#include <map>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/world/Engine.h"
#include "progress/DataManager.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::CompetitionStoredData;
using MyGame::DataManager;
using testing::HasSubstr;

constexpr const char* FileName = "CompetitionData.json";

// One win on each level from 1 to `members`, written as compactly as JSON allows.
std::string WinsOnLevelsUpTo(int members) {
    std::string text = "{";
    // Only the first member goes without a comma, so 2 members give {"1":1,"2":1}. By the digits
    // of the levels, 90,000 members make 888,895 characters and 100,000 make 988,896.
    for (int level = 1; level <= members; ++level)
        text += fmt::format(R"({}"{}":1)", level == 1 ? "" : ",", level);
    return text + "}";
}

class CompetitionFileTest : public ::testing::Test {
protected:
    // A test must write its file before its first GetCompetitionStoredData, because that call
    // reads the folder set here.
    CompetitionFileTest() { Platform::DataFolder::SetOverride(m_Dir.Path()); }
    ~CompetitionFileTest() override { Platform::DataFolder::SetOverride({}); }

    DataManager& Data() { return DataManager::Instance(); }
    // A new run: the engine and with it the held wins start over.
    void Restart() {
        // Resetting first ends the old engine before the new one is built; the assignment alone
        // would have both alive for a moment.
        m_Engine.reset();
        m_Engine = std::make_unique<Platform::Engine>();
    }

    // Declared before m_Engine and so destroyed after it: the folder outlasts the engine.
    Testing::TempDir m_Dir;
    std::unique_ptr<Platform::Engine> m_Engine = std::make_unique<Platform::Engine>();
};

TEST_F(CompetitionFileTest, NinetyThousandWinsAreWrittenBackWithinTheReadLimitAndReadAgain) {
    m_Dir.Write(FileName, WinsOnLevelsUpTo(90'000));
    CompetitionStoredData& wins = Data().GetCompetitionStoredData();
    ASSERT_EQ(wins.data.size(), 90'000u);
    wins.SetWin(3);
    Data().SaveCompetitionStoredData();
    // The file is read back only after this call, so the check sees the finished save.
    Data().FinishSaves();
    EXPECT_EQ(Data().NotSaved(), "");
    EXPECT_LE(m_Dir.Read(FileName).size(), Platform::FileSystem::ReadLimit);

    Restart();
    const CompetitionStoredData& again = Data().GetCompetitionStoredData();
    EXPECT_EQ(again.data.size(), 90'000u);
    // One win from the file and one from SetWin(3), while level 90,000 keeps the single win it was
    // written with.
    EXPECT_EQ(again.GetWinTimes(3), 2);
    EXPECT_EQ(again.GetWinTimes(90'000), 1);
}

// A file whose wins, written back, would leave no room for the wins still to come is refused where it
// is read, and stays as it was: the game never writes a file it could not read again.
TEST_F(CompetitionFileTest, AFileTooLargeToWriteBackWithRoomForMoreWinsIsRefusedAndKept) {
    const std::string text = WinsOnLevelsUpTo(100'000);
    // The text has to lie between the two limits: short enough to be read at all, yet longer than
    // MaxTextLength, so that the refusal can only come from the second.
    ASSERT_LE(text.size(), Platform::FileSystem::ReadLimit);
    ASSERT_GT(text.size(), CompetitionStoredData::MaxTextLength);
    m_Dir.Write(FileName, text);
    const std::string message = Testing::ThrownMessage([&] { Data().GetCompetitionStoredData(); });
    EXPECT_THAT(message, HasSubstr(FileName));
    EXPECT_THAT(message, HasSubstr(std::to_string(CompetitionStoredData::MaxTextLength)));
    EXPECT_EQ(m_Dir.Read(FileName), text);
}

struct ParseCase {
    const char* name;
    const char* text;
    std::map<std::int32_t, std::int32_t> wins;
    const char* error = nullptr; // a part of the refusal's message, or none when the text is read
};

TEST(CompetitionStoredDataTest, ReadsEveryMemberAsWrittenAndNamesTheFirstProblem) {
    // Broken JSON wins over a bad member even when the member comes first: {"four":2, is reported
    // as invalid JSON, not as a wrong level. The object and array counts are followed by a good
    // level 6, and the message must still name level 4.
    const ParseCase cases[] = {
        {"the indented layout of earlier versions", "{\n  \"4\": 2,\n  \"11\": 1\n}", {{4, 2}, {11, 1}}},
        {"members in any order", R"({"9":1,"-3":7,"0":2})", {{-3, 7}, {0, 2}, {9, 1}}},
        {"a repeated level keeps its last count", R"({"4":2,"5":1,"4":6})", {{4, 6}, {5, 1}}},
        {"the 32-bit ends",
         R"({"-2147483648":-2147483648,"2147483647":2147483647})",
         {{-2147483648, -2147483648}, {2147483647, 2147483647}}},
        {"minus zero is zero", R"({"1":-0})", {{1, 0}}},
        {"null", " null ", {}},
        {"not JSON", R"({"4": 2)", {}, "is not valid JSON"},
        {"broken JSON after a bad member", R"({"four":2,)", {}, "is not valid JSON"},
        {"an array", "[4, 2]", {}, "must hold a JSON object"},
        {"a number", "4", {}, "must hold a JSON object"},
        {"a word for a level", R"({"four":2})", {}, "member 'four' is not a level number"},
        {"a level with a leading zero", R"({"04":2})", {}, "member '04' is not a level number"},
        {"a level beyond 32 bits", R"({"2147483648":2})", {}, "member '2147483648'"},
        {"a decimal count", R"({"4":2.0})", {}, "win count of level 4"},
        {"a count beyond 32 bits", R"({"4":3000000000})", {}, "win count of level 4"},
        {"a count below 32 bits", R"({"4":-2147483649})", {}, "win count of level 4"},
        {"a text count", R"({"4":"2"})", {}, "win count of level 4"},
        {"an object for a count", R"({"4":{"5":1},"6":1})", {}, "win count of level 4"},
        {"an array for a count", R"({"4":[1],"6":1})", {}, "win count of level 4"},
        {"a flag for a count", R"({"4":true})", {}, "win count of level 4"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A set error alone decides that the text must be refused; the wins of such a case are not
        // looked at.
        if (c.error) {
            const std::string message = Testing::ThrownMessage(
                [&] { CompetitionStoredData::ParseCompetitionText(c.text, FileName); });
            EXPECT_THAT(message, HasSubstr(c.error));
            EXPECT_THAT(message, HasSubstr(FileName));
            continue;
        }
        EXPECT_EQ(CompetitionStoredData::ParseCompetitionText(c.text, FileName).data, c.wins);
    }
}

TEST(CompetitionStoredDataTest, TheTextIsCompactInLevelOrderAndReadsBackAsItWas) {
    CompetitionStoredData wins;
    EXPECT_EQ(wins.CompetitionText(), "{}");
    // Given out of order on purpose. The text follows the numbers, so 4 comes before 11, where
    // sorting the names as text would put "11" first.
    wins.data = {{11, 1}, {-2147483648, 2147483647}, {4, -2}};
    const std::string text = wins.CompetitionText();
    EXPECT_EQ(text, R"({"-2147483648":2147483647,"4":-2,"11":1})");
    EXPECT_EQ(CompetitionStoredData::ParseCompetitionText(text, FileName).data, wins.data);
}

// The entry made ready for a first win is no member until a win takes it, and taking it allocates
// nothing; only a second first win in a row, with none made ready, makes an entry of its own.
TEST(CompetitionStoredDataTest, TheEntryMadeReadyForAFirstWinIsNoWinUntilOneTakesIt) {
    CompetitionStoredData wins;
    wins.data = {{4, 2}};
    wins.PrepareWin();
    wins.PrepareWin();
    EXPECT_EQ(wins.CompetitionText(), R"({"4":2})");
    // {"4":2} is 7 characters, so the ready entry adds nothing to the length either, even after
    // two calls.
    EXPECT_EQ(wins.TextLength(), 7u);
    EXPECT_EQ(wins.data.size(), 1u);

    Testing::AllocationCounter counter;
    counter.Start();
    wins.SetWin(-2147483648);
    wins.SetWin(4);
    counter.Stop();
    // Kept now because the counter is started again for the text. Level -2147483648 took the ready
    // entry and level 4 only raised its count from 2 to 3; level 9 is won outside the counted
    // stretch, as no entry is ready for it.
    const std::size_t wonAllocations = counter.Count();
    wins.SetWin(9);
    std::string text;
    text.reserve(wins.TextLength());
    // An unchanged capacity shows that TextLength reserved enough. The two new members add 16 and
    // 6 characters, 22 in all, which takes the text from 7 to 29 and must fit in twice
    // WinTextRoom.
    const std::size_t room = text.capacity();
    counter.Start();
    wins.CompetitionText(text);
    counter.Stop();
    EXPECT_EQ(text, R"({"-2147483648":1,"4":3,"9":1})");
    EXPECT_EQ(text.capacity(), room);
    EXPECT_LE(text.size(), 7u + 2 * CompetitionStoredData::WinTextRoom);
    // The counts mean something only where allocations can be counted; the capacity check above
    // holds everywhere.
    if (Testing::AllocationCounter::Available()) {
        EXPECT_EQ(wonAllocations, 0u) << "the wins";
        EXPECT_EQ(counter.Count(), 0u) << "the text";
    }
}

} // namespace

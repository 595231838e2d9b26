/*
 * Checks the store that keeps keys and values in one JSON file per name under Saves. A writer
 * loads the existing file, gathers changes in memory and replaces the file on Commit, while a
 * reader needs the file to exist and converts values to the type asked for. The fixture points the
 * data folder at a temporary one, so tests can place exact text and compare the exact bytes saved.
 * Much of the rest pins down failures: damaged, too deep, too large or unreadable files must give
 * an error naming the file and leave its content alone.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <sys/stat.h>

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/io/SaveStore.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using Platform::SaveStore;
using testing::HasSubstr;

namespace {

class SaveStoreTest : public testing::Test {
protected:
    // Members are built before this body runs, so m_Dir exists here. From now on the stores opened
    // by name lie inside it.
    SaveStoreTest() { Platform::DataFolder::SetOverride(m_Dir.Path()); }
    ~SaveStoreTest() override { Platform::DataFolder::SetOverride({}); }

    // The raw text, read without the store, so that layout and key order can be checked too.
    std::string SavedText() const { return m_Dir.Read("Saves/Player.json"); }
    // Puts the file in place without the store, replacing an earlier one, so it can hold text the
    // store would not write. Returns the file's path.
    std::filesystem::path PlaceFile(const std::string& text) const {
        return m_Dir.Write("Saves/Player.json", text);
    }

    // GoogleTest builds a new fixture for each test, so every test starts without a save file.
    Testing::TempDir m_Dir;
};

} // namespace

TEST_F(SaveStoreTest, TheStoreFileLiesInTheSavesFolderOfTheDataFolder) {
    EXPECT_EQ(SaveStore::PathOf("Player"), m_Dir.Path() / "Saves" / "Player.json");
    // An empty name, the two dot names and a name with a slash would lead to the folder itself or
    // out of it.
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_THAT(Testing::ThrownMessage([&] { SaveStore::PathOf(name); }),
                    HasSubstr("'" + std::string(name) + "' cannot be a file name"));
}

TEST_F(SaveStoreTest, AWriterOnAMissingFileStartsEmptyAndCommitMakesTheFolderAndTheCompactFile) {
    SaveStore writer = SaveStore::OpenWriter("Player");
    EXPECT_FALSE(writer.HasKey("MapLevel"));
    writer.Write("MapLevel", 1);
    writer.Write("LevelDistance", 0);
    // The type is given so that the 64-bit overload is used; the plain literals above are of type
    // int.
    writer.Write("Money", std::int64_t{0});
    writer.Commit();
    EXPECT_EQ(SavedText(), R"({"MapLevel":1,"LevelDistance":0,"Money":0})");
    // A leftover temporary file would show up in this list.
    EXPECT_EQ(m_Dir.Names("Saves"), std::vector<std::string>{"Player.json"});
}

TEST_F(SaveStoreTest, AWriterKeepsTheFileAndARewrittenKeyMovesToTheEnd) {
    PlaceFile(R"({"MapLevel":3,"Money":7,"TrailLevel":2})");
    SaveStore writer = SaveStore::OpenWriter("Player");
    // Traced: MapLevel leaves its first place and goes behind TrailLevel, SelectedTrail follows
    // it, and the second write moves MapLevel behind that one. The order left is Money,
    // TrailLevel, SelectedTrail, MapLevel.
    writer.Write("MapLevel", 4);
    writer.Write("SelectedTrail", 2);
    writer.Write("MapLevel", 5);
    EXPECT_EQ(SavedText(), R"({"MapLevel":3,"Money":7,"TrailLevel":2})") << "nothing changes before Commit";
    writer.Commit();
    EXPECT_EQ(SavedText(), R"({"Money":7,"TrailLevel":2,"SelectedTrail":2,"MapLevel":5})");
    EXPECT_EQ(SaveStore::OpenReader("Player").Read<std::int32_t>("MapLevel"), 5);
}

TEST_F(SaveStoreTest, AFloatIsWrittenInItsShortestFormAndReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The shortest text is the one that leads back to the same float: 0.1f is saved as 0.1, not
    // with the digits it would have as a double. Whole values keep ".0". The text for the largest
    // float lies slightly above it as a double, yet it must round back to it and not count as out
    // of range.
    const Case cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {12.5f, "12.5"},
        {3.14159f, "3.14159"},
        {0.1f, "0.1"},
        {-250.0f, "-250.0"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SaveStore writer = SaveStore::OpenWriter("Player");
        writer.Write("LevelDistance", c.value);
        writer.Commit();
        EXPECT_EQ(SavedText(), std::string(R"({"LevelDistance":)") + c.text + "}");
        const float read = SaveStore::OpenReader("Player").Read<float>("LevelDistance");
        EXPECT_EQ(read, c.value);
        // Needed for -0.0, which compares equal to 0.0 and would pass the check above with its
        // sign lost.
        EXPECT_EQ(std::signbit(read), std::signbit(c.value));
    }
}

TEST_F(SaveStoreTest, SixtyFourBitIntegersSurviveExactly) {
    // The first value does not fit in 32 bits. The largest would come back as 9223372036854775808
    // if it passed through a double, so these values show that integers stay integers.
    const std::int64_t values[] = {5'000'000'000, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t money : values) {
        SaveStore writer = SaveStore::OpenWriter("Player");
        writer.Write("Money", money);
        writer.Commit();
        EXPECT_EQ(SavedText(), R"({"Money":)" + std::to_string(money) + "}");
        EXPECT_EQ(SaveStore::OpenReader("Player").Read<std::int64_t>("Money"), money);
    }
}

TEST_F(SaveStoreTest, NumbersReadInEitherFormForEveryNumericType) {
    // What counts is the value and not its spelling: 0.0 and -3.0 read as integers because they
    // are whole, 1e3 reads as 1000, and 3000000000 reads as a float, which can hold it exactly.
    PlaceFile(R"({"whole":0,"decimal":0.0,"seven":7,"minusThree":-3.0,"big":3000000000,"exp":1e3})");
    const SaveStore reader = SaveStore::OpenReader("Player");
    EXPECT_EQ(reader.Read<float>("whole"), 0.0f);
    EXPECT_EQ(reader.Read<std::int32_t>("decimal"), 0);
    EXPECT_EQ(reader.Read<std::int64_t>("decimal"), 0);
    EXPECT_EQ(reader.Read<double>("seven"), 7.0);
    EXPECT_EQ(reader.Read<std::int32_t>("minusThree"), -3);
    EXPECT_EQ(reader.Read<std::int64_t>("big"), 3'000'000'000);
    EXPECT_EQ(reader.Read<float>("big"), 3e9f);
    EXPECT_EQ(reader.Read<std::int32_t>("exp"), 1000);
}

TEST_F(SaveStoreTest, AnAbsentKeyOrAValueOfTheWrongKindIsAnErrorNamingFileKeyAndProblem) {
    // The two literals join into one object. Its numbers sit just past the limits: -2147483649 is
    // one below the 32-bit range and 9223372036854775808 one above the signed 64-bit range.
    const std::filesystem::path file = PlaceFile(
        R"({"text":"x","flag":true,"list":[1],"half":2.5,"big":3000000000,"huge":1e19,)"
        R"("unsigned":9223372036854775808,"low":-2147483649,"tooFar":1e39,"number":5,"nothing":null})");
    const SaveStore reader = SaveStore::OpenReader("Player");
    struct Case {
        // The read is kept as a callable so that it runs later, inside ThrownMessage. It refers to
        // the reader by reference, which therefore must outlive the table.
        std::function<void()> read;
        std::string problem;
    };
    // The checks go from absence to kind to value: a string is refused for its kind, 2.5 for not
    // being whole, and 3000000000 for its range. A null counts as a value of the wrong kind, not
    // as an absent key.
    const Case cases[] = {
        {[&] { reader.Read<std::int32_t>("Money"); }, "key 'Money' is absent"},
        {[&] { reader.Read<std::int32_t>("text"); }, "key 'text' holds a string, not a 32-bit integer"},
        {[&] { reader.Read<float>("flag"); }, "key 'flag' holds a boolean, not a 32-bit float"},
        {[&] { reader.Read<std::int64_t>("list"); }, "key 'list' holds an array, not a 64-bit integer"},
        {[&] { reader.Read<std::int32_t>("half"); },
         "key 'half' holds 2.5, not a whole number for a 32-bit integer"},
        {[&] { reader.Read<std::int32_t>("big"); },
         "key 'big' holds 3000000000, out of range for a 32-bit integer"},
        {[&] { reader.Read<std::int32_t>("low"); },
         "key 'low' holds -2147483649, out of range for a 32-bit integer"},
        {[&] { reader.Read<std::int64_t>("huge"); },
         "key 'huge' holds 1e+19, out of range for a 64-bit integer"},
        {[&] { reader.Read<std::int64_t>("unsigned"); }, "out of range for a 64-bit integer"},
        {[&] { reader.Read<float>("tooFar"); }, "key 'tooFar' holds 1e+39, out of range for a 32-bit float"},
        {[&] { reader.Read<std::string>("number"); }, "key 'number' holds 5, not a string"},
        {[&] { reader.Read<double>("nothing"); }, "key 'nothing' holds null, not a 64-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const std::string message = Testing::ThrownMessage(c.read);
        EXPECT_THAT(message, HasSubstr(fmt::format("'{}'", file.string())));
        EXPECT_THAT(message, HasSubstr(c.problem));
    }
    // A failed read leaves the reader usable.
    EXPECT_EQ(reader.Read<std::string>("text"), "x");
}

// Unlike a writer, a reader does not take a missing file for an empty one.
TEST_F(SaveStoreTest, AReaderNeedsTheFile) {
    EXPECT_EQ(Testing::ThrownMessage([] { SaveStore::OpenReader("Player"); }),
              "Save file '" + SaveStore::PathOf("Player").string() + "' does not exist");
}

TEST_F(SaveStoreTest, ACorruptFileIsAnErrorForReaderAndWriterAndIsNeverOverwritten) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // An empty file is damaged, not new: a writer starts empty when the file is missing, but not
    // when it has no text. 1e400 is too large for a double and counts as a parse error. The last
    // three are valid JSON, but the top level must be an object.
    const Case cases[] = {
        {"", "does not parse"},
        {R"({"MapLevel":)", "does not parse"},
        {"{\"MapLevel\":1} trailing", "does not parse"},
        {R"({"Money":1e400})", "does not parse"},
        {"[1,2]", "holds an array, not a JSON object"},
        {"null", "holds null, not a JSON object"},
        {"42", "holds 42, not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::filesystem::path file = PlaceFile(c.text);
        // The writer must refuse too; if it started empty instead, its next Commit would wipe out
        // the player's data.
        for (const SaveStore::Access access : {SaveStore::Access::Read, SaveStore::Access::Write}) {
            const std::string message = Testing::ThrownMessage([&] { SaveStore store(file, access); });
            EXPECT_THAT(message, HasSubstr("Save file '" + file.string() + "'"));
            EXPECT_THAT(message, HasSubstr(c.problem));
        }
        EXPECT_EQ(SavedText(), c.text);
    }
}

TEST_F(SaveStoreTest, MisuseIsRefusedLoudly) {
    PlaceFile("{}");
    SaveStore reader = SaveStore::OpenReader("Player");
    EXPECT_THAT(Testing::ThrownMessage([&] { reader.Write("MapLevel", 1); }),
                HasSubstr("key 'MapLevel' cannot be written: the file was opened for reading"));
    EXPECT_THAT(Testing::ThrownMessage([&] { reader.Commit(); }), HasSubstr("opened for reading"));

    SaveStore writer = SaveStore::OpenWriter("Player");
    // JSON has no form for NaN or infinity, so the refusal comes at the write and not at the
    // commit.
    EXPECT_THAT(Testing::ThrownMessage([&] { writer.Write("LevelDistance", std::nanf("")); }),
                HasSubstr("key 'LevelDistance' cannot hold the float nan"));
    EXPECT_THROW(writer.Write("Speed", std::numeric_limits<double>::infinity()), Platform::Error);
    // The byte 0xff occurs nowhere in valid UTF-8.
    EXPECT_THAT(Testing::ThrownMessage([&] { writer.Write("Name", "\xff"); }), HasSubstr("not UTF-8"));
    // The refused writes must have left nothing behind in the writer, so the commit saves the
    // object as empty as it was.
    writer.Commit();
    EXPECT_EQ(SavedText(), "{}");
}

TEST_F(SaveStoreTest, TextValuesRoundTrip) {
    SaveStore writer = SaveStore::OpenWriter("Player");
    writer.Write("Name", "Zoë \"Z\"");
    writer.Write("Scale", 0.25);
    writer.Commit();
    // The quotes inside the text are escaped, while the letter outside ASCII is saved as it is.
    EXPECT_EQ(SavedText(), R"({"Name":"Zoë \"Z\"","Scale":0.25})");
    const SaveStore reader = SaveStore::OpenReader("Player");
    EXPECT_EQ(reader.Read<std::string>("Name"), "Zoë \"Z\"");
    EXPECT_EQ(reader.Read<double>("Scale"), 0.25);
}

TEST_F(SaveStoreTest, CommitGoesThroughTheFileLayerAndAFailureKeepsTheOldFile) {
    PlaceFile(R"({"Money":1})");
    Testing::FaultyFileSystem layer;
    // Set before the store is opened, so its read and its commit both go through the layer. The
    // layer is declared first because it must outlive the scope.
    const auto scope = Platform::FileSystem::Replace(layer);
    // The first rename fails. By then the new text has been written elsewhere, so the old file
    // must still be whole.
    layer.FailStep(Platform::FileSystem::Step::Rename, 1, ENOSPC);
    SaveStore writer = SaveStore::OpenWriter("Player");
    writer.Write("Money", std::int64_t{2});
    EXPECT_THAT(Testing::ThrownMessage([&] { writer.Commit(); }),
                HasSubstr("Cannot write '" + SaveStore::PathOf("Player").string() + "': rename failed"));
    EXPECT_EQ(SavedText(), R"({"Money":1})");
    // The file meant to take the old one's place must be cleaned up after the failure.
    EXPECT_EQ(m_Dir.Names("Saves"), std::vector<std::string>{"Player.json"});
}

TEST_F(SaveStoreTest, AnUnreadableFileIsAnErrorNamingIt) {
    PlaceFile("{}");
    Testing::FaultyFileSystem layer;
    const auto scope = Platform::FileSystem::Replace(layer);
    // The file exists but cannot be read. A writer must not treat that like a missing file, since
    // starting empty would lose the old values at the next commit.
    layer.FailStep(Platform::FileSystem::Step::Read, 1, EIO);
    EXPECT_EQ(Testing::ThrownMessage([] { SaveStore::OpenWriter("Player"); }),
              "Cannot read '" + SaveStore::PathOf("Player").string() + "': Input/output error");
}

TEST_F(SaveStoreTest, AFileNestedDeeperThanTheLimitIsRefusedBeforeAnythingIsWritten) {
    // One level below the limit still reads and saves; a deeper member is refused when the store opens,
    // so no commit ever has to write what it could not.
    const auto nested = [](int depth) {
        // The object itself is one level, so depth 64 means 63 opening and 63 closing brackets
        // around nothing.
        return R"({"MapLevel":2,"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    PlaceFile(nested(SaveStore::MaxDepth));
    SaveStore writer = SaveStore::OpenWriter("Player");
    writer.Write("MapLevel", 3);
    writer.Commit();
    EXPECT_EQ(SaveStore::OpenReader("Player").Read<std::int32_t>("MapLevel"), 3);

    // Tries one level past the limit and a depth far beyond it, which must end in the same error
    // instead of exhausting the stack.
    for (const int depth : {SaveStore::MaxDepth + 1, 100'000}) {
        SCOPED_TRACE(depth);
        const std::string text = nested(depth);
        const std::filesystem::path file = PlaceFile(text);
        for (const SaveStore::Access access : {SaveStore::Access::Read, SaveStore::Access::Write}) {
            const std::string message = Testing::ThrownMessage([&] { SaveStore store(file, access); });
            EXPECT_THAT(message, HasSubstr("Save file '" + file.string() + "'"));
            EXPECT_THAT(message, HasSubstr("nested more than 64 deep"));
        }
        EXPECT_EQ(SavedText(), text);
    }
    // The same with objects in place of arrays, since nesting through members has to count as
    // well.
    std::string objects;
    for (int i = 0; i < 100'000; ++i)
        objects += R"({"a":)";
    objects += "1" + std::string(100'000, '}');
    EXPECT_THAT(Testing::ThrownMessage([&] { SaveStore(PlaceFile(objects), SaveStore::Access::Write); }),
                HasSubstr("nested more than 64 deep"));
}

TEST_F(SaveStoreTest, ManyMembersReadInOrderAndARepeatedNameKeepsItsFirstPlaceWithTheLastValue) {
    std::string text = "{";
    // Each round leaves a trailing comma, which the text added after the loop needs in front of
    // its first member.
    for (int i = 0; i < 60'000; ++i)
        text += fmt::format(R"("k{}":{},)", i, i);
    // k7 appears for the second time here. The value -1 must win, but at the place of the first
    // k7, between k6 and k8. This differs from Write, which moves a key to the end.
    text += R"("k7":-1,"MapLevel":4})";
    PlaceFile(text);
    const SaveStore reader = SaveStore::OpenReader("Player");
    EXPECT_EQ(reader.Read<std::int32_t>("k59999"), 59'999);
    EXPECT_EQ(reader.Read<std::int32_t>("k7"), -1);
    SaveStore writer = SaveStore::OpenWriter("Player");
    writer.Write("MapLevel", 5);
    writer.Commit();
    const std::string saved = SavedText();
    // The brace, four members of seven characters and the next quote make 30 characters.
    EXPECT_EQ(saved.substr(0, 30), R"({"k0":0,"k1":1,"k2":2,"k3":3,")");
    EXPECT_NE(saved.find(R"("k6":6,"k7":-1,"k8":8,)"), std::string::npos);
    // These 28 characters are the last numbered member and MapLevel with the closing brace.
    // MapLevel was last already, so rewriting it does not change the order.
    EXPECT_EQ(saved.substr(saved.size() - 28), R"("k59999":59999,"MapLevel":5})");
}

TEST_F(SaveStoreTest, OnlyARegularFileUpToTheReadLimitIsRead) {
    const std::filesystem::path file = SaveStore::PathOf("Player");
    // The value alone fills the read limit, and the eight characters around it take the file past
    // it.
    PlaceFile(R"({"x":")" + std::string(Platform::FileSystem::ReadLimit, 'a') + R"("})");
    EXPECT_EQ(Testing::ThrownMessage([] { SaveStore::OpenReader("Player"); }),
              "Cannot read '" + file.string() + "': it is larger than 1 MiB");

    // A device that never ends and a pipe that no one writes are refused at once.
    std::filesystem::remove(file);
    // The link is followed, so the check applies to the device behind it. Reading until the end
    // would not finish here.
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(Testing::ThrownMessage([] { SaveStore::OpenWriter("Player"); }),
              "Cannot read '" + file.string() + "': it is not a regular file");
    std::filesystem::remove(file);
    // An ordinary open for reading would block until someone opened the pipe for writing, so a
    // missing check would show as a test that hangs.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(Testing::ThrownMessage([] { SaveStore::OpenReader("Player"); }),
              "Cannot read '" + file.string() + "': it is not a regular file");
}

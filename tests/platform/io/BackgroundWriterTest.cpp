#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/BackgroundWriter.h"
#include "support/AllocationCounter.h"
#include "support/FaultyFileSystem.h"
#include "support/GatedFileSystem.h"
#include "support/TempDir.h"

using Platform::BackgroundWriter;
using testing::HasSubstr;

namespace {

std::vector<BackgroundWriter::Outcome> Outcomes(BackgroundWriter& writer) {
    std::vector<BackgroundWriter::Outcome> outcomes;
    writer.TakeOutcomes(outcomes);
    return outcomes;
}

} // namespace

TEST(BackgroundWriterTest, WithoutItsThreadEachWriteIsDoneAndToldOnReturn) {
    const Testing::TempDir dir;
    Testing::FaultyFileSystem files;
    BackgroundWriter writer;
    writer.Write(files, dir.Path() / "a.json", "one");
    EXPECT_EQ(dir.Read("a.json"), "one");
    std::string text;
    EXPECT_FALSE(writer.PendingText(dir.Path() / "a.json", text));

    // The sync comes before the rename, so this write fails while "one" is still the text of the
    // file.
    files.FailStep(Testing::FaultyFileSystem::Step::Sync);
    writer.Write(files, dir.Path() / "a.json", "two");
    EXPECT_EQ(dir.Read("a.json"), "one");
    const std::vector<BackgroundWriter::Outcome> outcomes = Outcomes(writer);
    // No outcomes were taken between the two writes, so the success and the failure are both
    // waiting, in call order.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].error, "");
    EXPECT_THAT(outcomes[1].error, HasSubstr((dir.Path() / "a.json").string()));
    EXPECT_TRUE(Outcomes(writer).empty()) << "each outcome is told once";
}

TEST(BackgroundWriterTest, OnItsThreadWritesGoInOrderAndTheNewestTextStandsForTheFileUntilWritten) {
    const Testing::TempDir dir;
    const std::filesystem::path a = dir.Write("a.json", "old");
    const std::filesystem::path b = dir.Path() / "b.json";
    Testing::GatedFileSystem files;
    BackgroundWriter writer;
    writer.StartThread();
    writer.Write(files, a, "a1");
    // Wait until the thread is stopped at the gate with "a1"; the next two writes then surely
    // queue up behind it.
    files.AwaitHeldWrite();
    writer.Write(files, b, "b1");
    writer.Write(files, a, "a2");

    std::string text;
    // Two texts for this file are waiting now, "a1" at the gate and "a2" in the queue, and the
    // newer one must be given.
    ASSERT_TRUE(writer.PendingText(a, text));
    EXPECT_EQ(text, "a2");
    ASSERT_TRUE(writer.PendingText(b, text));
    EXPECT_EQ(text, "b1");
    EXPECT_EQ(dir.Read("a.json"), "old") << "nothing is written while the gate holds";
    EXPECT_TRUE(Outcomes(writer).empty());

    files.Open();
    writer.WaitForAll();
    EXPECT_EQ(dir.Read("a.json"), "a2");
    EXPECT_EQ(dir.Read("b.json"), "b1");
    EXPECT_FALSE(writer.PendingText(a, text));
    const std::vector<BackgroundWriter::Outcome> outcomes = Outcomes(writer);
    // The second write of the same file does not swallow the first: three writes give three
    // outcomes, in the order a, b, a.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].file, a);
    EXPECT_EQ(outcomes[1].file, b);
    EXPECT_EQ(outcomes[2].file, a);
    for (const BackgroundWriter::Outcome& outcome : outcomes)
        EXPECT_EQ(outcome.error, "");
}

TEST(BackgroundWriterTest, AFailureOnItsThreadIsToldOnTheGameThreadAndTheEndWaitsForEveryWrite) {
    const Testing::TempDir dir;
    const std::filesystem::path a = dir.Write("a.json", "old");
    Testing::FaultyFileSystem files;
    // The fault is used up by the first write, so the later ones succeed.
    files.FailStep(Testing::FaultyFileSystem::Step::Rename);
    std::vector<BackgroundWriter::Outcome> outcomes;
    {
        BackgroundWriter writer;
        writer.StartThread();
        writer.Write(files, a, "lost");
        // Without this wait the failure might not be in the list yet when the outcomes are taken.
        writer.WaitFor(a);
        outcomes = Outcomes(writer);
        // Nothing waits for these two writes; the writer's destructor at the end of the block has
        // to finish them.
        writer.Write(files, a, "kept");
        writer.Write(files, dir.Path() / "b.json", "also kept");
    }
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_THAT(outcomes[0].error, HasSubstr(a.string()));
    EXPECT_EQ(dir.Read("a.json"), "kept");
    EXPECT_EQ(dir.Read("b.json"), "also kept");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary file left";
}

namespace {

// A gated file layer that keeps, in order, the text of every write that reached it.
class RecordingFileSystem : public Testing::GatedFileSystem {
public:
    std::vector<std::string> written;

protected:
    std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& count) override {
        const std::error_code error = GatedFileSystem::WriteSome(descriptor, bytes, count);
        written.emplace_back(bytes.substr(0, count));
        return error;
    }
};

} // namespace

// While a write is under way, saves handed in one after another replace each other: of a run of saves
// of one file only the last reaches the disk. A save of another file in between keeps the one before it,
// so the disk passes only through states the saves in their order would pass through.
TEST(BackgroundWriterTest, OfSavesOfOneFileInARowWhileAWriteIsUnderWayOnlyTheLastIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> saves; // file, text; the first is held
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"one file", {{"a", "a0"}, {"a", "a1"}, {"a", "a2"}, {"a", "a3"}}, {"a0", "a3"}},
        {"another file between",
         {{"a", "a0"}, {"a", "a1"}, {"b", "b1"}, {"a", "a2"}, {"a", "a3"}, {"b", "b2"}},
         {"a0", "a1", "b1", "a3", "b2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Testing::TempDir dir;
        RecordingFileSystem files;
        BackgroundWriter writer;
        writer.StartThread();
        for (const auto& [file, text] : c.saves) {
            writer.Write(files, dir.Path() / file, text);
            files.AwaitHeldWrite();
        }
        std::string pending;
        ASSERT_TRUE(writer.PendingText(dir.Path() / "a", pending));
        EXPECT_EQ(pending, "a3") << "the newest text stands for the file";

        files.Open();
        writer.WaitForAll();
        EXPECT_EQ(files.written, c.written);
        EXPECT_EQ(files.Calls(Testing::FaultyFileSystem::Step::Sync), static_cast<int>(c.written.size()));
        EXPECT_EQ(dir.Read("a"), "a3");
        const std::vector<BackgroundWriter::Outcome> outcomes = Outcomes(writer);
        ASSERT_EQ(outcomes.size(), c.written.size()) << "a replaced save has no outcome of its own";
        for (const BackgroundWriter::Outcome& outcome : outcomes)
            EXPECT_EQ(outcome.error, "");
    }
}

// A save that a later one replaced is told neither as written nor as failed: the later one's outcome is
// its own, so a failure of the last is told, and an earlier failure is taken back only by a write that
// reached the disk.
TEST(BackgroundWriterTest, TheOutcomeOfReplacedSavesIsTheOutcomeOfTheSaveThatReplacedThem) {
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(failing == 1 ? "the held write fails" : "the last write fails");
        const Testing::TempDir dir;
        const std::filesystem::path a = dir.Write("a.json", "old");
        Testing::GatedFileSystem files;
        files.FailStep(Testing::FaultyFileSystem::Step::Rename, failing);
        BackgroundWriter writer;
        writer.StartThread();
        writer.Write(files, a, "a0");
        files.AwaitHeldWrite();
        writer.Write(files, a, "a1");
        writer.Write(files, a, "a2");
        EXPECT_TRUE(Outcomes(writer).empty()) << "nothing is told before a write is done";
        files.Open();
        writer.WaitForAll();

        const std::vector<BackgroundWriter::Outcome> outcomes = Outcomes(writer);
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0].error.empty(), failing != 1);
        EXPECT_EQ(outcomes[1].error.empty(), failing != 2);
        EXPECT_THAT(outcomes[failing - 1].error, HasSubstr(a.string()));
        EXPECT_EQ(dir.Read("a.json"), failing == 1 ? "a2" : "a0");
    }
}
// A write handed over in a reused buffer, into a slot kept for its file, allocates nothing on the game's
// thread, whatever other files were written before.
TEST(BackgroundWriterTest, AWriteOfAFileWithASlotKeptForItAllocatesNothingOnTheCallingThread) {
    const Testing::TempDir dir;
    const std::filesystem::path a = dir.Path() / "a-file-name-longer-than-short-strings.json";
    Testing::FaultyFileSystem files;
    BackgroundWriter writer;
    writer.StartThread();
    std::string text(200, 'x');
    for (int round = 0; round < 3; ++round) {
        // Another file's write takes a free slot, maybe the one of the last write of `a`.
        writer.Write(files, dir.Path() / "b.json", "b");
        writer.WaitForAll();
        writer.KeepSlot(a);
        text.assign(100 + round, 'y');
        Testing::AllocationCounter counter;
        counter.Start();
        writer.WriteReusing(files, a, text);
        counter.Stop();
        if (Testing::AllocationCounter::Available()) {
            EXPECT_EQ(counter.Count(), 0u) << "round " << round;
        }
        writer.WaitForAll();
        EXPECT_EQ(dir.Read(a.filename().string()), std::string(100 + round, 'y'));
    }
    EXPECT_EQ(Outcomes(writer).size(), 6u);
}

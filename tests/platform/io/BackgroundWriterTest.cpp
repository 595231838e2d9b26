/*
 * Checks a writer that saves text files either inside the Write call itself or, once StartThread
 * has run, on a thread of its own. The tests write into a temporary folder, then compare the files
 * on disk with the outcomes the writer has collected, where an empty error means success. File
 * systems that fail or hold on request make the failures and the waiting repeatable, so the checks
 * do not depend on timing.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/BackgroundWriter.h"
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

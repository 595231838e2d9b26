/*
 * Checks that a file is replaced completely or not at all: the text goes into a temporary file,
 * which is synced, closed and renamed over the target, and then the folder is synced. Faults are
 * set at single steps, after which the tests look at the error message, the target's text and the
 * names left in the folder. Up to and including the rename a failure must keep the old text; after
 * it the new text is in place. The remaining tests cover reading, looking up, creating folders and
 * swapping the file system in use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/io/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThrownMessage.h"

using Platform::FileSystem;
using Step = FileSystem::Step;
using testing::HasSubstr;

namespace {

class FileSystemTest : public testing::Test {
protected:
    // Writes the new text through the layer and returns the one error message it must throw.
    std::string FailedWriteMessage(FileSystem& layer) {
        return Testing::ThrownMessage([&] { layer.WriteAtomic(m_File, "new text"); });
    }

    Testing::TempDir m_Dir;
    // Must be declared after m_Dir, because members are initialised in that order and this one
    // writes through it.
    std::filesystem::path m_File = m_Dir.Write("save.json", "old text");
};

const std::vector<std::string> OnlyTheOldFile{"save.json"};

} // namespace

TEST_F(FileSystemTest, WriteAtomicCreatesOrReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    Testing::FaultyFileSystem layer;
    layer.WriteAtomic(m_File, "{}");
    EXPECT_EQ(m_Dir.Read("save.json"), "{}");
    layer.WriteAtomic(m_Dir.Path() / "other.json", std::string(100000, 'x'));
    EXPECT_EQ(m_Dir.Read("other.json"), std::string(100000, 'x'));
    EXPECT_EQ(m_Dir.Names(), (std::vector<std::string>{"other.json", "save.json"}));
    // Two files were written, so these steps ran twice. The write step is not listed because one
    // text may take several write calls.
    for (const Step step : {Step::OpenTemp, Step::Sync, Step::Close, Step::Rename, Step::SyncFolder})
        EXPECT_EQ(layer.Calls(step), 2) << FileSystem::StepName(step);
    // Removing is for cleaning up after a failure; here the rename has already taken the temporary
    // file away.
    EXPECT_EQ(layer.Calls(Step::Remove), 0);
}

TEST_F(FileSystemTest, AFailingStepBeforeTheRenameKeepsTheOldFileAndRemovesTheTemporaryOne) {
    // The folder sync is not in this list, since it comes after the rename and has a different
    // result, tested below.
    for (const Step step : {Step::OpenTemp, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(FileSystem::StepName(step));
        Testing::FaultyFileSystem layer;
        layer.FailStep(step, 1, EIO);
        const std::string message = FailedWriteMessage(layer);
        EXPECT_THAT(message, HasSubstr(m_File.string()));
        EXPECT_THAT(message,
                    HasSubstr(std::string(FileSystem::StepName(step)) + " failed: Input/output error"));
        EXPECT_EQ(layer.Calls(step), 1) << "a failing step is never retried";
        // A failure must end the sequence, so the rename is reached only when it is the failing
        // step itself.
        EXPECT_EQ(layer.Calls(Step::Rename), step == Step::Rename ? 1 : 0);
        EXPECT_EQ(m_Dir.Read("save.json"), "old text");
        EXPECT_EQ(m_Dir.Names(), OnlyTheOldFile);
    }
}

TEST_F(FileSystemTest, AFailingFolderSyncReportsTheErrorWithTheNewTextInPlace) {
    Testing::FaultyFileSystem layer;
    // By now the rename is done and the old text is gone. The error is still reported, because
    // without the folder sync the new name might not survive a power loss.
    layer.FailStep(Step::SyncFolder, 1, EIO);
    EXPECT_THAT(FailedWriteMessage(layer), HasSubstr("fsync folder failed: Input/output error"));
    EXPECT_EQ(layer.Calls(Step::SyncFolder), 1);
    EXPECT_EQ(m_Dir.Read("save.json"), "new text");
    EXPECT_EQ(m_Dir.Names(), OnlyTheOldFile);
}

TEST_F(FileSystemTest, AFullDiskShowsAsAFailedWriteAfterAShortOne) {
    Testing::FaultyFileSystem layer;
    // Three of the 8 bytes of "new text" fit: the first write is short, and the second, for the
    // remaining 5, finds no space. That makes the two calls expected below.
    layer.SetDiskSpace(3);
    EXPECT_THAT(FailedWriteMessage(layer), HasSubstr("write failed: No space left on device"));
    EXPECT_EQ(layer.Calls(Step::Write), 2);
    EXPECT_EQ(m_Dir.Read("save.json"), "old text");
    EXPECT_EQ(m_Dir.Names(), OnlyTheOldFile);
}

TEST_F(FileSystemTest, AReadOnlyFolderRefusesTheWriteButStillReads) {
    Testing::FaultyFileSystem layer;
    layer.SetReadOnlyFolder(m_Dir.Path());
    EXPECT_THAT(FailedWriteMessage(layer), HasSubstr("open temporary file failed: Read-only file system"));
    EXPECT_EQ(layer.ReadText(m_File), "old text");
    // The folder is already there, so nothing needs to be written and the call succeeds even in a
    // read-only place.
    EXPECT_NO_THROW(layer.CreateFolders(m_Dir.Path()));
    EXPECT_THROW(layer.CreateFolders(m_Dir.Path() / "Saves"), Platform::Error);
}

TEST_F(FileSystemTest, AFailingCleanUpIsLoggedAndTheFirstErrorStillThrown) {
    Testing::LogCapture log;
    Testing::FaultyFileSystem layer;
    layer.FailStep(Step::Sync);
    // With both faults set, the sync error must be the one thrown; the failed removal goes only to
    // the log, so it cannot hide the cause.
    layer.FailStep(Step::Remove);
    EXPECT_THAT(FailedWriteMessage(layer), HasSubstr("fsync failed"));
    EXPECT_TRUE(log.Contains("Cannot remove the temporary file"));
    EXPECT_EQ(m_Dir.Read("save.json"), "old text");
}

TEST_F(FileSystemTest, ReadsAndLooksUpFilesAndNamesTheFileWhenItCannot) {
    FileSystem& layer = FileSystem::Current();
    EXPECT_EQ(layer.ReadText(m_File), "old text");
    EXPECT_TRUE(layer.Exists(m_File));
    EXPECT_FALSE(layer.Exists(m_Dir.Path() / "none.json"));
    // The parent here is a file and not a folder; that must count as absent and not raise an
    // error.
    EXPECT_FALSE(layer.Exists(m_File / "below-a-file"));
    const std::filesystem::path missing = m_Dir.Path() / "none.json";
    EXPECT_EQ(Testing::ThrownMessage([&] { layer.ReadText(missing); }),
              "Cannot read '" + missing.string() + "': No such file or directory");
    // On Linux a folder can be opened for reading and fails only when it is read, so this is a
    // different case from a missing file.
    EXPECT_THROW(layer.ReadText(m_Dir.Path()), Platform::Error);
}

TEST_F(FileSystemTest, CreateFoldersMakesTheWholeChainAndFailsOnAFileInTheWay) {
    FileSystem& layer = FileSystem::Current();
    layer.CreateFolders(m_Dir.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir.Path() / "a" / "b"));
    EXPECT_NO_THROW(layer.CreateFolders(m_Dir.Path() / "a" / "b"));
    // A plain file stands where a parent folder is needed, so the chain cannot be made.
    EXPECT_THROW(layer.CreateFolders(m_File / "c"), Platform::Error);
}

TEST_F(FileSystemTest, AMissingFolderCannotBeReadOrMade) {
    Testing::FaultyFileSystem layer;
    const std::filesystem::path folder = m_Dir.Path() / "gone";
    layer.SetMissingFolder(folder);
    EXPECT_FALSE(layer.Exists(folder / "save.json"));
    EXPECT_THROW(layer.CreateFolders(folder), Platform::Error);
    EXPECT_THROW(layer.WriteAtomic(folder / "save.json", "x"), Platform::Error);
    // The fault covers the one folder; files beside it are still found.
    EXPECT_TRUE(layer.Exists(m_File));
}

TEST_F(FileSystemTest, ReplaceSwapsTheCurrentLayerForItsScope) {
    FileSystem& original = FileSystem::Current();
    Testing::FaultyFileSystem outer;
    Testing::FaultyFileSystem inner;
    {
        const auto outerScope = FileSystem::Replace(outer);
        {
            // The scopes nest like a stack: the end of the inner one must bring back the outer
            // layer, not the original.
            const auto innerScope = FileSystem::Replace(inner);
            EXPECT_EQ(&FileSystem::Current(), &inner);
        }
        EXPECT_EQ(&FileSystem::Current(), &outer);
    }
    EXPECT_EQ(&FileSystem::Current(), &original);
}

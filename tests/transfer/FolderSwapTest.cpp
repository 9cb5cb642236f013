/*
 * Tests the folder operations that put a backup folder in place, then the whole-file reader, all
 * inside a scratch folder. The first test is one sequence, and each step relies on what the
 * previous one left: two refused renames onto an existing target, a swap, removal of the
 * swapped-out folder, then a rename onto the freed path.
 */
#include "platform/FolderSwap.h"
#include "platform/LocalFiles.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The steps that put a backup folder in place: a rename never replaces what
// appeared at the target, empty or not; a swap exchanges two folders.
TEST(FolderSwap, ARenameNeverReplacesAndASwapExchanges) {
    ScratchFolder dir;
    const fs::path written = dir.path() / "written";
    const fs::path target = dir.path() / "target";
    WriteText(written / "new", "new");
    // The first pass leaves target empty and the second adds a file, so the refusal does not
    // depend on what the target holds.
    for (const bool holdsSomething : {false, true}) {
        fs::create_directories(target);
        if (holdsSomething)
            WriteText(target / "old", "old");
        EXPECT_EQ(RenameFolderNoReplace(written.string(), target.string()),
                  RenameOutcome::TargetExists);
        EXPECT_EQ(fs::exists(target / "old"), holdsSomething);
        EXPECT_TRUE(fs::exists(written / "new"));
    }
    // After the second pass target holds old, so the swap leaves new in target and old in written.
    ASSERT_TRUE(ExchangeFolders(written.string(), target.string()));
    EXPECT_TRUE(fs::exists(target / "new"));
    EXPECT_TRUE(fs::exists(written / "old"));
    RemoveTree(written.string());
    EXPECT_EQ(KindOfPath(written.string()), PathKind::Missing);
    // Written is gone and target still holds new, so this rename succeeds and carries new back
    // under the written path.
    EXPECT_EQ(RenameFolderNoReplace(target.string(), written.string()), RenameOutcome::Done);
    EXPECT_EQ(FolderEntries(written.string()), std::vector<std::string>{"new"});
}

TEST(LocalFiles, AFileIsReadWholeUpToItsLimitOrSaysWhyNot) {
    ScratchFolder dir;
    WriteText(dir.path() / "four", "four");
    EXPECT_EQ(ReadFileWhole((dir.path() / "four").string(), 4).bytes, (Bytes{'f', 'o', 'u', 'r'}));
    // Four bytes against a limit of 4 are read whole; against a limit of 3 they are refused as
    // TooLarge.
    EXPECT_EQ(ReadFileWhole((dir.path() / "four").string(), 3).problem, ReadProblem::TooLarge);
    EXPECT_EQ(ReadFileWhole((dir.path() / "none").string(), 3).problem, ReadProblem::Missing);
    EXPECT_EQ(ReadFileWhole(dir.path().string(), 3).problem, ReadProblem::NotRegular);
}

} // namespace

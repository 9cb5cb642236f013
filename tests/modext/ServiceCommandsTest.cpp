/*
 * Tests four service commands run through the ModextTest fixture, and the pure functions behind
 * one of them. Button4Click totals the sizes of files 0 to 31 of section 18. Button8Click merges a
 * chosen library list with the reference list kReferenceListName from the working directory, using
 * MergeLibraryLists and EntryKey, and writes the result beside the chosen file. Button9Click
 * uploads a binary into file 17/19, and ButtonCli erases that file. The fixture records the phone
 * calls, the UI events and the slot-menu flag, whose value at each InitGBPMode goes into
 * flagAtInit.
 */
#include "modext/LibraryListMerge.h"
#include "modext/SectionTotal.h"
#include "modext/ServiceSlot.h"
#include "tests/modext/ModextFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Lines = std::vector<std::string>;

// One session that asks the size of files 0 to 31 of section 18, in order.
Calls SizeCalls() {
    Calls calls{"InitGBPMode(1)"};
    for (int f = 0; f < 32; ++f)
        calls.push_back("GetNVMFileSize(18," + std::to_string(f) + ")");
    calls.push_back("EndGBPMode()");
    return calls;
}

class SectionTotal : public ModextTest {};

TEST_F(SectionTotal, AddsThePositiveSizesOfFiles0To31) {
    // Only positive sizes count: 100 + 2000 + 7 = 2107. The empty file 10, the negative results of
    // files 11 and 12, and file 32 add nothing.
    phone.setFile(18, 0, BytePattern(100));
    phone.setFile(18, 9, BytePattern(2000));
    phone.setFile(18, 31, BytePattern(7));
    phone.setFile(18, 32, BytePattern(5000)); // outside the range
    phone.setFile(18, 10, {});
    phone.sizeResults[{18, 11}] = -153;
    phone.sizeResults[{18, 12}] = -5;
    EXPECT_TRUE(run(Button4Click));
    EXPECT_EQ(phone.calls, SizeCalls());
    EXPECT_EQ(ui.events, Calls{"message::Total Section 18xx size = 2107"});
}

TEST_F(SectionTotal, NeitherClearsNorSetsTheFlag) {
    // For both values, the flag seen at InitGBPMode equals the flag set before the run, and the
    // run leaves it unchanged.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        state.slotMenuEnabled = flag;
        flagAtInit.clear();
        run(Button4Click);
        EXPECT_EQ(flagAtInit, std::vector<bool>{flag});
        EXPECT_EQ(state.slotMenuEnabled, flag);
    }
    EXPECT_EQ(ui.events, (Calls{"message::Total Section 18xx size = 0",
                                "message::Total Section 18xx size = 0"}));
}

// Two INT32_MAX sizes give 2 × 2147483647 = 4294967294, so the total is kept wider than 32 bits.
TEST_F(SectionTotal, SizesThatOverflow32BitsStillAddUp) {
    phone.sizeResults[{18, 1}] = std::numeric_limits<int32_t>::max();
    phone.sizeResults[{18, 2}] = std::numeric_limits<int32_t>::max();
    run(Button4Click);
    EXPECT_EQ(ui.events, Calls{"message::Total Section 18xx size = 4294967294"});
}

TEST_F(SectionTotal, ASessionFailureAsksNothing) {
    // With the session refused, no size is asked and EndGBPMode is not called.
    phone.initResults = {-1};
    run(Button4Click);
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    EXPECT_EQ(ui.events, Calls{"message:ERROR:Can't Init GPB Mode"});
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The key starts one past the first blank, or at the start of the line when there is none. Its
// length is the line length minus 2 minus the index of the "#" in the first " #", and that index
// counts as 0 when there is none. A length of zero or less gives an empty key, and a length
// running past the end stops there. In "x #1234567" the key starts at 2, the "#" is at 2, and 10 −
// 2 − 2 = 6 characters give "#12345".
TEST(EntryKey, CutsTheKeyByTheBlankAndTheCommentMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"A0001234 strlen", "strlen"},
        {"A0001234 strlen #12", "s"}, // len 19, " #" at 16: count 1
        {"A0001234 strlen_long_name #12", "s"},
        {"A0001234 strlen #1234567", "strlen"},
        {"A0001234 strlen #123456789", "strlen #"}, // the count follows the comment's length
        {"A0001234 strlen #", ""},                  // count -1
        {"A0001234", "A00012"},                     // no blank: from the start, len - 2 characters
        {"abc", "a"},
        {"ab", ""},
        {"", ""},
        {"abc ", ""}, // the key would start past the end
        {"x #1234567", "#12345"},
        {" #", ""},
        {"a b c", "b c"},
        {"A0 name\t#x", "name\t#x"}, // only a blank before "#" marks a comment
    };
    for (const auto& [line, key] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(EntryKey(line), key);
    }
}

// The reference's leading "#" lines are skipped, and the chosen list's leading "#" lines are
// copied. Then each remaining reference line whose key matches a chosen line's key gives that
// chosen line's text before its first blank, a blank, and the key. Reference lines with no match
// are dropped.
TEST(MergeLibraryLists, FollowsTheReferenceOrder) {
    const Lines reference{
        "# reference header",     "#", "R1 memcpy", "R2 strlen", "R3 absent", "R4 memcpy",
        "# not a header any more"};
    const Lines chosen{"# my lib",
                       "#v2",
                       "",
                       "00001111 strlen",
                       "00002222 memcpy",
                       "00003333 memcpy",
                       "# not a header any more"};
    // R1 and R4 both find memcpy first in 00002222, R2 finds strlen, and R3 finds nothing. The
    // last reference line, past the skipped header, has the key "not a header any more" and
    // matches the chosen line with the same key.
    EXPECT_EQ(MergeLibraryLists(reference, chosen),
              (Lines{"# my lib", "#v2", "00002222 memcpy", "00001111 strlen", "00002222 memcpy",
                     "# not a header any more"}));
}

TEST(MergeLibraryLists, EdgeCases) {
    // No shared keys: only the header.
    EXPECT_EQ(MergeLibraryLists({"R1 a1"}, {"# h", "X b1"}), Lines{"# h"});
    // A matching line without a blank gives an empty address part.
    EXPECT_EQ(MergeLibraryLists({"abcd"}, {"abcd"}), Lines{" ab"});
    // Case matters.
    EXPECT_TRUE(MergeLibraryLists({"R1 Strlen"}, {"C1 strlen"}).empty());
    // Of chosen lines sharing a key, the first gives the address, every time.
    EXPECT_EQ(MergeLibraryLists({"R1 k", "R2 k"}, {"A k", "B k"}), (Lines{"A k", "A k"}));
    // Header lines of the chosen list are searched as well.
    EXPECT_EQ(MergeLibraryLists({"R1 lib"}, {"#x lib"}), (Lines{"#x lib", "#x lib"}));
    // An empty line ends the chosen header and the reference skip alike.
    EXPECT_EQ(MergeLibraryLists({"", "#c k"}, {"", "#c k"}), (Lines{" ", "#c k"}));
    EXPECT_TRUE(MergeLibraryLists({}, {}).empty());
}

class ListMerge : public ModextTest {
  protected:
    TempCwd dir;
};

// The merged list goes to the chosen path with "_" appended, each line ended by CR LF, and no
// phone call is made.
TEST_F(ListMerge, WritesTheMergedListBesideTheChosenOne) {
    dir.write(kReferenceListName, "# ref\r\nR1 memcpy\r\nR2 strlen\r\nR3 gone\r\n");
    const std::string chosen = dir.write("list.lib", "# mine\n00000010 strlen\n00000020 memcpy\n");
    ui.files = {chosen};
    EXPECT_TRUE(run(Button8Click));
    const std::string expected = "# mine\r\n00000020 memcpy\r\n00000010 strlen\r\n";
    EXPECT_EQ(dir.read("list.lib_"), Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(ui.events, Calls{"file:Open2"});
    EXPECT_TRUE(phone.calls.empty());
}

TEST_F(ListMerge, AnEmptyMergeWritesAnEmptyFileOverAnOldOne) {
    dir.write(kReferenceListName, "R1 a\n");
    dir.write("list.lib_", "old contents\r\n");
    ui.files = {dir.write("list.lib", "X b\n")};
    run(Button8Click);
    // Zero merged lines still rewrite the output, leaving it empty.
    EXPECT_EQ(dir.read("list.lib_"), Bytes{});
}

TEST_F(ListMerge, ListsThatCannotBeReadWriteNothing) {
    const std::string chosen = dir.write("list.lib", "# mine\n");
    ui.files = {std::nullopt, chosen};
    // The cancelled dialog writes nothing; the next run finds no reference list in the working
    // directory and fails, naming its path.
    run(Button8Click);
    EXPECT_FALSE(run(Button8Click)); // no reference list here
    dir.write(kReferenceListName, "R1 a\n");
    ui.files = {dir.path("missing.lib")};
    EXPECT_FALSE(run(Button8Click));
    EXPECT_EQ(ui.events, (Calls{"file:Open2", "file:Open2",
                                "error:Cannot open file " + dir.path(kReferenceListName) +
                                    ": No such file or directory",
                                "file:Open2",
                                "error:Cannot open file " + dir.path("missing.lib") +
                                    ": No such file or directory"}));
    EXPECT_TRUE(dir.read("list.lib_").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path("list.lib_")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("missing.lib_")));
}

TEST_F(ListMerge, AListTooLongToReadSaysSo) {
    // A list longer than kListFileLimit is refused with an error giving the limit in bytes, and no
    // output is created.
    dir.write(kReferenceListName, std::string(kListFileLimit + 1, '#'));
    ui.files = {dir.write("list.lib", "C1 a\n")};
    EXPECT_FALSE(run(Button8Click));
    EXPECT_EQ(ui.events, (Calls{"file:Open2", "error:" + dir.path(kReferenceListName) +
                                                  " is larger than 4194304 bytes"}));
    EXPECT_FALSE(std::filesystem::exists(dir.path("list.lib_")));
}

TEST_F(ListMerge, AnOutputThatCannotBeWrittenIsReported) {
    dir.write(kReferenceListName, "R1 a\n");
    const std::string chosen = dir.write("list.lib", "C1 a\n");
    // A directory already at the output path makes the create fail; the error carries the system's
    // reason, and the directory is left in place.
    std::filesystem::create_directory(chosen + "_");
    ui.files = {chosen};
    EXPECT_FALSE(run(Button8Click));
    EXPECT_EQ(ui.events,
              (Calls{"file:Open2", "error:Cannot create file " + chosen + "_: Is a directory"}));
    EXPECT_TRUE(std::filesystem::is_directory(chosen + "_"));
}

class ServiceSlot : public ModextTest {
  protected:
    TempCwd dir;
};

// The calls for an upload of n bytes to 17/19: a writing session, then a session that asks the
// size and reads the n bytes back; the read is skipped when n is 0.
Calls ServiceWriteAndCheck(size_t n) {
    Calls calls{"InitGBPMode(1)", "WriteNVMFile(17,19," + std::to_string(n) + ")", "EndGBPMode()",
                "InitGBPMode(1)", "GetNVMFileSize(17,19)"};
    if (n > 0)
        calls.push_back("ReadNVMFile(17,19," + std::to_string(n) + ")");
    calls.push_back("EndGBPMode()");
    return calls;
}

TEST_F(ServiceSlot, UploadCutsLongFilesThenTrims) {
    struct Case {
        const char* name;
        Bytes file;
        size_t written;
    };
    // A 70000-byte file is cut to its first 65536 bytes. Here the last four of those bytes are two
    // C0 46 pairs, which are then trimmed from the end to leave 65532.
    Bytes longWithNops = BytePattern(70000);
    longWithNops[65532] = 0xC0;
    longWithNops[65533] = 0x46;
    longWithNops[65534] = 0xC0;
    longWithNops[65535] = 0x46;
    const Case cases[] = {
        {"70000 bytes", BytePattern(70000), 65536},
        {"no-ops at the cut", longWithNops, 65532},
        {"only no-ops", {0xC0, 0x46, 0xC0, 0x46}, 0},
        {"small", BytePattern(5), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // runCase builds a fresh world for each case, so the calls and events of earlier cases do
        // not add up.
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) { fresh.ui.files = {dir.write("any.bin", c.file)}; },
            [&](CommandContext& cx) { Button9Click(cx); });
        EXPECT_TRUE(world->completed);
        EXPECT_EQ(world->phone.calls, ServiceWriteAndCheck(c.written));
        EXPECT_EQ(world->phone.file(17, 19), Bytes(c.file.data(), c.file.data() + c.written));
        EXPECT_EQ(world->ui.events,
                  (Calls{"file:Open1", "status:Uploading data...", "status:Checking data...",
                         "message:OK!:Section uploaded sucsessfully! Size: " +
                             std::to_string(c.written) + " bytes",
                         "status:Uploaded!"}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(ServiceSlot, UploadCancelAndUnreadableFile) {
    ui.files = {std::nullopt, dir.path("missing.bin")};
    run(Button9Click);
    // Cancelling the dialog leaves the flag cleared; the next run, which goes past the dialog,
    // sets it again even though it fails.
    EXPECT_FALSE(state.slotMenuEnabled);
    EXPECT_FALSE(run(Button9Click));
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_EQ(ui.events, (Calls{"file:Open1", "file:Open1", "status:Uploading data...",
                                "error:Cannot open file " + dir.path("missing.bin") +
                                    ": No such file or directory"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(ServiceSlot, UploadClearsTheFlagAndReportsASessionFailure) {
    state.slotMenuEnabled = true;
    phone.initResults = {-1};
    ui.files = {dir.write("any.bin", BytePattern(3))};
    run(Button9Click);
    // The flag is cleared before InitGBPMode runs even though it was set, and it is set again once
    // the failure is reported.
    EXPECT_EQ(flagAtInit, std::vector<bool>{false});
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...",
                                "message:ERROR:Can't Init GPB Mode"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(ServiceSlot, EraseRunsInASessionOfItsOwn) {
    phone.setFile(17, 19, BytePattern(9));
    EXPECT_TRUE(run(ButtonCli));
    // The Clear is checked by asking the size in the same session, before the session ends.
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "ClearNVMFile(17,19)", "GetNVMFileSize(17,19)",
                                  "EndGBPMode()"}));
    EXPECT_FALSE(phone.file(17, 19));
    EXPECT_EQ(ui.events, Calls{"status:Erased!"});
    // Unlike the upload, an erase leaves the flag cleared.
    EXPECT_FALSE(state.slotMenuEnabled);
}

// The size asked after the erase tells an erase that did not take.
TEST_F(ServiceSlot, AnEraseThatDidNotTakeIsAnError) {
    phone.setFile(17, 19, BytePattern(9));
    // clearIgnored makes the fake keep the file through Clear, so the size asked afterwards is
    // still 9, and no "Erased!" status follows.
    phone.clearIgnored[{17, 19}] = true;
    EXPECT_TRUE(run(ButtonCli));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "ClearNVMFile(17,19)", "GetNVMFileSize(17,19)",
                                  "EndGBPMode()"}));
    EXPECT_EQ(ui.events, Calls{"message:ERROR:Error erasing section 17-19"});

    // A size that cannot be had is reported as the rescan after Clear reports it.
    const auto world = runCase(
        [&](FreshCommandWorld& fresh) {
            // A negative size answer is reported as its own error, yet the erase is still shown as
            // done.
            fresh.phone.sizeResults[{17, 19}] = -12;
        },
        [&](CommandContext& cx) { ButtonCli(cx); });
    EXPECT_EQ(world->ui.events,
              (Calls{"message:ERROR:Error getting section 17-19 size", "status:Erased!"}));
}

TEST_F(ServiceSlot, EraseReportsASessionFailureAndLeavesTheFlag) {
    phone.setFile(17, 19, BytePattern(9));
    phone.initResults = {-1};
    run(ButtonCli);
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    // The file is untouched, and the flag ends cleared.
    EXPECT_TRUE(phone.file(17, 19));
    EXPECT_EQ(ui.events, Calls{"message:ERROR:Can't Init GPB Mode"});
    EXPECT_FALSE(state.slotMenuEnabled);
}

} // namespace

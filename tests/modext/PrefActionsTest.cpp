/*
 * Exercises the pref record at slot 2-18. ParsePrefRecord and BuildPrefRecord map its 12 bytes.
 * GetPrefActionExecute reads the record in one GBP session into the dialog's controls and keeps
 * the raw bytes in lastRead. SetPrefActionExecute converts the edits, builds the record, and
 * writes and checks it in a single session. When no menu item is selected the write falls back on
 * lastRead for the menu code and reserved bytes, so a read followed by a write can reproduce what
 * the phone held.
 */
#include "modext/PrefActions.h"
#include "modext/PrefRecord.h"
#include "tests/modext/ModextFixture.h"
#include "tests/support/HeldCalls.h"

#include <gtest/gtest.h>

namespace {

const Calls kReadCalls{"InitGBPMode(1)", "GetNVMFileSize(2,18)", "ReadNVMFile(2,18,12)",
                       "EndGBPMode()"};
// Unlike the library upload, the record's write and check share one session. When the size after
// writing is not 12 the read-back is skipped, which gives kWriteCallsWrongSize.
const Calls kWriteCalls{"InitGBPMode(1)", "WriteNVMFile(2,18,12)", "GetNVMFileSize(2,18)",
                        "ReadNVMFile(2,18,12)", "EndGBPMode()"};
const Calls kWriteCallsWrongSize{"InitGBPMode(1)", "WriteNVMFile(2,18,12)", "GetNVMFileSize(2,18)",
                                 "EndGBPMode()"};
const std::string kUploadError = "ERROR:Section uploaded with error or out of memory!\nTry to "
                                 "upload again or free some NVM memory";

// "ZUV2", menu mode, 0, library file and section, autorun file and section, 2 reserved.
Bytes Record(uint8_t menu, uint8_t libFile, uint8_t libSection, uint8_t runFile, uint8_t runSection,
             uint8_t r10 = 0, uint8_t r11 = 0) {
    return {'Z', 'U', 'V', '2', menu, 0, libFile, libSection, runFile, runSection, r10, r11};
}

// resize shortens the record to its first n bytes, as a short slot file would hold.
Bytes Prefix(Bytes bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

TEST(PrefRecordLayout, FieldsPastTheBytesReadCountAsZero) {
    const Bytes full = Record(0x07, 17, 2, 9, 18, 0xAA, 0xBB);
    const PrefRecord whole = ParsePrefRecord(full);
    EXPECT_EQ(whole.menuMode, 0x07);
    EXPECT_EQ(whole.libraryFile, 17);
    EXPECT_EQ(whole.librarySection, 2);
    EXPECT_EQ(whole.autorunFile, 9);
    EXPECT_EQ(whole.autorunSection, 18);
    EXPECT_EQ(whole.reserved10, 0xAA);
    EXPECT_EQ(whole.reserved11, 0xBB);

    // Seven bytes still hold byte 6, so libraryFile is 17, while byte 7 onward reads as 0; an
    // empty span gives menuMode 0.
    const PrefRecord seven = ParsePrefRecord(std::span(full).first(7));
    EXPECT_EQ(seven.libraryFile, 17);
    EXPECT_EQ(seven.librarySection, 0);
    EXPECT_EQ(seven.autorunFile, 0);
    EXPECT_EQ(seven.autorunSection, 0);
    EXPECT_EQ(ParsePrefRecord({}).menuMode, 0);
}

TEST(PrefRecordLayout, BuildPutsTheFileBeforeTheSectionAndZeroAtByte5) {
    PrefRecord record;
    record.menuMode = 0xFF;
    record.libraryFile = 17;
    record.librarySection = 2;
    record.autorunFile = 9;
    record.autorunSection = 18;
    record.reserved10 = 1;
    record.reserved11 = 2;
    const auto bytes = BuildPrefRecord(record);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Record(0xFF, 17, 2, 9, 18, 1, 2));
}

class GetPref : public ModextTest {};

struct ReadCase {
    const char* name;
    Bytes stored;
    // This is RG1 before the read, which an unlisted or missing menu code leaves as it was.
    int rgBefore;
    // Expected controls after the read.
    std::string sEdit, ssEdit;
    bool autorun;
    std::string asEdit, assEdit;
    int rg;
};

TEST_F(GetPref, SetsTheControlsFromTheRecord) {
    // Menu codes 0x03, 0x07 and 0xFF select RG1 items 0, 1 and 2; any other code, or a record too
    // short to hold byte 4, keeps the previous RG1. sEdit takes byte 7 and ssEdit byte 6, in
    // decimal, but a byte 7 of 0 gives the defaults "2" and "17", so file 33 is ignored. The
    // autorun edits change only for a full 12-byte record with a nonzero byte 8: AsEdit from byte
    // 9, AssEdit from byte 8. The magic is not checked.
    const ReadCase cases[] = {
        {"full record", Record(0x07, 17, 2, 9, 18), -1, "2", "17", true, "18", "9", 1},
        {"other library slot", Record(0x03, 12, 2, 20, 18), 2, "2", "12", true, "18", "20", 0},
        {"show all", Record(0xFF, 5, 18, 9, 18), -1, "18", "5", true, "18", "9", 2},
        {"autorun file 0", Record(0xFF, 17, 2, 0, 18), -1, "2", "17", false, "xx", "yy", 2},
        {"11 bytes", Prefix(Record(0x07, 17, 2, 9, 18), 11), -1, "2", "17", false, "xx", "yy", 1},
        {"library section 0", Record(0x07, 33, 0, 9, 18), -1, "2", "17", true, "18", "9", 1},
        {"unlisted menu mode, nothing selected", Record(0x05, 17, 2, 0, 0), -1, "2", "17", false,
         "xx", "yy", -1},
        {"unlisted menu mode keeps the selection", Record(0x05, 17, 2, 0, 0), 2, "2", "17", false,
         "xx", "yy", 2},
        {"any magic",
         {'A', 'B', 'C', 'D', 0x03, 0, 9, 18, 9, 18, 0, 0},
         -1,
         "18",
         "9",
         true,
         "18",
         "9",
         0},
        {"7 bytes", Prefix(Record(0x07, 17, 2, 9, 18), 7), -1, "2", "17", false, "xx", "yy", 1},
        {"3 bytes", {'Z', 'U', 'V'}, 1, "2", "17", false, "xx", "yy", 1},
        {"empty slot file", {}, -1, "2", "17", false, "xx", "yy", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) {
                fresh.phone.setFile(2, 18, c.stored);
                fresh.state.prefs.AsEdit = "xx";
                fresh.state.prefs.AssEdit = "yy";
                // The checkbox and visibility start as the opposite of the expected result, so
                // each case shows that the read set them; "xx" and "yy" show where the autorun
                // edits were left alone.
                fresh.state.prefs.ACheckBox = !c.autorun;
                fresh.state.prefs.autorunEditsVisible = !c.autorun;
                fresh.state.prefs.RG1 = c.rgBefore;
            },
            [&](CommandContext& cx) { GetPrefActionExecute(cx); });
        EXPECT_TRUE(world->completed);
        EXPECT_EQ(world->phone.calls, kReadCalls);
        EXPECT_TRUE(world->ui.events.empty());
        EXPECT_EQ(world->state.prefs.sEdit, c.sEdit);
        EXPECT_EQ(world->state.prefs.ssEdit, c.ssEdit);
        EXPECT_EQ(world->state.prefs.ACheckBox, c.autorun);
        EXPECT_EQ(world->state.prefs.autorunEditsVisible, c.autorun);
        EXPECT_EQ(world->state.prefs.AsEdit, c.asEdit);
        EXPECT_EQ(world->state.prefs.AssEdit, c.assEdit);
        EXPECT_EQ(world->state.prefs.RG1, c.rg);
        EXPECT_EQ(world->state.prefs.lastRead, c.stored);
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(GetPref, ClearsTheFlagBeforeThePhoneIsCalled) {
    state.slotMenuEnabled = true;
    phone.setFile(2, 18, Record(0x03, 17, 2, 0, 0));
    run(GetPrefActionExecute);
    // The single InitGBPMode saw the flag false, and it is true again once the command ends.
    EXPECT_EQ(flagAtInit, std::vector<bool>{false});
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(GetPref, ASessionFailureLeavesOnlyTheLibraryEditsEmpty) {
    // When the session cannot start, the library edits are emptied while the autorun edits keep
    // their starting "18" and "09"; the checkbox, RG1 and lastRead are untouched.
    phone.initResults = {-1};
    state.prefs.ACheckBox = true;
    state.prefs.RG1 = 1;
    state.prefs.lastRead = Record(0x05, 17, 2, 0, 0);
    run(GetPrefActionExecute);
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    EXPECT_EQ(ui.events, Calls{"message:ERROR:Can't Init GPB Mode"});
    EXPECT_EQ(state.prefs.sEdit, "");
    EXPECT_EQ(state.prefs.ssEdit, "");
    EXPECT_EQ(state.prefs.AsEdit, "18");
    EXPECT_EQ(state.prefs.AssEdit, "09");
    EXPECT_TRUE(state.prefs.ACheckBox);
    EXPECT_EQ(state.prefs.RG1, 1);
    EXPECT_EQ(state.prefs.lastRead, Record(0x05, 17, 2, 0, 0));
    EXPECT_TRUE(state.slotMenuEnabled);
}

// A failed read, or one that returns fewer bytes than the record holds.
TEST_F(GetPref, AReadErrorNamesTheSlotAndClosesTheSession) {
    const std::vector<std::pair<const char*, std::function<void(FakePhone&)>>> faults = {
        {"read error",
         [](FakePhone& p) {
             p.readResults[{2, 18}] = -153;
         }},
        {"short read",
         [](FakePhone& p) {
             p.setFile(2, 18, {'Z', 'U', 'V', '2', 0x07, 0, 17, 2, 9, 18, 0, 0});
             // Eleven of the twelve bytes come back, and a short read fails just like an error;
             // openSessions 0 shows that the session was still ended.
             p.shortReads[{2, 18}] = 11;
         }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        // Named apart: clang 14 lambdas cannot capture a structured binding.
        const auto& setUpFault = fault;
        const auto world = runCase([&](FreshCommandWorld& fresh) { setUpFault(fresh.phone); },
                                   [&](CommandContext& cx) { GetPrefActionExecute(cx); });
        EXPECT_EQ(world->phone.calls, kReadCalls);
        EXPECT_EQ(world->phone.openSessions(), 0);
        EXPECT_EQ(world->ui.events, Calls{"message:ERROR:Error reading section 2-18"});
        EXPECT_EQ(world->state.prefs.sEdit, "");
        EXPECT_EQ(world->state.prefs.ssEdit, "");
        EXPECT_FALSE(world->state.prefs.lastRead);
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

// The size is believed and checked: one the phone cannot give ends the read
// at once, one the read contradicts is a failed read. The controls keep
// what they held, so nothing can be written back from guesses.
TEST_F(GetPref, ASizeThatCannotBeHadOrDisagreesReadsNothing) {
    const Bytes record{'Z', 'U', 'V', '2', 0x07, 0, 17, 2, 9, 18, 0, 0};
    // A size of -12 stops the read right after the size query, with its own message and the
    // session still ended. Sizes of 5 and -5 do not: the 12-byte read is still made, and since it
    // contradicts the size, the result is the read error.
    const std::tuple<const char*, int32_t, Calls, std::string> cases[] = {
        {"size error", -12, Calls{"InitGBPMode(1)", "GetNVMFileSize(2,18)", "EndGBPMode()"},
         "message:ERROR:Error getting section 2-18 size"},
        {"size below the record", 5, kReadCalls, "message:ERROR:Error reading section 2-18"},
        {"size says absent", -5, kReadCalls, "message:ERROR:Error reading section 2-18"},
    };
    for (const auto& [name, size, calls, message] : cases) {
        SCOPED_TRACE(name);
        // Copied out of the structured binding for the lambda, for the same reason as in the test
        // above.
        const int32_t answer = size;
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) {
                fresh.phone.setFile(2, 18, record);
                fresh.phone.sizeResults[{2, 18}] = answer;
            },
            [&](CommandContext& cx) { GetPrefActionExecute(cx); });
        EXPECT_EQ(world->phone.calls, calls);
        EXPECT_EQ(world->ui.events, Calls{message});
        EXPECT_FALSE(world->state.prefs.lastRead);
        EXPECT_EQ(world->state.prefs.sEdit, "");
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

// The dialog's four edits as the person typed them: the library's section
// and file, then the autorun's.
void TypeEdits(PrefControls& prefs, const std::string& s, const std::string& ss,
               const std::string& as, const std::string& ass) {
    prefs.sEdit = s;
    prefs.ssEdit = ss;
    prefs.AsEdit = as;
    prefs.AssEdit = ass;
}

class SetPref : public ModextTest {
  protected:
    // An absent slot reads as an empty record.
    Bytes written() { return phone.file(2, 18).value_or(Bytes{}); }
};

struct WriteCase {
    const char* name;
    std::string s, ss, as, ass;
    bool autorun;
    int rg;
    Bytes expected;
};

TEST_F(SetPref, BuildsTheRecordFromTheControls) {
    // "300" is 0x12C and keeps its low byte 0x2C for both the library section and the autorun
    // file. "$12" and "0x11" are read as hexadecimal; "-1" becomes 0xFF in byte 9 and "+7" becomes
    // 7 in byte 8. Leading blanks are accepted. With the checkbox off, "abc" and "" are never
    // converted and bytes 8 and 9 are 0.
    const WriteCase cases[] = {
        {"defaults", "02", "17", "18", "09", true, 0, Record(0x03, 17, 2, 9, 18)},
        {"progs and data", "2", "17", "18", "9", true, 1, Record(0x07, 17, 2, 9, 18)},
        {"show all", "2", "17", "18", "9", true, 2, Record(0xFF, 17, 2, 9, 18)},
        {"300 keeps its low 8 bits", "300", "17", "18", "300", true, 0,
         Record(0x03, 17, 0x2C, 0x2C, 18)},
        {"autorun off writes zeros whatever the edits hold", "2", "17", "abc", "", false, 0,
         Record(0x03, 17, 2, 0, 0)},
        {"hexadecimal and signed texts", "$12", "0x11", "-1", "+7", true, 0,
         Record(0x03, 0x11, 0x12, 7, 0xFF)},
        {"leading blanks", "  2", " 17", "18", "9", true, 0, Record(0x03, 17, 2, 9, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) {
                TypeEdits(fresh.state.prefs, c.s, c.ss, c.as, c.ass);
                fresh.state.prefs.ACheckBox = c.autorun;
                fresh.state.prefs.RG1 = c.rg;
            },
            [&](CommandContext& cx) { SetPrefActionExecute(cx); });
        EXPECT_TRUE(world->completed);
        EXPECT_EQ(world->phone.calls, kWriteCalls);
        EXPECT_EQ(world->phone.file(2, 18), c.expected);
        EXPECT_EQ(world->ui.events, (Calls{"status:Uploading data...", "status:Uploaded!"}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(SetPref, AutorunEditsOf18And09LandAt9And8) {
    state.prefs.ACheckBox = true;
    state.prefs.RG1 = 0;
    run(SetPrefActionExecute);
    const Bytes bytes = written();
    ASSERT_EQ(bytes.size(), 12u);
    // With the starting edits, AssEdit "09" lands in byte 8 as 9 and AsEdit "18" lands in byte 9
    // as 0x12.
    EXPECT_EQ(bytes[8], 0x09);
    EXPECT_EQ(bytes[9], 0x12);
}

TEST_F(SetPref, WithNoMenuItemSelectedTheLastReadCodeIsWrittenBack) {
    struct Case {
        const char* name;
        std::optional<Bytes> lastRead;
        uint8_t menu, r10, r11;
    };
    // With RG1 at -1 the menu code comes from byte 4 of lastRead, and bytes 10 and 11 come only
    // from a full 12-byte lastRead. The 11-byte case keeps 0x05 yet writes zeros, although its
    // byte 10 held 0xAA. With no lastRead, or fewer than 5 bytes, the code is 0x03.
    const Case cases[] = {
        {"nothing read", std::nullopt, 0x03, 0, 0},
        {"unlisted code", Record(0x05, 17, 2, 0, 0, 0xAA, 0xBB), 0x05, 0xAA, 0xBB},
        {"11 bytes: no reserved bytes", Prefix(Record(0x05, 17, 2, 0, 0, 0xAA), 11), 0x05, 0, 0},
        {"4 bytes: no menu code", Bytes{'Z', 'U', 'V', '2'}, 0x03, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) {
                fresh.state.prefs.RG1 = -1;
                fresh.state.prefs.lastRead = c.lastRead;
            },
            [&](CommandContext& cx) { SetPrefActionExecute(cx); });
        EXPECT_EQ(world->phone.file(2, 18), Record(c.menu, 17, 2, 0, 0, c.r10, c.r11));
    }
}

TEST_F(SetPref, ARoundTripThroughTheDialogKeepsWhatThePhoneStored) {
    // Reading 0x05 selects no menu item and stores the bytes in lastRead, so the write takes the
    // code and reserved bytes from there. The edits give back file 12 and section 2, reproducing
    // the stored record byte for byte.
    const Bytes stored = Record(0x05, 12, 2, 0, 0, 0xAA, 0xBB);
    phone.setFile(2, 18, stored);
    run(GetPrefActionExecute);
    run(SetPrefActionExecute);
    EXPECT_EQ(written(), stored);
}

TEST_F(SetPref, ASelectedItemOverridesTheLastReadCode) {
    state.prefs.lastRead = Record(0x05, 17, 2, 0, 0);
    state.prefs.RG1 = 2;
    run(SetPrefActionExecute);
    EXPECT_EQ(written()[4], 0xFF);
}

TEST_F(SetPref, ConversionsRunInOrderBeforeThePhoneIsContacted) {
    struct Case {
        std::string s, ss, as, ass, error;
    };
    // The edits are converted in the order sEdit, ssEdit, AsEdit, AssEdit, and the first failure
    // is the one reported; an empty text and a trailing blank both fail. The status text comes
    // first, yet no phone call is made and RunCommand reports false.
    const Case cases[] = {
        {"x", "y", "a", "b", "'x' is not a valid integer value"},
        {"", "", "18", "9", "'' is not a valid integer value"},
        {"2", "y", "a", "b", "'y' is not a valid integer value"},
        {"2", "17", "a", "b", "'a' is not a valid integer value"},
        {"2", "17", "18", "b", "'b' is not a valid integer value"},
        {"2", "17", "18", "9 ", "'9 ' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) {
                TypeEdits(fresh.state.prefs, c.s, c.ss, c.as, c.ass);
                fresh.state.prefs.ACheckBox = true;
            },
            [&](CommandContext& cx) { SetPrefActionExecute(cx); });
        EXPECT_FALSE(world->completed);
        EXPECT_TRUE(world->phone.calls.empty());
        EXPECT_EQ(world->ui.events, (Calls{"status:Uploading data...", "error:" + c.error}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(SetPref, ClearsTheFlagBeforeThePhoneIsCalled) {
    state.slotMenuEnabled = true;
    run(SetPrefActionExecute);
    EXPECT_EQ(flagAtInit, std::vector<bool>{false});
    EXPECT_TRUE(state.slotMenuEnabled);
}

// An interruption waits from the record's write to the end of its check.
TEST_F(SetPref, HoldsInterruptionsThroughTheWriteAndItsCheck) {
    // A second context shares the state and UI but talks through a link that logs holds, so the
    // fixture's InitGBPMode wrapper takes no part.
    std::vector<std::string> log;
    const PhoneLink noting = NotingHolds(phone.link(), log);
    CommandContext other{state, noting, ui};
    ASSERT_TRUE(RunCommand(other, [&] { SetPrefActionExecute(other); }));
    EXPECT_TRUE(WritesAndChecksHeld(log)) << ::testing::PrintToString(log);
}

TEST_F(SetPref, ASessionFailureWritesNothingAndKeepsTheProgressText) {
    // No "Upload error!" follows a failed session, so the status keeps the text it showed before.
    phone.initResults = {-1};
    run(SetPrefActionExecute);
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    EXPECT_EQ(ui.events, (Calls{"status:Uploading data...", "message:ERROR:Can't Init GPB Mode"}));
    EXPECT_EQ(ui.status, "Uploading data...");
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(SetPref, AWriteThePhoneDidNotTakeIsReportedAsAnError) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&)> setup;
        Calls calls;
    };
    // A dropped write onto an absent slot or onto an old 4-byte record, and a size error, all give
    // a size other than 12 and skip the read-back. An old 12-byte record or a failed read-back
    // reaches ReadNVMFile. Unlike the library upload, the final status here reports the error.
    const Case cases[] = {
        {"write dropped, slot absent",
         [](FakePhone& p) {
             p.writeDropped[{2, 18}] = true;
         },
         kWriteCallsWrongSize},
        {"write dropped, old short record stays",
         [](FakePhone& p) {
             p.setFile(2, 18, {'Z', 'U', 'V', '2'});
             p.writeDropped[{2, 18}] = true;
         },
         kWriteCallsWrongSize},
        {"write dropped, an old record of the same size stays",
         [](FakePhone& p) {
             p.setFile(2, 18, Record(0xFF, 12, 2, 0, 0));
             p.writeDropped[{2, 18}] = true;
         },
         kWriteCalls},
        {"size error",
         [](FakePhone& p) {
             p.sizeResults[{2, 18}] = -5;
         },
         kWriteCallsWrongSize},
        {"read-back error",
         [](FakePhone& p) {
             p.readResults[{2, 18}] = -12;
         },
         kWriteCalls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase([&](FreshCommandWorld& fresh) { c.setup(fresh.phone); },
                                   [&](CommandContext& cx) { SetPrefActionExecute(cx); });
        EXPECT_EQ(world->phone.calls, c.calls);
        EXPECT_EQ(world->ui.events, (Calls{"status:Uploading data...", "message:" + kUploadError,
                                           "status:Upload error!"}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

} // namespace

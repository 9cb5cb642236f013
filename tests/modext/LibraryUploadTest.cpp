/*
 * Checks the library upload path against a scripted phone and dialog. WriteLibrarySection writes a
 * section in one GBP session and checks it in a second. CheckUploadedSection compares the stored
 * size and, when verification is on, the bytes read back. Button5Click reads the 12-byte pref
 * record at 2,18 to pick the slot before asking, opening a file and writing it. Phone calls and UI
 * events are compared as whole ordered lists, so an extra or missing step fails a test.
 */
#include "modext/LibrarySectionWriter.h"
#include "modext/Ufif2LibraryUpload.h"
#include "tests/modext/ModextFixture.h"

#include <gtest/gtest.h>

namespace {

// This is the full UI event for a failed check; substr(8) drops the 8-character "message:" prefix
// where a test compares eventsOf("message") payloads.
const std::string kUploadError = "message:ERROR:Section uploaded with error or out of memory!\nTry "
                                 "to upload again or free some NVM memory";

// The write, then the check: the size and, when it is the length written, the
// read-back of exactly that length.
Calls WriteAndCheck(const std::string& slot, size_t length, bool readBack = true) {
    // Two sessions: the write session closes before the check session opens. For example,
    // WriteAndCheck("2,16", 300) yields six calls ending in ReadNVMFile(2,16,300) and
    // EndGBPMode(); with readBack false it stops after GetNVMFileSize and EndGBPMode, five calls.
    Calls calls{"InitGBPMode(1)", "WriteNVMFile(" + slot + "," + std::to_string(length) + ")",
                "EndGBPMode()", "InitGBPMode(1)", "GetNVMFileSize(" + slot + ")"};
    // A zero length skips the read-back even when readBack is true, as the empty-file and
    // trimmed-to-nothing cases need.
    if (readBack && length > 0)
        calls.push_back("ReadNVMFile(" + slot + "," + std::to_string(length) + ")");
    calls.push_back("EndGBPMode()");
    return calls;
}

std::string Success(size_t size) {
    return "message:OK!:Section uploaded sucsessfully! Size: " + std::to_string(size) + " bytes";
}

class LibraryWriter : public ModextTest {};

TEST_F(LibraryWriter, WritesThenChecksInASecondSession) {
    const Bytes image = BytePattern(300);
    run([&](CommandContext& c) { WriteLibrarySection(c, 2, 16, image); });
    EXPECT_EQ(phone.calls, WriteAndCheck("2,16", 300));
    EXPECT_EQ(phone.file(2, 16), image);
    EXPECT_EQ(ui.events, (Calls{"status:Checking data...", Success(300), "status:Uploaded!"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(LibraryWriter, ACheckThatFailsStillEndsWithUploaded) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&)> setup;
        bool readBack;
    };
    // Each case breaks one step of the check. Where the size no longer reads 300 the check ends
    // before ReadNVMFile (readBack false); where it still reads 300 only the read-back finds the
    // fault. Either way the events are the same error followed by "Uploaded!".
    const Case cases[] = {
        {"write dropped",
         [](FakePhone& p) {
             p.writeDropped[{2, 16}] = true;
         },
         false},
        {"other size",
         [](FakePhone& p) {
             p.sizeResults[{2, 16}] = 299;
         },
         false},
        {"size error",
         [](FakePhone& p) {
             // A negative size gets the same error as any other mismatch, not a message of its
             // own.
             p.sizeResults[{2, 16}] = -153;
         },
         false},
        // The size is right, the bytes are not: only the read-back finds it.
        {"other bytes stored",
         [](FakePhone& p) {
             p.writeAltered[{2, 16}] = true;
         },
         true},
        {"old content of the same size kept",
         [](FakePhone& p) {
             // Old bytes of value 7 with the same length 300 survive the dropped write, so the
             // size check passes and the byte comparison fails.
             p.setFile(2, 16, Bytes(300, 7));
             p.writeDropped[{2, 16}] = true;
         },
         true},
        {"short read-back",
         [](FakePhone& p) {
             p.shortReads[{2, 16}] = 299;
         },
         true},
        {"read-back error",
         [](FakePhone& p) {
             p.readResults[{2, 16}] = -5;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world =
            runCase([&](FreshCommandWorld& fresh) { c.setup(fresh.phone); },
                    [&](CommandContext& cx) { WriteLibrarySection(cx, 2, 16, BytePattern(300)); });
        EXPECT_EQ(world->phone.calls, WriteAndCheck("2,16", 300, c.readBack));
        EXPECT_EQ(world->ui.events,
                  (Calls{"status:Checking data...", kUploadError, "status:Uploaded!"}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(LibraryWriter, AFailedWriteSessionWritesNothing) {
    // Only the first InitGBPMode is answered, with -1, so nothing is written, no EndGBPMode
    // follows and no status text appears.
    phone.initResults = {-1};
    run([&](CommandContext& c) { WriteLibrarySection(c, 17, 19, BytePattern(4)); });
    EXPECT_EQ(phone.calls, Calls{"InitGBPMode(1)"});
    EXPECT_EQ(ui.events, Calls{"message:ERROR:Can't Init GPB Mode"});
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(LibraryWriter, AFailedCheckSessionShowsNoResult) {
    // 0 lets the write session open and -1 fails the check session: the write went out, yet only
    // the init error is shown, and the flow still ends with "Uploaded!".
    phone.initResults = {0, -1};
    run([&](CommandContext& c) { WriteLibrarySection(c, 17, 19, BytePattern(4)); });
    EXPECT_EQ(phone.calls,
              (Calls{"InitGBPMode(1)", "WriteNVMFile(17,19,4)", "EndGBPMode()", "InitGBPMode(1)"}));
    EXPECT_EQ(ui.events, (Calls{"status:Checking data...", "message:ERROR:Can't Init GPB Mode",
                                "status:Uploaded!"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

// CheckUploadedSection returns the stored size when it equals the expected length and the bytes
// match, otherwise -1. Every call posts one message, listed in order at the end: the 10-byte
// match, three mismatches, the empty file's 0 and the failed session.
TEST_F(LibraryWriter, CheckReturnsTheSizeOnlyWhenItMatches) {
    phone.setFile(2, 17, BytePattern(10));
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 17, BytePattern(10)), 10);
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 17, BytePattern(11)), -1);
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 17, Bytes(10, 3)), -1); // same size, other bytes
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 99, {}), -1);           // no such file: a negative size
    phone.setFile(2, 15, {});
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 15, {}), 0);
    // A failed session also returns -1, but its message is the init error, not the upload error.
    phone.initResults = {-1};
    EXPECT_EQ(CheckUploadedSection(ctx, 2, 17, BytePattern(10)), -1);
    EXPECT_EQ(
        ui.eventsOf("message"),
        (Calls{"OK!:Section uploaded sucsessfully! Size: 10 bytes", kUploadError.substr(8),
               kUploadError.substr(8), kUploadError.substr(8),
               "OK!:Section uploaded sucsessfully! Size: 0 bytes", "ERROR:Can't Init GPB Mode"}));
}

TEST_F(LibraryWriter, WithoutVerificationTheSizeAloneDecides) {
    // With verifyWrites off the read-back is skipped, so the altered bytes go unnoticed and the
    // size of 300 alone yields success.
    state.verifyWrites = false;
    phone.writeAltered[{2, 16}] = true;
    run([&](CommandContext& c) { WriteLibrarySection(c, 2, 16, BytePattern(300)); });
    EXPECT_EQ(phone.calls, WriteAndCheck("2,16", 300, false));
    EXPECT_EQ(ui.events, (Calls{"status:Checking data...", Success(300), "status:Uploaded!"}));
}

// "ZUV2" with the library slot at offsets 6 (file) and 7 (section).
Bytes PrefWithLibrary(uint8_t file, uint8_t section) {
    return {'Z', 'U', 'V', '2', 0x03, 0, file, section, 0, 0, 0, 0};
}

const Calls kPrefRead{"InitGBPMode(1)", "GetNVMFileSize(2,18)", "ReadNVMFile(2,18,12)",
                      "EndGBPMode()"};

// a is taken by value, so the caller's list stays as it was.
Calls Concat(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Ufif2Upload : public ModextTest {
  protected:
    TempCwd dir;
};

TEST_F(Ufif2Upload, AskedWithTheDefaultSlotWhenTheRecordNamesNone) {
    // File and section both 0 name no slot, so the question and the write fall back to 2-17.
    phone.setFile(2, 18, PrefWithLibrary(0, 0));
    const Bytes lib = BytePattern(1000);
    ui.confirms = {true};
    ui.files = {dir.write("lib.bin", lib)};
    EXPECT_TRUE(run(Button5Click));
    EXPECT_EQ(phone.calls, Concat(kPrefRead, WriteAndCheck("2,17", 1000)));
    EXPECT_EQ(phone.file(2, 17), lib);
    EXPECT_EQ(ui.events, (Calls{"confirm:Are you sure to upload library into section 2-17?",
                                "file:Open1", "status:Uploading data...", "status:Checking data...",
                                Success(1000), "status:Uploaded!"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(Ufif2Upload, FollowsTheSlotTheRecordNames) {
    // Byte 6 is 12 and byte 7 is 2, so the slot becomes 2-12, byte 7 first, in the question and in
    // the phone calls alike.
    phone.setFile(2, 18, PrefWithLibrary(12, 2));
    state.prefs.sEdit = "2";
    state.prefs.ssEdit = "17"; // what the dialog showed last time does not count
    ui.confirms = {true};
    ui.files = {dir.write("lib.bin", BytePattern(8))};
    run(Button5Click);
    EXPECT_EQ(ui.events.front(), "confirm:Are you sure to upload library into section 2-12?");
    EXPECT_EQ(phone.calls, Concat(kPrefRead, WriteAndCheck("2,12", 8)));
}

TEST_F(Ufif2Upload, AnUnreadableRecordEndsWithTheConversionError) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&)> setup;
        Calls calls;
        std::string message;
    };
    // After the failed read the slot text is empty; converting it raises the conversion error,
    // RunCommand reports false, and no question is asked.
    const Case cases[] = {
        {"session",
         [](FakePhone& p) { p.initResults = {-1}; },
         {"InitGBPMode(1)"},
         "message:ERROR:Can't Init GPB Mode"},
        {"read",
         [](FakePhone& p) {
             p.readResults[{2, 18}] = -5;
         },
         kPrefRead, "message:ERROR:Error reading section 2-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase([&](FreshCommandWorld& fresh) { c.setup(fresh.phone); },
                                   [&](CommandContext& cx) { Button5Click(cx); });
        EXPECT_FALSE(world->completed);
        EXPECT_EQ(world->phone.calls, c.calls);
        EXPECT_EQ(world->ui.events, (Calls{c.message, "error:'' is not a valid integer value"}));
        EXPECT_TRUE(world->state.slotMenuEnabled);
    }
}

TEST_F(Ufif2Upload, CancelAtTheQuestionOrTheFileDialogChangesNothing) {
    phone.setFile(2, 18, PrefWithLibrary(0, 0));
    ui.confirms = {false};
    run(Button5Click);
    EXPECT_EQ(ui.events, Calls{"confirm:Are you sure to upload library into section 2-17?"});

    ui.events.clear();
    phone.calls.clear();
    ui.confirms = {true};
    // A cancelled file dialog leaves only the record read in the phone log, and slot 2-17 stays
    // absent.
    ui.files = {std::nullopt};
    run(Button5Click);
    EXPECT_EQ(ui.events,
              (Calls{"confirm:Are you sure to upload library into section 2-17?", "file:Open1"}));
    EXPECT_EQ(phone.calls, kPrefRead);
    EXPECT_FALSE(phone.file(2, 17));
}

TEST_F(Ufif2Upload, TrimsAndKeepsTheLimit) {
    struct Case {
        const char* name;
        Bytes file;
        std::optional<size_t> written; // nullopt: refused as too big
    };
    auto withTail = [](size_t n, Bytes tail) {
        Bytes b = BytePattern(n);
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Trailing C0 46 pairs are stripped before the 21504-byte limit is checked. For example, 21502
    // bytes plus three pairs is 21508 long but trims to 21502 and is accepted, while 21505 bytes
    // are refused before any phone call. Only C0 followed by 46 is stripped, so a 46 C0 tail keeps
    // all 12 bytes.
    const Case cases[] = {
        {"exactly 21504", BytePattern(21504), 21504},
        {"21505", BytePattern(21505), std::nullopt},
        {"long, trims to the limit", withTail(21502, {0xC0, 0x46, 0xC0, 0x46, 0xC0, 0x46}), 21502},
        {"ends C0 46 C0 46", withTail(10, {0xC0, 0x46, 0xC0, 0x46}), 10},
        {"ends 46 C0", withTail(10, {0x46, 0xC0}), 12},
        {"11 C0 46", {0x11, 0xC0, 0x46}, 1},
        {"only no-ops", {0xC0, 0x46, 0xC0, 0x46}, 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto world = runCase(
            [&](FreshCommandWorld& fresh) { fresh.ui.files = {dir.write("lib.bin", c.file)}; },
            [&](CommandContext& cx) { UploadUfif2Library(cx, 2, 17); });
        EXPECT_TRUE(world->state.slotMenuEnabled);
        if (!c.written) {
            EXPECT_TRUE(world->phone.calls.empty());
            EXPECT_EQ(world->ui.events,
                      (Calls{"file:Open1", "status:Uploading data...",
                             "message:ERROR:Can't uplod - library file too big!"}));
            continue;
        }
        EXPECT_EQ(world->phone.calls, WriteAndCheck("2,17", *c.written));
        // The phone holds exactly the first written bytes of the file, so trimming only ever cuts
        // from the end.
        EXPECT_EQ(world->phone.file(2, 17), Bytes(c.file.data(), c.file.data() + *c.written));
        EXPECT_EQ(world->ui.eventsOf("message"), Calls{Success(*c.written).substr(8)});
    }
}

TEST_F(Ufif2Upload, AFileThatCannotBeOpenedWritesNothing) {
    const std::string missing = dir.path("missing.bin");
    ui.files = {missing};
    // The open fails after the status text is set; the error carries the path and the system
    // message, and RunCommand reports false.
    EXPECT_FALSE(run([](CommandContext& c) { UploadUfif2Library(c, 2, 17); }));
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_EQ(ui.events,
              (Calls{"file:Open1", "status:Uploading data...",
                     "error:Cannot open file " + missing + ": No such file or directory"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

} // namespace

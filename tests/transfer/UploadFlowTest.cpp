/*
 * Runs the plain and LZO upload commands against the fake phone and a scripted person, then
 * compares the exact phone calls and shown events. An upload opens a file, trims trailing pairs
 * and checks the slot limit. It may ask whether to convert a UFIF 2.0 program and may build an LZO
 * container. It then writes in one session and checks in a second: the scan, plus, with
 * verification on, a read-back of the length written. Anything refused before the write leaves the
 * phone uncalled and the menu enabled.
 */
#include "transfer/TransferCommands.h"

#include "slots/ImageLayout.h"
#include "tests/transfer/FlowFixture.h"
#include "transfer/BuildLzoContainer.h"

namespace {

// Big slot: the tests accept up to 65536 bytes here.
const SlotAddress kBig{18, 9};
// Small slot: the tests accept up to 2048 bytes here.
const SlotAddress kSmall{2, 12};
// Messages are compared character for character with what the commands show.
const std::string kFailed = "message:ERROR:Section uploaded with error or out of memory!\nTry to "
                            "upload again or free some NVM memory";
const std::string kTooBig = "message:ERROR:Can't uplod - file too big!";
const std::string kNoSession = "message:ERROR:Can't Init GPB Mode";
const std::string kOk = "message:OK!:Section uploaded sucsessfully!";

using Command = void (*)(CommandContext&, SlotAddress);

// The write, then the check session: the scan and, when the size is the
// length written, the read-back of exactly that length.
Calls WriteAndScan(const std::string& slot, size_t length, bool readBack = true) {
    // Worked example: WriteAndScan("18,9", 100) gives InitGBPMode(1), WriteNVMFile(18,9,100),
    // EndGBPMode(), InitGBPMode(1), GetNVMFileSize(18,9), ReadNVMFile(18,9,128),
    // ReadNVMFile(18,9,100), EndGBPMode(). Passing readBack false drops the last read.
    const std::string n = std::to_string(length);
    Calls readBackCall;
    if (readBack)
        readBackCall.push_back("ReadNVMFile(" + slot + "," + n + ")");
    return Concat({{"InitGBPMode(1)", "WriteNVMFile(" + slot + "," + n + ")", "EndGBPMode()",
                    "InitGBPMode(1)"},
                   ScanCalls(slot),
                   readBackCall,
                   {"EndGBPMode()"}});
}

Bytes WithNops(Bytes bytes, size_t pairs) {
    for (size_t i = 0; i < pairs; ++i) {
        bytes.push_back(0xC0);
        bytes.push_back(0x46);
    }
    return bytes;
}

// A UFIF 2.0 program with one moved word and one reported word.
Bytes Ufif20Program() {
    // In the next test, the values 0x20010000, 0x200000FF and 0x30C0DE01 in this first argument
    // ask nothing; this value asks the question.
    return UfifProgram(0x20000000, "Old", {0x36AC74, 0x36A700, 0x12345678});
}

class UploadFlow : public FlowTest {};

TEST_F(UploadFlow, WritesTheTrimmedFileAndChecksTheSizeReadBack) {
    const Bytes image = BytePattern(100);
    // One hundred bytes and two trailing pairs make 104 bytes on disk, of which 100 are written.
    ui.files = {WriteLocal("prog.bin", WithNops(image, 2))};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(phone.calls, WriteAndScan("18,9", 100));
    EXPECT_EQ(ui.events,
              (Calls{"file:Open1", "status:Uploading data...", "status:Refreshing section 18-9...",
                     "repaint", kOk, "status:Uploaded!"}));
    EXPECT_EQ(phone.file(18, 9), image);
    // Row 1 of the fresh table is checked as the row refreshed for slot 18-9.
    EXPECT_EQ(state.table[1].Size, 100);
    EXPECT_TRUE(state.slotMenuEnabled);
    EXPECT_EQ(phone.openSessions(), 0);
}

TEST_F(UploadFlow, CancelledFileDialogDoesNothing) {
    // Both commands share the open step: a cancelled dialog shows only its own event and calls
    // nothing on the phone.
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        state.slotMenuEnabled = true;
        ui.events.clear();
        ui.files = {std::nullopt};
        EXPECT_TRUE(Run(command, kBig));
        EXPECT_EQ(ui.events, (Calls{"file:Open1"}));
        EXPECT_TRUE(phone.calls.empty());
        EXPECT_TRUE(state.slotMenuEnabled);
    }
}

TEST_F(UploadFlow, AFileThatCannotBeOpenedWritesNothing) {
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        // A missing file has the system's reason; a folder opens and is refused.
        for (const auto& [path, told] :
             {std::pair{dir.file("missing.bin"), std::string(": No such file or directory")},
              std::pair{dir.path().string(), std::string()}}) {
            ui.events.clear();
            // The menu is disabled first, so the test sees the command enable it again even though
            // the command throws.
            state.slotMenuEnabled = false;
            ui.files = {path};
            EXPECT_FALSE(Run(command, kBig));
            // The error for a missing file ends with the system's reason; a folder opens and is
            // then refused with no reason added.
            EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...",
                                        "error:Cannot open file " + path + told}));
            EXPECT_TRUE(phone.calls.empty());
            EXPECT_TRUE(state.slotMenuEnabled);
        }
    }
}

struct LimitCase {
    const char* name;
    SlotAddress slot;
    Bytes file;
    bool written;
    size_t length;
};

TEST_F(UploadFlow, TheSlotLimitAppliesAfterTrimming) {
    const std::vector<LimitCase> cases = {
        {"small slot, 2048", kSmall, BytePattern(2048), true, 2048},
        {"small slot, 2049", kSmall, BytePattern(2049), false, 0},
        {"small slot, 2048 and trailing no-ops", kSmall, WithNops(BytePattern(2048), 3), true,
         2048},
        {"big slot, 65536", kBig, BytePattern(65536), true, 65536},
        {"big slot, 65537", kBig, BytePattern(65537), false, 0},
        {"big slot, 65536 and trailing no-ops", kBig, WithNops(BytePattern(65536), 10), true,
         65536},
        {"only no-ops", kBig, WithNops({}, 50), true, 0},
    };
    for (const auto& c : cases) {
        phone.calls.clear();
        ui.events.clear();
        // Each case starts from an empty slot, so the check session sees only this case's write.
        phone.removeFile(c.slot.section, c.slot.file);
        ui.files = {WriteLocal("f.bin", c.file)};
        EXPECT_TRUE(Run(UploadActionExecute, c.slot)) << c.name;
        const std::string slot = std::to_string(c.slot.section) + "," + std::to_string(c.slot.file);
        if (c.written) {
            // An empty slot is scanned by its size alone.
            const Calls expected =
                c.length > 0
                    ? WriteAndScan(slot, c.length)
                    : Calls{"InitGBPMode(1)", "WriteNVMFile(" + slot + ",0)", "EndGBPMode()",
                            "InitGBPMode(1)", "GetNVMFileSize(" + slot + ")", "EndGBPMode()"};
            EXPECT_EQ(phone.calls, expected) << c.name;
            // eventsOf keeps only the events with that prefix, with the prefix removed; exactly
            // one OK message must appear.
            EXPECT_EQ(ui.eventsOf("message"), (Calls{"OK!:Section uploaded sucsessfully!"}))
                << c.name;
            EXPECT_EQ(phone.file(c.slot.section, c.slot.file),
                      Bytes(c.file.begin(), c.file.begin() + static_cast<long>(c.length)))
                << c.name;
        } else {
            EXPECT_TRUE(phone.calls.empty()) << c.name;
            EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", kTooBig}))
                << c.name;
        }
        EXPECT_TRUE(state.slotMenuEnabled) << c.name;
    }
}

TEST_F(UploadFlow, SessionFailuresEndTheUpload) {
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        const Bytes image = BytePattern(300);
        // The LZO command writes the container, so its length is the container's, not the 300
        // bytes of the image.
        const size_t length =
            command == UploadActionExecute ? image.size() : BuildLzoContainer(image).size();

        // The first session.
        phone.calls.clear();
        ui.events.clear();
        state.slotMenuEnabled = false;
        // Init fails on the first session, so nothing is written.
        phone.initResults = {1};
        ui.files = {WriteLocal("f.bin", image)};
        EXPECT_TRUE(Run(command, kBig));
        EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)"}));
        EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", kNoSession}));
        EXPECT_TRUE(state.slotMenuEnabled);

        // The read-back session: written but not verified.
        phone.calls.clear();
        ui.events.clear();
        state.slotMenuEnabled = false;
        // The write session opens but the check session does not. The slot is written but never
        // verified, and only the session message is shown.
        phone.initResults = {0, 1};
        ui.files = {WriteLocal("f.bin", image)};
        EXPECT_TRUE(Run(command, kBig));
        EXPECT_EQ(phone.calls,
                  (Calls{"InitGBPMode(1)", "WriteNVMFile(18,9," + std::to_string(length) + ")",
                         "EndGBPMode()", "InitGBPMode(1)"}));
        EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", kNoSession}));
        EXPECT_TRUE(state.slotMenuEnabled);
        EXPECT_EQ(phone.openSessions(), 0);
    }
}

TEST_F(UploadFlow, ASizeReadBackThatDiffersIsAnError) {
    // The phone keeps the old content: the size read back is the old one.
    phone.setFile(18, 9, BytePattern(50, 9));
    // The fake keeps the old 50 bytes, so the scan reads their header. The size of 50 differs from
    // the 100 written, and no read-back follows.
    phone.writeDropped[{18, 9}] = true;
    ui.files = {WriteLocal("f.bin", BytePattern(100))};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(phone.calls, WriteAndScan("18,9", 100, false));
    EXPECT_EQ(ui.events,
              (Calls{"file:Open1", "status:Uploading data...", "status:Refreshing section 18-9...",
                     "repaint", kFailed, "status:Upload error!"}));
    EXPECT_TRUE(state.slotMenuEnabled);

    // A failed size query counts as a failed upload too.
    phone.calls.clear();
    ui.events.clear();
    // A failed size query shows its own message, followed by the failed-upload message.
    phone.sizeResults[{18, 9}] = -7;
    ui.files = {WriteLocal("f.bin", BytePattern(100))};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(ui.eventsOf("message"), (Calls{"ERROR:Error getting section 18-9 size",
                                             kFailed.substr(std::string("message:").size())}));
    EXPECT_EQ(ui.status, "Upload error!");
}

// The size read back is right but the slot does not hold the bytes written:
// only the read-back of the same session finds it.
TEST_F(UploadFlow, BytesReadBackThatDifferAreAnError) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&, size_t length)> fault;
    };
    // Each fault leaves the size right, so only the read-back in the check session finds it.
    const Case cases[] = {
        {"other bytes stored",
         [](FakePhone& p, size_t) {
             p.writeAltered[{18, 9}] = true;
         }},
        {"old content of the same size kept",
         [](FakePhone& p, size_t length) {
             p.setFile(18, 9, Bytes(length, 9));
             p.writeDropped[{18, 9}] = true;
         }},
        {"short read-back",
         [](FakePhone& p, size_t length) {
             // The read-back gives one byte fewer than was written.
             p.shortReads[{18, 9}] = static_cast<int32_t>(length - 1);
         }},
    };
    const Bytes image = BytePattern(300);
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        const size_t length =
            command == UploadActionExecute ? image.size() : BuildLzoContainer(image).size();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh phone, state and person per case keep one fault from carrying into the next;
            // the file is still written into the fixture's folder.
            FakePhone faulty;
            AppState fresh;
            ObservingUi person;
            CommandContext cx{fresh, faulty.link(), person};
            c.fault(faulty, length);
            person.files = {WriteLocal("f.bin", image)};
            EXPECT_TRUE(RunCommand(cx, [&] { command(cx, kBig); }));
            EXPECT_EQ(faulty.calls, WriteAndScan("18,9", length));
            EXPECT_EQ(person.eventsOf("message"),
                      (Calls{kFailed.substr(std::string("message:").size())}));
            EXPECT_EQ(person.status, "Upload error!");
            EXPECT_TRUE(fresh.slotMenuEnabled);
        }
    }
}

TEST_F(UploadFlow, WithoutVerificationTheSizeAloneDecides) {
    // With verification off there is no read-back, so bytes altered on the phone still end with
    // OK.
    state.verifyWrites = false;
    phone.writeAltered[{18, 9}] = true;
    ui.files = {WriteLocal("f.bin", BytePattern(100))};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(phone.calls, WriteAndScan("18,9", 100, false));
    EXPECT_EQ(ui.eventsOf("message"), (Calls{kOk.substr(std::string("message:").size())}));
}

TEST_F(UploadFlow, OnlyAUfif20ProgramGetsTheQuestion) {
    // Three UFIF programs whose first value differs from Ufif20Program's, plus plain bytes: each
    // is written unchanged.
    const std::vector<Bytes> noQuestion = {
        UfifProgram(0x20010000, "New", {0x36AC74}),
        UfifProgram(0x200000FF, "Old", {0x36AC74}),
        UfifProgram(0x30C0DE01, "Prg3", {0x36AC74}),
        BytePattern(64),
    };
    for (const Bytes& image : noQuestion) {
        ui.files = {WriteLocal("f.bin", image)};
        EXPECT_TRUE(Run(UploadActionExecute, kBig));
        EXPECT_EQ(phone.file(18, 9), image);
    }
}

struct AnswerCase {
    const char* name;
    ConversionAnswer answer;
};

TEST_F(UploadFlow, TheConversionQuestionDecides) {
    state.firmware.text = "0x370000 - J7/70 3.10/4";
    const Bytes image = Ufif20Program();
    Bytes converted = image;
    // Answering Yes sets byte 2 to 1 and rewrites the word at offset 20; every other byte stays
    // the same.
    converted[2] = 1;
    PutWord(converted, 20, 0x37061C);

    // Yes: marked and converted, the report shown before the write.
    ui.files = {WriteLocal("old.prg", image)};
    ui.conversions = {ConversionAnswer::Yes};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(phone.file(18, 9), converted);
    // The report is shown after the conversion and before the refresh that follows the write.
    EXPECT_EQ(ui.events,
              (Calls{"file:Open1", "status:Uploading data...", "question",
                     "status:Converting data...", "status:Convert done!", "report:1",
                     "status:Refreshing section 18-9...", "repaint", kOk, "status:Uploaded!"}));
    EXPECT_EQ(ui.reportShown, (Calls{"offset: 24; UFIF Address:3581696"}));

    // No: as it is.
    phone.removeFile(18, 9);
    ui.files = {WriteLocal("old.prg", image)};
    ui.conversions = {ConversionAnswer::No};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    EXPECT_EQ(phone.file(18, 9), image);

    // Cancel: nothing written, the menu usable again.
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        phone.calls.clear();
        ui.events.clear();
        state.slotMenuEnabled = false;
        ui.files = {WriteLocal("old.prg", image)};
        // Cancel stops both commands right after the question, before any session is opened.
        ui.conversions = {ConversionAnswer::Cancel};
        EXPECT_TRUE(Run(command, kBig));
        EXPECT_TRUE(phone.calls.empty());
        EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", "question"}));
        EXPECT_TRUE(state.slotMenuEnabled);
    }
}

TEST_F(UploadFlow, AFirmwareTextWithoutABaseWritesNothing) {
    // This firmware text lacks the leading value the conversion reads, so Yes makes the conversion
    // throw. Run returns false and the phone is never called.
    state.firmware.text = "J7/70 3.10/4";
    for (Command command : {UploadActionExecute, UploadLZOActionExecute}) {
        phone.calls.clear();
        ui.events.clear();
        ui.files = {WriteLocal("old.prg", Ufif20Program())};
        ui.conversions = {ConversionAnswer::Yes};
        EXPECT_FALSE(Run(command, kBig));
        EXPECT_TRUE(phone.calls.empty());
        EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", "question",
                                    "status:Converting data...",
                                    "error:'J7/70' is not a valid integer value"}));
        EXPECT_TRUE(state.slotMenuEnabled);
    }
}

TEST_F(UploadFlow, AnElfWrappedUfif20ProgramGetsTheQuestion) {
    // A 160-byte image holds Ufif20Program's first value at offset 84, so the question is asked.
    // Yes sets byte 86 to 1 and rewrites the word at 124.
    Bytes elf(160, 0);
    PutWord(elf, 0, 0x464C457F);
    PutWord(elf, 28, 52);
    PutWord(elf, 56, 84);
    PutWord(elf, 84, 0x20000000);
    PutWord(elf, 124, 0x36AC74);
    ui.files = {WriteLocal("elf.prg", elf)};
    ui.conversions = {ConversionAnswer::Yes};
    EXPECT_TRUE(Run(UploadActionExecute, kBig));
    Bytes expected = elf;
    expected[86] = 1;
    PutWord(expected, 124, 0x37061C);
    EXPECT_EQ(phone.file(18, 9), expected);
}

class UploadLzoFlow : public FlowTest {};

// Well compressible: many times the small slot's limit before compression.
Bytes LargeProgram() {
    // The loop adds 29980 bytes cycling through 0 to 4, which compress well; the row check below
    // expects an unpacked size of 30000.
    Bytes image = UfifProgram(0x20010000, "Big", {});
    for (size_t i = 0; i < 30000 - 20; ++i)
        image.push_back(static_cast<uint8_t>(i % 5));
    return image;
}

TEST_F(UploadLzoFlow, WritesTheContainerIntoASlotTooSmallForTheProgram) {
    // With header reading on, the refresh fills Compressed and UnpackedSize, which are checked
    // below.
    state.readHeaders = true;
    const Bytes image = LargeProgram();
    const Bytes container = BuildLzoContainer(image);
    // The container must fit the small slot's 2048 bytes, though the program is many times larger.
    ASSERT_LE(container.size(), 2048u);
    ui.files = {WriteLocal("big.prg", WithNops(image, 4))};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kSmall));
    EXPECT_EQ(phone.calls, WriteAndScan("2,12", container.size()));
    EXPECT_EQ(ui.events,
              (Calls{"file:Open1", "status:Uploading data...", "status:Refreshing section 2-12...",
                     "repaint", kOk, "status:Uploaded!"}));
    EXPECT_EQ(phone.file(2, 12), container);
    const SlotRecord& row = state.table[static_cast<size_t>(RowForSlot(state.ranges, 2, 12))];
    EXPECT_EQ(row.Kind, SlotKind::Program);
    EXPECT_EQ(row.Compressed, 1);
    EXPECT_EQ(row.UnpackedSize, 30000);
    EXPECT_EQ(row.Size, static_cast<int32_t>(container.size()));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(UploadLzoFlow, RefusesMoreThan65536BytesBeforeCompressing) {
    // 65537 bytes are refused before compressing, with no phone call.
    Bytes image = BytePattern(65537);
    ui.files = {WriteLocal("f.bin", image)};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kBig));
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", kTooBig}));

    // 65536 bytes after trimming are compressed and written.
    image.resize(65536);
    // 65536 bytes plus two pairs trim to 65536 and pass the limit.
    ui.files = {WriteLocal("f.bin", WithNops(image, 2))};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kBig));
    EXPECT_EQ(phone.file(18, 9), BuildLzoContainer(image));
}

TEST_F(UploadLzoFlow, TheLimitAppliesToTheContainer) {
    // Random-like data grows when compressed: 2040 bytes no longer fit 2048.
    Bytes image(2040);
    // A 32-bit linear congruential generator that wraps on overflow. Its top byte gives data that
    // does not compress, so the container grows past 2048.
    uint32_t x = 12345;
    for (auto& b : image) {
        x = x * 1103515245 + 12345;
        b = static_cast<uint8_t>(x >> 24);
    }
    ASSERT_GT(BuildLzoContainer(image).size(), 2048u);
    ui.files = {WriteLocal("f.bin", image)};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kSmall));
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_EQ(ui.events, (Calls{"file:Open1", "status:Uploading data...", kTooBig}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(UploadLzoFlow, AConvertedProgramIsCompressedWithItsNewTag) {
    state.firmware.text = "0x370000 - J7/70 3.10/4";
    const Bytes image = Ufif20Program();
    Bytes converted = image;
    converted[2] = 1;
    PutWord(converted, 20, 0x37061C);
    ui.files = {WriteLocal("old.prg", image)};
    ui.conversions = {ConversionAnswer::Yes};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kBig));
    const auto written = phone.file(18, 9);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, BuildLzoContainer(converted));
    // The written container holds 0x20010000 at offset 20, the tag after conversion rather than
    // the 0x20000000 that Ufif20Program was built with.
    EXPECT_EQ(ReadWordLE(*written, 20), 0x20010000u);
    EXPECT_EQ(ui.eventsOf("report"), (Calls{"1"}));
}

TEST_F(UploadLzoFlow, ASizeReadBackThatDiffersIsAnError) {
    // The fake drops the write into the empty slot, so the size read back differs from the
    // container length.
    phone.writeDropped[{18, 9}] = true;
    ui.files = {WriteLocal("f.bin", LargeProgram())};
    EXPECT_TRUE(Run(UploadLZOActionExecute, kBig));
    EXPECT_EQ(ui.eventsOf("message"), (Calls{kFailed.substr(std::string("message:").size())}));
    EXPECT_EQ(ui.status, "Upload error!");
    EXPECT_TRUE(state.slotMenuEnabled);
}

} // namespace

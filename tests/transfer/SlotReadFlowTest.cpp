/*
 * Runs the erase, download and GIF preview commands against the fake phone and a scripted person,
 * then compares the exact phone calls, shown events and table rows. Each command opens one
 * session, reads or erases, and ends the session before any file dialog or local write. The erase
 * then rescans the slot to refresh its row. One table-driven test puts the download and preview
 * commands through the same phone faults and expects the same message and no file.
 */
#include "transfer/TransferCommands.h"

#include "slots/IconCatalogue.h"
#include "tests/transfer/FlowFixture.h"

#include <filesystem>

namespace {

const SlotAddress kSlot{18, 12};
const std::string kNoSession = "message:ERROR:Can't Init GPB Mode";
const std::string kReadError = "message:ERROR:Error reading section 18-12";

class ClearFlow : public FlowTest {};

TEST_F(ClearFlow, ErasesWithoutAskingAndShowsTheEmptySlot) {
    phone.setFile(18, 12, BytePattern(500));
    // The row is filled by hand so that the test can see the erase reset every field it checks.
    const auto row = static_cast<size_t>(RowForSlot(state.ranges, 18, 12));
    state.table[row].Kind = SlotKind::Program;
    state.table[row].Name = "Game";
    state.table[row].Size = 500;
    // Run returns true whenever the command ends by showing a message, failures included; it
    // returns false only in the tests whose last event starts with error:.
    EXPECT_TRUE(Run(ClearActionExecute, kSlot));
    // The rescan after the erase asks only the size: an emptied slot gets no 128-byte header read,
    // unlike the ScanCalls of a slot that holds something.
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "ClearNVMFile(18,12)", "GetNVMFileSize(18,12)",
                                  "EndGBPMode()"}));
    EXPECT_EQ(ui.events, (Calls{"status:Erasing section...", "status:Refreshing section 18-12...",
                                "status:Erased!", "repaint"}));
    EXPECT_FALSE(phone.file(18, 12));
    EXPECT_EQ(state.table[row].Kind, SlotKind::Empty);
    EXPECT_EQ(state.table[row].Name, "< Empty >");
    EXPECT_EQ(state.table[row].Size, 0);
    EXPECT_EQ(state.table[row].IconIndex, kEmptySlotIconImage);
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(ClearFlow, ASessionThatCannotBeOpenedErasesNothing) {
    phone.setFile(18, 12, BytePattern(5));
    // A nonzero init result means the session does not open, so nothing else is called and the
    // slot keeps its five bytes.
    phone.initResults = {3};
    EXPECT_TRUE(Run(ClearActionExecute, kSlot));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)"}));
    EXPECT_EQ(ui.events, (Calls{"status:Erasing section...", kNoSession}));
    EXPECT_TRUE(phone.file(18, 12));
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The rescan tells an erase that did not take; the row shows what is left.
TEST_F(ClearFlow, ASlotStillHoldingSomethingIsAnError) {
    phone.setFile(18, 12, BytePattern(500));
    // The fake ignores the erase, so the rescan finds 500 bytes and reads their 128-byte header.
    // The error comes after the row is repainted with that size.
    phone.clearIgnored[{18, 12}] = true;
    EXPECT_TRUE(Run(ClearActionExecute, kSlot));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "ClearNVMFile(18,12)", "GetNVMFileSize(18,12)",
                                  "ReadNVMFile(18,12,128)", "EndGBPMode()"}));
    EXPECT_EQ(ui.events,
              (Calls{"status:Erasing section...", "status:Refreshing section 18-12...", "repaint",
                     "message:ERROR:Error erasing section 18-12", "status:Erasing section..."}));
    EXPECT_EQ(state.table[static_cast<size_t>(RowForSlot(state.ranges, 18, 12))].Size, 500);
    EXPECT_TRUE(state.slotMenuEnabled);
    EXPECT_EQ(phone.openSessions(), 0);
}

TEST_F(ClearFlow, AFailedRescanStillEndsErased) {
    phone.setFile(18, 12, BytePattern(5));
    // The size query in the rescan fails; the error is shown, yet the command still reports the
    // erase as done.
    phone.sizeResults[{18, 12}] = -4;
    EXPECT_TRUE(Run(ClearActionExecute, kSlot));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "ClearNVMFile(18,12)", "GetNVMFileSize(18,12)",
                                  "EndGBPMode()"}));
    EXPECT_EQ(ui.events, (Calls{"status:Erasing section...", "status:Refreshing section 18-12...",
                                "message:ERROR:Error getting section 18-12 size", "status:Erased!",
                                "repaint"}));
    EXPECT_TRUE(state.slotMenuEnabled);
}

class DownloadFlow : public FlowTest {};

TEST_F(DownloadFlow, WritesExactlyTheBytesReadAfterTheSessionEnds) {
    const Bytes content = BytePattern(65536);
    phone.setFile(18, 12, content);
    const std::string target = dir.file("slot.bin");
    // A longer file already at the target is overwritten whole, with no question, leaving exactly
    // the 65536 bytes read.
    WriteLocal("slot.bin", BytePattern(99999, 3)); // replaced without a question
    ui.files = {target};
    // Runs when the save dialog opens. By then the session must be closed and the menu enabled
    // again, so the person choosing a file holds nothing open on the phone.
    ui.onFileDialog = [&] {
        EXPECT_EQ(phone.openSessions(), 0);
        EXPECT_TRUE(state.slotMenuEnabled);
    };
    EXPECT_TRUE(Run(DownloadActionExecute, kSlot));
    // The download always asks for 65536 bytes, whatever size is reported; the failure table below
    // shows the same request for a 10-byte slot.
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,12)",
                                  "ReadNVMFile(18,12,65536)", "EndGBPMode()"}));
    EXPECT_EQ(ui.events, (Calls{"status:Downloading data...", "file:Save1", "status:Downloaded!"}));
    EXPECT_EQ(ReadLocal(target), content);
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(DownloadFlow, AnEmptySlotGivesAnEmptyFile) {
    // A slot that exists with no bytes still gives a file, of size zero.
    phone.setFile(18, 12, {});
    const std::string target = dir.file("empty.bin");
    ui.files = {target};
    EXPECT_TRUE(Run(DownloadActionExecute, kSlot));
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST_F(DownloadFlow, CancellingTheSaveDialogStillEndsDownloaded) {
    phone.setFile(18, 12, BytePattern(10));
    // Cancelling writes nothing into the folder, and the status still ends with Downloaded!.
    ui.files = {std::nullopt};
    EXPECT_TRUE(Run(DownloadActionExecute, kSlot));
    EXPECT_EQ(ui.events, (Calls{"status:Downloading data...", "file:Save1", "status:Downloaded!"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(DownloadFlow, AFileThatCannotBeCreatedKeepsTheOldOne) {
    phone.setFile(18, 12, BytePattern(10));
    // The folder does not exist, so creating the file fails. The command throws, Run returns false
    // and the status stays at Downloading data....
    const std::string blocked = dir.file("no-such-folder/slot.bin");
    ui.files = {blocked};
    EXPECT_FALSE(Run(DownloadActionExecute, kSlot));
    EXPECT_EQ(ui.events,
              (Calls{"status:Downloading data...", "file:Save1",
                     "error:Cannot create file " + blocked + ": No such file or directory"}));
    EXPECT_EQ(ui.status, "Downloading data...");
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The phone's failures end both reading commands the same way. A size the
// phone cannot give, or a read whose count disagrees with the size, never
// passes as the slot's content.
TEST(SlotReadFailures, EndWithTheMessageAndNoFile) {
    using Fault = std::function<void(FakePhone&)>;
    // One phone fault, the command it is tried on, and the calls and message that command must end
    // with.
    struct Case {
        const char* name;
        void (*command)(CommandContext&, SlotAddress);
        Fault fault;
        Calls calls;
        std::string message;
    };
    // The download requests 65536 bytes and the preview 21504, each followed by the session end.
    const Calls downloadRead = {"InitGBPMode(1)", "GetNVMFileSize(18,12)",
                                "ReadNVMFile(18,12,65536)", "EndGBPMode()"};
    const Calls gifRead = {"InitGBPMode(1)", "GetNVMFileSize(18,12)", "ReadNVMFile(18,12,21504)",
                           "EndGBPMode()"};
    // When the size is refused, no read is made at all.
    const Calls sizeOnly = {"InitGBPMode(1)", "GetNVMFileSize(18,12)", "EndGBPMode()"};
    const std::string sizeError = "message:ERROR:Error getting section 18-12 size";
    // Every case starts from a 10-byte slot before its fault is applied. The last case replaces it
    // with 70000 bytes, which is refused on the size alone.
    const std::vector<Case> cases = {
        {"download, no session",
         DownloadActionExecute,
         [](FakePhone& p) { p.initResults = {1}; },
         {"InitGBPMode(1)"},
         kNoSession},
        {"gif, no session",
         PlayGIFActionExecute,
         [](FakePhone& p) { p.initResults = {1}; },
         {"InitGBPMode(1)"},
         kNoSession},
        {"download, read error", DownloadActionExecute,
         [](FakePhone& p) {
             // A negative read result counts as a read error.
             p.readResults[{18, 12}] = -2;
         },
         downloadRead, kReadError},
        {"gif, read error", PlayGIFActionExecute,
         [](FakePhone& p) {
             p.readResults[{18, 12}] = -2;
         },
         gifRead, kReadError},
        // Fewer bytes than the slot holds never pass as the whole slot.
        {"download, short read", DownloadActionExecute,
         [](FakePhone& p) {
             // The read gives 9 of the 10 bytes the size promises.
             p.shortReads[{18, 12}] = 9;
         },
         downloadRead, kReadError},
        {"gif, short read", PlayGIFActionExecute,
         [](FakePhone& p) {
             p.shortReads[{18, 12}] = 9;
         },
         gifRead, kReadError},
        {"download, count overstated", DownloadActionExecute,
         [](FakePhone& p) {
             // The read claims 99999 bytes, though the request was 65536 and the slot holds 10.
             p.claimedReadCounts[{18, 12}] = 99999;
         },
         downloadRead, kReadError},
        // The size query failing is never ignored.
        {"download, size error", DownloadActionExecute,
         [](FakePhone& p) {
             p.sizeResults[{18, 12}] = -6;
         },
         sizeOnly, sizeError},
        {"gif, size error", PlayGIFActionExecute,
         [](FakePhone& p) {
             p.sizeResults[{18, 12}] = -1;
         },
         sizeOnly, sizeError},
        // Nor trusted alone: a read that gives more or less than the size.
        {"download, size below the content", DownloadActionExecute,
         [](FakePhone& p) {
             // The size says 5 but the read returns the 10 bytes held, so the mismatch is reported
             // as a read error.
             p.sizeResults[{18, 12}] = 5;
         },
         downloadRead, kReadError},
        {"download, size above the content", DownloadActionExecute,
         [](FakePhone& p) {
             p.sizeResults[{18, 12}] = 100;
         },
         downloadRead, kReadError},
        {"gif, size below the content", PlayGIFActionExecute,
         [](FakePhone& p) {
             p.sizeResults[{18, 12}] = 5;
         },
         gifRead, kReadError},
        {"download, absent slot", DownloadActionExecute, [](FakePhone& p) { p.removeFile(18, 12); },
         downloadRead, kReadError},
        // No buffer takes it whole: refused before it is read.
        {"download, bigger than 65536 bytes", DownloadActionExecute,
         [](FakePhone& p) { p.setFile(18, 12, BytePattern(70000)); }, sizeOnly,
         "message:ERROR:Section 18-12 is bigger than 65536 bytes"},
    };
    // Each case gets its own phone, state, person and folder, so no fault or file carries into the
    // next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePhone phone;
        AppState state;
        ScriptedUi ui;
        CommandContext ctx{state, phone.link(), ui};
        ScratchFolder dir;
        // The working folder is the scratch folder, so any preview file written there would make
        // the emptiness check below fail.
        CurrentDirectory cwd(dir.path());
        phone.setFile(18, 12, BytePattern(10));
        c.fault(phone);
        EXPECT_TRUE(RunCommand(ctx, [&] { c.command(ctx, kSlot); }));
        EXPECT_EQ(phone.calls, c.calls);
        // Both commands first show the same status, Downloading data..., and then only the
        // message.
        EXPECT_EQ(ui.events, (Calls{"status:Downloading data...", c.message}));
        EXPECT_TRUE(state.slotMenuEnabled);
        EXPECT_EQ(phone.openSessions(), 0);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

class PlayGifFlow : public FlowTest {};

TEST_F(PlayGifFlow, WritesTempGifHereAndOpensIt) {
    // The preview is written as temp.gif in the working folder, which here is the scratch folder.
    CurrentDirectory cwd(dir.path());
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    // The slot holds 30000 bytes that start with a GIF header. The preview requests 21504, so only
    // the first 21504 bytes are written, replacing an older 40000-byte temp.gif.
    gif.resize(30000, 0x21);
    phone.setFile(18, 12, gif);
    WriteLocal("temp.gif", BytePattern(40000)); // a previous preview, replaced
    EXPECT_TRUE(Run(PlayGIFActionExecute, kSlot));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,12)",
                                  "ReadNVMFile(18,12,21504)", "EndGBPMode()"}));
    // The opened path is absolute, built from the current folder.
    const std::string shown = (std::filesystem::current_path() / "temp.gif").string();
    EXPECT_EQ(ui.events,
              (Calls{"status:Downloading data...", "status:Downloaded!", "open:" + shown}));
    EXPECT_EQ(ReadLocal(dir.file("temp.gif")), Bytes(gif.begin(), gif.begin() + 21504));
    EXPECT_TRUE(state.slotMenuEnabled);
}

TEST_F(PlayGifFlow, ATempGifThatCannotBeReplacedOpensNothing) {
    CurrentDirectory cwd(dir.path());
    // A folder named temp.gif cannot be replaced by a file. The read has already ended with
    // Downloaded!, then the write throws, nothing is opened and the folder stays.
    std::filesystem::create_directory(dir.path() / "temp.gif");
    phone.setFile(18, 12, Bytes{'G', 'I', 'F'});
    EXPECT_FALSE(Run(PlayGIFActionExecute, kSlot));
    EXPECT_EQ(ui.events, (Calls{"status:Downloading data...", "status:Downloaded!",
                                "error:Cannot create file " + (dir.path() / "temp.gif").string() +
                                    ": Is a directory"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "temp.gif"));
    EXPECT_TRUE(state.slotMenuEnabled);
}

} // namespace

/*
 * Drives BackupPhone, RestorePhone, DiffPhone and the window actions against a FakePhone, a
 * ScriptedUi and a scratch folder, checking the exact phone calls, messages, progress steps and
 * files left behind. The BackupFlow fixture builds one CommandContext over its own phone. Restore
 * points a second context at another phone, but that context shares the same state and ui, so the
 * messages of every command land in one place. Each command runs through RunCommand, whose boolean
 * tells whether the command finished without error.
 */
#include "backup/BackupCommands.h"
#include "backup/BackupManifest.h"
#include "backup/BackupSlots.h"
#include "common/Sha256.h"
#include "tests/support/FakePhone.h"
#include "tests/support/HeldCalls.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// A UFIF 2.0 program named "Snake": what a scan shows as a program for "UFIF 2".
Bytes Snake(size_t size) {
    // The header copy writes nine bytes, so size must be at least 9, and bytes 9 to 19 stay zero.
    // From byte 20 on, each byte is i*7 cut to 8 bits; for example, byte 40 holds 280-256 = 24.
    // Because of this, Snake(100) equals the first 100 bytes of Snake(12000).
    Bytes bytes(size);
    const uint8_t head[] = {0x00, 0x00, 0x00, 0x20, 'S', 'n', 'a', 'k', 'e'};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    for (size_t i = 20; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

// In this order: 18-9 holds a program, 18-10 is never set on the phone so it is absent, 2-13 is
// set but empty, and 17-19 holds three bytes. Their sizes add to 3000+0+3 = 3003.
const std::vector<SlotAddress> kSomeSlots{{18, 9}, {18, 10}, {2, 13}, {17, 19}};

class BackupFlow : public testing::Test {
  protected:
    // Members are built in declaration order, so ctx comes after the state, phone and ui it refers
    // to. dir names a folder that does not exist yet.
    ScratchFolder scratch{"backup-flow"};
    std::string dir = (scratch.path() / "phone").string();
    FakePhone phone;
    AppState state;
    ScriptedUi ui;
    CommandContext ctx{state, phone.link(), ui};

    BackupFlow() {
        phone.setFile(18, 9, Snake(3000));
        phone.setFile(2, 13, {});
        phone.setFile(17, 19, {1, 2, 3});
    }

    // replace stands for --force: it lets an existing backup in dir be overwritten.
    bool Backup(const std::vector<SlotAddress>& slots = kSomeSlots, bool replace = false) {
        return RunCommand(ctx, [&] { BackupPhone(ctx, dir, slots, replace); });
    }

    // only, when given, limits the restore to those slots. The outcome is empty when RestorePhone
    // gives none or when the command stops before assigning it.
    std::optional<RestoreOutcome> Restore(FakePhone& target,
                                          std::optional<std::vector<SlotAddress>> only = {}) {
        CommandContext other{state, target.link(), ui};
        std::optional<RestoreOutcome> outcome;
        RunCommand(other, [&] { outcome = RestorePhone(other, dir, only); });
        return outcome;
    }

    // Returns the last "message" event, or an empty string if none was shown. Failures start with
    // "ERROR:" and other messages with ":".
    std::string lastMessage() const {
        const auto messages = ui.eventsOf("message");
        return messages.empty() ? std::string() : messages.back();
    }
};

// One InitGBPMode/EndGBPMode pair wraps the whole backup. Each slot's size is asked first, and a
// read follows only for a nonzero size; that read offers the full 65536 bytes. Progress shows one
// step for each of the four slots, then "end". The absent 18-10 gets no file, only a place in the
// manifest's absent list.
TEST_F(BackupFlow, BackupReadsEachSlotOnceInOneSessionAndRecordsIt) {
    ASSERT_TRUE(Backup());
    EXPECT_EQ(phone.calls,
              (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,9)", "ReadNVMFile(18,9,65536)",
                     "GetNVMFileSize(18,10)", "GetNVMFileSize(2,13)", "GetNVMFileSize(17,19)",
                     "ReadNVMFile(17,19,65536)", "EndGBPMode()"}));
    EXPECT_EQ(lastMessage(), ":Backed up 3 slots (3003 bytes) to " + dir + ".");
    EXPECT_EQ(ui.progress, (Calls{"1/4", "2/4", "3/4", "4/4", "end"}));
    EXPECT_TRUE(state.slotMenuEnabled);

    EXPECT_EQ(ReadBytes(fs::path(dir) / "18-9.bin"), Snake(3000));
    EXPECT_EQ(ReadBytes(fs::path(dir) / "2-13.bin"), Bytes{});
    EXPECT_FALSE(fs::exists(fs::path(dir) / "18-10.bin"));
    const auto text = ReadBytes(fs::path(dir) / kManifestName);
    ASSERT_TRUE(text);
    const auto manifest = ParseManifest(std::string(text->begin(), text->end()));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->port, 1);
    EXPECT_EQ(manifest->created.size(), 20u);
    EXPECT_EQ(manifest->absent, (std::vector<SlotAddress>{{18, 10}}));
    ASSERT_EQ(manifest->entries.size(), 3u);
    EXPECT_EQ(
        manifest->entries[0],
        (BackupEntry{
            {18, 9}, "18-9.bin", 3000, Sha256Hex(Snake(3000)), "Program", "Snake", "UFIF 2"}));
    EXPECT_EQ(manifest->entries[1].kind, "Empty");
    EXPECT_EQ(manifest->entries[2].slot, (SlotAddress{17, 19}));
    // Only the backup itself is left: no staging folder beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

// Each case starts from a fresh phone with the fixture's contents and a fresh ui, then injects one
// fault. Whichever slot fails, the command returns false with exactly one message and the session
// is closed. The scratch folder stays empty, so neither a backup folder nor a staging folder is
// left.
TEST_F(BackupFlow, AFailedSlotFailsTheWholeBackupAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(FakePhone&)> fault;
        std::string message;
    };
    const Case cases[] = {
        {"size error",
         [](FakePhone& p) {
             p.sizeResults[{2, 13}] = -12;
         },
         "ERROR:Error getting section 2-13 size"},
        // A size smaller than the slot: the read with room for the whole
        // slot gives more, so the size is not believed either.
        {"size below the slot's length",
         [](FakePhone& p) {
             // The phone holds 3000 bytes here, so a claimed 100 or 3001 disagrees with what the
             // 65536-byte read returns.
             p.sizeResults[{18, 9}] = 100;
         },
         "ERROR:Error reading section 18-9"},
        {"size above the slot's length",
         [](FakePhone& p) {
             p.sizeResults[{18, 9}] = 3001;
         },
         "ERROR:Error reading section 18-9"},
        {"read error",
         [](FakePhone& p) {
             p.readResults[{18, 9}] = -12;
         },
         "ERROR:Error reading section 18-9"},
        {"short read",
         [](FakePhone& p) {
             // The read reports 2999 bytes for a 3000-byte slot, one byte short.
             p.claimedReadCounts[{18, 9}] = 2999;
         },
         "ERROR:Error reading section 18-9"},
        {"too big", [](FakePhone& p) { p.setFile(17, 19, Bytes(65537)); },
         "ERROR:Section 17-19 is bigger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePhone faulty;
        faulty.setFile(18, 9, Snake(3000));
        faulty.setFile(2, 13, {});
        faulty.setFile(17, 19, {1, 2, 3});
        c.fault(faulty);
        ScriptedUi quiet;
        CommandContext other{state, faulty.link(), quiet};
        EXPECT_FALSE(RunCommand(other, [&] { BackupPhone(other, dir, kSomeSlots, false); }));
        EXPECT_EQ(quiet.eventsOf("message"), Calls{c.message});
        EXPECT_EQ(faulty.calls.back(), "EndGBPMode()");
        EXPECT_EQ(faulty.openSessions(), 0);
        EXPECT_TRUE(fs::is_empty(scratch.path()));
    }
}

TEST_F(BackupFlow, AnOccupiedFolderIsRefusedBeforeThePhoneIsRead) {
    // Another backup: kept unless it may be replaced.
    ASSERT_TRUE(Backup({{18, 9}}));
    phone.calls.clear();
    EXPECT_FALSE(Backup());
    EXPECT_EQ(lastMessage(),
              "ERROR:The folder " + dir + " already holds a backup; add --force to replace it.");
    // The refusal comes before InitGBPMode, so no call at all reaches the phone.
    EXPECT_TRUE(phone.calls.empty());
    // The first backup held only 18-9, so 17-19.bin can exist only because the new four-slot
    // backup replaced it.
    ASSERT_TRUE(Backup(kSomeSlots, true));
    EXPECT_TRUE(fs::exists(fs::path(dir) / "17-19.bin"));

    // Anything else: never replaced.
    const fs::path other = scratch.path() / "documents";
    WriteText(other / "letter.txt", "keep me");
    dir = other.string();
    phone.calls.clear();
    // Even with replace set, a folder holding something that is not a backup is refused, and the
    // letter keeps its bytes.
    EXPECT_FALSE(Backup(kSomeSlots, true));
    EXPECT_EQ(lastMessage(),
              "ERROR:The folder " + dir +
                  " is not empty and holds no backup; choose a new or empty folder.");
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_EQ(ReadBytes(other / "letter.txt"), (Bytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

// An interruption waits from each slot's write to the end of its check.
TEST_F(BackupFlow, RestoreHoldsInterruptionsThroughEachWriteAndItsCheck) {
    ASSERT_TRUE(Backup());
    FakePhone erased;
    std::vector<std::string> log;
    // NotingHolds wraps the erased phone's link and is handed log. WritesAndChecksHeld then judges
    // that log, and the log is printed when the check fails.
    const PhoneLink link = NotingHolds(erased.link(), log);
    CommandContext other{state, link, ui};
    ui.confirms = {true};
    ASSERT_TRUE(RunCommand(other, [&] { RestorePhone(other, dir, std::nullopt); }));
    EXPECT_TRUE(WritesAndChecksHeld(log)) << ::testing::PrintToString(log);
    EXPECT_FALSE(InterruptHold::active());
}

// The names below a folder, folders marked with a trailing "/".
std::set<std::string> NamesBelow(const fs::path& folder) {
    // Uses a set, so iteration order does not matter. Only names are compared, which shows that
    // nothing was added, removed or renamed, but not that contents stayed the same.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string() +
                     (entry.is_directory() ? "/" : ""));
    return names;
}

// A backup folder with anything beside the manifest and the files it names
// is no longer only a backup: --force refuses it, before the phone is read.
// So is a folder that cannot be made.
TEST_F(BackupFlow, ABackupWithMoreInItOrAnUnwritablePlaceIsRefusedBeforeThePhoneIsRead) {
    const std::vector<std::pair<const char*, std::function<void()>>> extras = {
        {"a note", [&] { WriteText(fs::path(dir) / "thesis.tex", "mine"); }},
        {"a subfolder", [&] { fs::create_directories(fs::path(dir) / "drafts"); }},
        {"a slot file it does not name", [&] { WriteText(fs::path(dir) / "2-5.bin", "x"); }},
        {"a folder under a name it gives",
         [&] {
             fs::remove(fs::path(dir) / "17-19.bin");
             fs::create_directories(fs::path(dir) / "17-19.bin");
         }},
    };
    for (const auto& [name, extra] : extras) {
        SCOPED_TRACE(name);
        // Removing dir first lets each case start from an untouched backup rather than from the
        // previous case's extra.
        fs::remove_all(dir);
        ASSERT_TRUE(Backup(kSomeSlots));
        extra();
        const auto before = NamesBelow(dir);
        phone.calls.clear();
        EXPECT_FALSE(Backup(kSomeSlots, true));
        EXPECT_EQ(lastMessage(), "ERROR:The folder " + dir +
                                     " holds files that are not part of a backup; nothing was "
                                     "changed.");
        EXPECT_TRUE(phone.calls.empty());
        EXPECT_EQ(NamesBelow(dir), before);
    }
    // A regular file stands where a parent folder is needed, so dir cannot be created. This
    // failure shows as an "error:" event, not as an "ERROR:" message, and still makes no phone
    // call.
    WriteText(scratch.path() / "file", "not a folder");
    dir = (scratch.path() / "file" / "backup").string();
    phone.calls.clear();
    EXPECT_FALSE(Backup(kSomeSlots));
    EXPECT_EQ(ui.events.back(), "error:Cannot create file " + dir);
    EXPECT_TRUE(phone.calls.empty());
}

// The restore first opens one session that asks the size of each backed-up slot for the
// comparison; the erased phone holds none of them, so nothing is read. Each slot then gets one
// session for its write and a second for its check, which reads exactly the backed-up length. The
// empty 2-13 is written with 0 bytes and checked by size alone.
TEST_F(BackupFlow, RestoreWritesEachSlotAndChecksItByteForByte) {
    ASSERT_TRUE(Backup());
    FakePhone erased;
    ui.confirms = {true};
    const auto outcome = Restore(erased);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->verified, 3);
    EXPECT_EQ(erased.calls, (Calls{"InitGBPMode(1)",
                                   "GetNVMFileSize(18,9)",
                                   "GetNVMFileSize(2,13)",
                                   "GetNVMFileSize(17,19)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "WriteNVMFile(18,9,3000)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "GetNVMFileSize(18,9)",
                                   "ReadNVMFile(18,9,3000)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "WriteNVMFile(2,13,0)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "GetNVMFileSize(2,13)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "WriteNVMFile(17,19,3)",
                                   "EndGBPMode()",
                                   "InitGBPMode(1)",
                                   "GetNVMFileSize(17,19)",
                                   "ReadNVMFile(17,19,3)",
                                   "EndGBPMode()"}));
    for (SlotAddress slot : kSomeSlots)
        EXPECT_EQ(erased.file(slot.section, slot.file), phone.file(slot.section, slot.file));
    EXPECT_EQ(ui.eventsOf("confirm"),
              Calls{"Restore 3 slots from " + dir +
                    "? What the phone holds in them now will be replaced."});
    EXPECT_EQ(lastMessage(), ":Restored 3 slots (3003 bytes) from " + dir + ".");
    // Only the last four progress steps belong to the restore: one for each of the manifest's
    // three slots, then "end". The earlier steps came from the backup.
    EXPECT_EQ(std::vector(ui.progress.end() - 4, ui.progress.end()),
              (Calls{"1/3", "2/3", "3/3", "end"}));
}

TEST_F(BackupFlow, RestoreGoesOnPastASlotThatDoesNotTakeAndNamesIt) {
    ASSERT_TRUE(Backup());
    FakePhone target;
    // Same length, other bytes: only the byte comparison sees it.
    target.setFile(18, 9, Bytes(3000, 0xEE));
    // writeDropped leaves the old bytes in place after the write. The check still reads 3000
    // bytes, so only comparing them with the backup finds the failure.
    target.writeDropped[{18, 9}] = true;
    ui.confirms = {true};
    const auto outcome = Restore(target);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->verified, 2);
    EXPECT_EQ(outcome->failed, (std::vector<SlotAddress>{{18, 9}}));
    // The failed slot does not stop the rest: 17-19 is still written.
    EXPECT_EQ(target.file(17, 19), (Bytes{1, 2, 3}));
    EXPECT_EQ(lastMessage(), "ERROR:Restored 2 of 3 slots from " + dir +
                                 ".\n18-9: Section uploaded with error or out of memory!\n"
                                 "Try to upload again or free some NVM memory");
    EXPECT_EQ(ui.status, "Upload error!");
}

TEST_F(BackupFlow, RestoreOfOnlySomeSlotsAndItsRefusals) {
    ASSERT_TRUE(Backup());
    FakePhone target;
    ui.confirms = {true};
    // 18-10 is in the backup only as absent, and naming it is accepted. 18-9 was not chosen, so
    // the target still has no file there.
    ASSERT_TRUE(Restore(target, std::vector<SlotAddress>{{17, 19}, {18, 10}}));
    EXPECT_EQ(target.file(17, 19), (Bytes{1, 2, 3}));
    EXPECT_FALSE(target.file(18, 9));

    // A slot the backup does not name: no call. A cancelled confirmation:
    // only the comparison's reads.
    target.calls.clear();
    // 18-11 is neither an entry nor absent in the manifest, so the restore is refused before any
    // phone call.
    EXPECT_FALSE(Restore(target, std::vector<SlotAddress>{{18, 11}}));
    EXPECT_EQ(lastMessage(), "ERROR:The backup in " + dir + " holds no slot 18-11");
    EXPECT_TRUE(target.calls.empty());
    ui.confirms = {false};
    // When the confirmation is answered false, the comparison still runs but no write or clear
    // follows. The slot menu is enabled again afterwards.
    EXPECT_FALSE(Restore(target));
    for (const std::string& call : target.calls)
        EXPECT_TRUE(call.starts_with("InitGBPMode") || call.starts_with("EndGBPMode") ||
                    call.starts_with("GetNVMFileSize") || call.starts_with("ReadNVMFile"))
            << call;
    EXPECT_TRUE(state.slotMenuEnabled);
}

// The phone is read once and compared; only the slot that differs is
// written and checked.
TEST_F(BackupFlow, RestoreWritesOnlyTheSlotsThatDiffer) {
    ASSERT_TRUE(Backup());
    FakePhone target;
    target.setFile(18, 9, Snake(3000));
    target.setFile(2, 13, {});
    target.setFile(17, 19, {1, 2, 9});
    ui.confirms = {true};
    const auto outcome = Restore(target);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->verified, 1);
    EXPECT_EQ(outcome->unchanged, (std::vector<SlotAddress>{{18, 9}, {2, 13}}));
    // The sizes of 18-9 and 17-19 match the backup, so both are read with 65536 bytes of room; the
    // empty 2-13 needs no read. Only 17-19, whose third byte differs, gets a write session and a
    // check session.
    EXPECT_EQ(
        target.calls,
        (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,9)", "ReadNVMFile(18,9,65536)",
               "GetNVMFileSize(2,13)", "GetNVMFileSize(17,19)", "ReadNVMFile(17,19,65536)",
               "EndGBPMode()", "InitGBPMode(1)", "WriteNVMFile(17,19,3)", "EndGBPMode()",
               "InitGBPMode(1)", "GetNVMFileSize(17,19)", "ReadNVMFile(17,19,3)", "EndGBPMode()"}));
    EXPECT_EQ(target.file(17, 19), (Bytes{1, 2, 3}));
    EXPECT_EQ(ui.eventsOf("confirm"),
              Calls{"Restore 1 slot from " + dir +
                    "? What the phone holds in them now will be replaced."});
    EXPECT_EQ(lastMessage(), ":Restored 1 slot (3 bytes) from " + dir + ". 2 slots unchanged.");

    // Nothing differs now: nothing to confirm, nothing written.
    target.calls.clear();
    // Every slot is now equal, so the restore returns no outcome with a plain ":" message, asks
    // nothing, and makes no write or clear call.
    EXPECT_FALSE(Restore(target));
    EXPECT_EQ(lastMessage(),
              ":The phone already holds the backup in " + dir + ": 3 slots unchanged.");
    for (const std::string& call : target.calls)
        EXPECT_FALSE(call.starts_with("WriteNVMFile") || call.starts_with("ClearNVMFile")) << call;
}

// The comparison believes no size alone: a size it cannot have, or one
// the read contradicts, stops the restore before anything is written.
TEST_F(BackupFlow, RestoresComparisonFailuresWriteNothing) {
    ASSERT_TRUE(Backup());
    const std::pair<int32_t, std::string> cases[] = {
        {-12, "ERROR:Error getting section 18-9 size"},
        {3000, "ERROR:Error reading section 18-9"},
    };
    // The phone holds 3500 bytes. A size of -12 fails the size call itself. A claim of 3000
    // matches the backup's 18-9, but the read that offers the full room contradicts it.
    for (const auto& [size, message] : cases) {
        SCOPED_TRACE(message);
        FakePhone target;
        target.setFile(18, 9, Snake(3500));
        target.sizeResults[{18, 9}] = size;
        EXPECT_FALSE(Restore(target));
        EXPECT_EQ(lastMessage(), message);
        EXPECT_EQ(target.calls.back(), "EndGBPMode()");
        for (const std::string& call : target.calls)
            EXPECT_FALSE(call.starts_with("WriteNVMFile")) << call;
        EXPECT_EQ(target.file(18, 9), Snake(3500));
    }
}

TEST_F(BackupFlow, ADamagedBackupStopsTheRestoreBeforeAnyCall) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* name;
    };
    // Each case damages a fresh backup in one way, and the message names the one file that does
    // not match. That file is a slot file, an extra 18-10.bin for a slot the manifest lists as
    // absent, or the manifest itself, either cut short or missing.
    const Case cases[] = {
        {"missing file", [](const fs::path& d) { fs::remove(d / "17-19.bin"); }, "17-19.bin"},
        {"changed byte",
         [](const fs::path& d) {
             WriteBytes(d / "17-19.bin", {1, 2, 4});
         },
         "17-19.bin"},
        {"longer file",
         [](const fs::path& d) {
             WriteBytes(d / "17-19.bin", {1, 2, 3, 4});
         },
         "17-19.bin"},
        {"unknown file", [](const fs::path& d) { WriteBytes(d / "18-10.bin", {1}); }, "18-10.bin"},
        {"manifest cut", [](const fs::path& d) { WriteText(d / kManifestName, "{\"format\""); },
         kManifestName},
        {"no manifest", [](const fs::path& d) { fs::remove(d / kManifestName); }, kManifestName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        ASSERT_TRUE(Backup());
        c.damage(dir);
        FakePhone target;
        EXPECT_FALSE(Restore(target));
        EXPECT_EQ(lastMessage(), "ERROR:The backup in " + dir + " is damaged: " + c.name);
        // The backup is checked before any phone call, so the target sees none.
        EXPECT_TRUE(target.calls.empty());
    }
}

TEST_F(BackupFlow, DiffNamesEachSlotsState) {
    ASSERT_TRUE(Backup());
    phone.setFile(18, 9, Snake(3001)); // other size: no read needed
    phone.setFile(17, 19, {1, 2, 9});  // same size, other bytes
    phone.setFile(18, 10, {5});        // absent in the backup
    phone.removeFile(2, 13);           // absent on the phone
    phone.calls.clear();
    std::optional<std::vector<SlotDifference>> diff;
    ASSERT_TRUE(RunCommand(ctx, [&] { diff = DiffPhone(ctx, dir); }));
    ASSERT_TRUE(diff);
    std::vector<std::string> lines;
    for (const SlotDifference& d : *diff)
        lines.push_back(SlotText(d.slot.section, d.slot.file) + " " + SlotStateText(d.state));
    // Lines follow kSomeSlots. A size that differs settles "differs" without a read; equal sizes
    // need a read, and only 17-19 is read. A slot present on one side and absent on the other is
    // "added" or "missing".
    EXPECT_EQ(lines, (Calls{"18-9 differs", "18-10 added", "2-13 missing", "17-19 differs"}));
    EXPECT_EQ(phone.calls, (Calls{"InitGBPMode(1)", "GetNVMFileSize(18,9)", "GetNVMFileSize(18,10)",
                                  "GetNVMFileSize(2,13)", "GetNVMFileSize(17,19)",
                                  "ReadNVMFile(17,19,65536)", "EndGBPMode()"}));

    // Once the phone is back to its backed-up contents, every slot of the set comes out Same, the
    // absent 18-10 included.
    phone.setFile(18, 9, Snake(3000));
    phone.setFile(17, 19, {1, 2, 3});
    phone.removeFile(18, 10);
    phone.setFile(2, 13, {});
    ASSERT_TRUE(RunCommand(ctx, [&] { diff = DiffPhone(ctx, dir); }));
    for (const SlotDifference& d : *diff)
        EXPECT_EQ(d.state, SlotState::Same);
}

// A size answer that matches the backup is not enough: the slot must read
// back whole at that size, or the diff fails instead of calling it "same".
TEST_F(BackupFlow, DiffNeverTrustsASizeTheReadContradicts) {
    // Snake(12000) begins with the same 100 bytes as the backed-up Snake(100), so a read limited
    // to the claimed 100 bytes would match the backup.
    phone.setFile(18, 9, Snake(100));
    ASSERT_TRUE(Backup());
    phone.setFile(18, 9, Snake(12000));
    phone.sizeResults[{18, 9}] = 100;
    ui.events.clear();
    EXPECT_FALSE(RunCommand(ctx, [&] { DiffPhone(ctx, dir); }));
    EXPECT_EQ(ui.eventsOf("message"), Calls{"ERROR:Error reading section 18-9"});

    phone.sizeResults[{18, 9}] = -12;
    ui.events.clear();
    EXPECT_FALSE(RunCommand(ctx, [&] { DiffPhone(ctx, dir); }));
    EXPECT_EQ(ui.eventsOf("message"), Calls{"ERROR:Error getting section 18-9 size"});
    EXPECT_EQ(phone.openSessions(), 0);
}

TEST_F(BackupFlow, WindowEntriesAskForTheFolderAndConfirm) {
    // A cancelled folder choice ends the command without an error and without touching the phone.
    ui.folders = {std::nullopt};
    EXPECT_TRUE(RunCommand(ctx, [&] { BackupActionExecute(ctx); }));
    EXPECT_TRUE(phone.calls.empty());

    // Both backups go to the same folder. The first finds it empty and asks nothing; the second
    // finds a backup and uses the single confirm to ask about replacing it.
    ui.folders = {dir, dir};
    ui.confirms = {true};
    ASSERT_TRUE(RunCommand(ctx, [&] { BackupActionExecute(ctx); }));
    ASSERT_TRUE(RunCommand(ctx, [&] { BackupActionExecute(ctx); }));
    EXPECT_EQ(ui.eventsOf("confirm"),
              Calls{"The folder " + dir + " already holds a backup. Replace it?"});

    // Restore ends with a full refresh of the configured slots.
    phone.setFile(17, 19, {9});
    ui.events.clear();
    ui.folders = {dir};
    ui.confirms = {true};
    ASSERT_TRUE(RunCommand(ctx, [&] { RestoreActionExecute(ctx); }));
    const auto messages = ui.eventsOf("message");
    ASSERT_EQ(messages.size(), 2u);
    // rfind at position 0 checks that the first message starts with this text. The second message
    // comes from the refresh after the restore, which fills state.table again.
    EXPECT_EQ(messages[0].rfind(":Restored 1 slot (3 bytes)", 0), 0u);
    EXPECT_EQ(messages[1], ":Update done!");
    EXPECT_EQ(state.table[1].Name, "Snake");
}

} // namespace

// A write or erase the phone link library answers with a negative code failed,
// even when the check after it finds the slot as intended.
#include "backup/BackupCommands.h"
#include "modext/PrefActions.h"
#include "modext/ServiceSlot.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"
#include "transfer/TransferCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

bool AnyStartsWith(const Calls& messages, const std::string& prefix) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.starts_with(prefix); });
}

// Each case arms one negative answer from the fake phone's write or clear for the slot its command
// touches, runs the command inside RunCommand, then requires at least one "ERROR:" message, no
// "OK!:" message and no "Erased!" status.
TEST(LibraryFailure, ANegativeAnswerFailsTheWriteOrErase) {
    struct Case {
        const char* name;
        std::function<void(FakePhone&)> fault;
        std::function<void(CommandContext&, ScriptedUi&, const ScratchFolder&)> run;
    };
    // Slot 18-9 is given 60 bytes of 0x99 before every case, so a later look at that slot finds
    // data there whatever the command did.
    const SlotAddress slot{18, 9};
    const std::vector<Case> cases = {
        {"upload",
         [](FakePhone& p) {
             // The fake answers -1 to the upload's write of 18-9, which is the value the command
             // must treat as a failure.
             p.writeAnswers[{18, 9}] = -1;
         },
         [&](CommandContext& c, ScriptedUi& ui, const ScratchFolder& dir) {
             WriteBytes(dir.file("up.bin"), Bytes(50, 0x33));
             ui.files = {dir.file("up.bin")};
             UploadActionExecute(c, slot);
         }},
        {"upload of nothing",
         [](FakePhone& p) {
             // A zero-length file with a different negative code, so an empty upload must still
             // honour the write's answer instead of counting as done.
             p.writeAnswers[{18, 9}] = -7;
         },
         [&](CommandContext& c, ScriptedUi& ui, const ScratchFolder& dir) {
             WriteBytes(dir.file("empty.bin"), {});
             ui.files = {dir.file("empty.bin")};
             UploadActionExecute(c, slot);
         }},
        {"prefs-set",
         [](FakePhone& p) {
             // prefs-set writes slot 2-18 rather than the shared slot, so its fault is armed
             // there.
             p.writeAnswers[{2, 18}] = -1;
         },
         [](CommandContext& c, ScriptedUi&, const ScratchFolder&) { SetPrefActionExecute(c); }},
        {"nvm-upload",
         [](FakePhone& p) {
             // The NVM upload writes slot 17-19, so that slot carries the fault.
             p.writeAnswers[{17, 19}] = -1;
         },
         [](CommandContext& c, ScriptedUi& ui, const ScratchFolder& dir) {
             WriteBytes(dir.file("nvm.bin"), Bytes(50, 0x17));
             ui.files = {dir.file("nvm.bin")};
             Button9Click(c);
         }},
        {"restore",
         [](FakePhone& p) {
             p.setFile(18, 9, Bytes(40, 0x44));
             p.writeAnswers[{18, 9}] = -1;
         },
         [&](CommandContext& c, ScriptedUi& ui, const ScratchFolder& dir) {
             // A second fake phone supplies the backup, so the fault armed on the phone under test
             // cannot touch the backup step; it holds 30 bytes of 0x55 at 18-9.
             FakePhone source;
             source.setFile(18, 9, Bytes(30, 0x55));
             CommandContext from{c.state, source.link(), ui};
             BackupPhone(from, dir.file("bk"), {slot}, false);
             // The single scripted confirmation is true, so the restore is answered yes and goes
             // on to the write.
             ui.confirms = {true};
             RestorePhone(c, dir.file("bk"), std::nullopt);
         }},
        {"clear",
         [](FakePhone& p) {
             p.clearAnswers[{18, 9}] = -1;
         },
         [&](CommandContext& c, ScriptedUi&, const ScratchFolder&) {
             ClearActionExecute(c, slot);
         }},
        {"nvm-clear",
         [](FakePhone& p) {
             // The slot is given 20 bytes first so the erase has a file to clear.
             p.setFile(17, 19, Bytes(20, 1));
             p.clearAnswers[{17, 19}] = -1;
         },
         [](CommandContext& c, ScriptedUi&, const ScratchFolder&) { ButtonCli(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        FakePhone phone;
        phone.setFile(18, 9, Bytes(60, 0x99));
        c.fault(phone);
        AppState state;
        ScriptedUi ui;
        ui.recordRepaints = false;
        CommandContext ctx{state, phone.link(), ui};
        // Running inside RunCommand lets a thrown error become a message on the UI, as it does for
        // a real command.
        RunCommand(ctx, [&] { c.run(ctx, ui, dir); });
        const Calls messages = ui.eventsOf("message");
        EXPECT_TRUE(AnyStartsWith(messages, "ERROR:")) << testing::PrintToString(messages);
        EXPECT_FALSE(AnyStartsWith(messages, "OK!:")) << testing::PrintToString(messages);
        // A successful clear would leave this status, so its absence shows the erase was not
        // reported as done.
        EXPECT_NE(ui.status, "Erased!");
    }
}

} // namespace

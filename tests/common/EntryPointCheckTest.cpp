// A library without one of the entry points a command calls: the command
// refuses before its first call, so it never changes a slot and then stops.
#include "backup/BackupCommands.h"
#include "modext/PrefActions.h"
#include "modext/Prg3LibraryUpload.h"
#include "modext/SectionTotal.h"
#include "modext/ServiceSlot.h"
#include "modext/Ufif2LibraryUpload.h"
#include "phonelink/PhoneSession.h"
#include "tests/support/FakePhone.h"
#include "tests/support/ScriptedUi.h"
#include "transfer/SlotScan.h"
#include "transfer/TransferCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// A command under test: its name for the trace, a call that runs it, and the entry points that
// must each be checked.
struct CommandCalls {
    const char* name;
    std::function<void(CommandContext&)> run;
    std::vector<std::string> calls; // the entry points it calls besides the session's two
};

// For every command, each of its entry points is removed in turn; with any one of them missing the
// command must fail before it calls the phone at all.
TEST(EntryPointCheck, ACommandMissingOneOfItsCallsMakesNone) {
    const SlotAddress slot{18, 9};
    // The backup folder does not exist; the expected error is still the missing entry point, so
    // that check must come before the folder is read.
    const std::string dir = "/nonexistent/backup";
    const std::vector<std::string> sizeRead = {"GetNVMFileSize", "ReadNVMFile"};
    const std::vector<std::string> writeSizeRead = {"WriteNVMFile", "GetNVMFileSize",
                                                    "ReadNVMFile"};
    // Each command is run once per listed entry point, so "clear" runs three times and "total18"
    // once.
    const std::vector<CommandCalls> commands = {
        {"list", Button1Click, sizeRead},
        {"refresh", [&](CommandContext& c) { RefreshActionExecute(c, slot); }, sizeRead},
        {"upload", [&](CommandContext& c) { UploadActionExecute(c, slot); }, writeSizeRead},
        {"upload --lzo", [&](CommandContext& c) { UploadLZOActionExecute(c, slot); },
         writeSizeRead},
        {"download", [&](CommandContext& c) { DownloadActionExecute(c, slot); }, sizeRead},
        {"clear",
         [&](CommandContext& c) { ClearActionExecute(c, slot); },
         {"ClearNVMFile", "GetNVMFileSize", "ReadNVMFile"}},
        {"gif", [&](CommandContext& c) { PlayGIFActionExecute(c, slot); }, sizeRead},
        {"convert",
         [&](CommandContext& c) { ConvertActionExecute(c, slot); },
         {"GetNVMFileSize", "ReadNVMFile", "ClearNVMFile", "WriteNVMFile"}},
        {"prefs", GetPrefActionExecute, sizeRead},
        {"prefs-set", SetPrefActionExecute, writeSizeRead},
        {"ufif2-lib", Button5Click, writeSizeRead},
        {"prg3-lib", Button6Click, writeSizeRead},
        {"total18", Button4Click, {"GetNVMFileSize"}},
        {"nvm-upload", Button9Click, writeSizeRead},
        {"nvm-clear", ButtonCli, {"ClearNVMFile", "GetNVMFileSize"}},
        {"backup", [&](CommandContext& c) { BackupPhone(c, dir, {slot}, false); }, sizeRead},
        {"restore", [&](CommandContext& c) { RestorePhone(c, dir, std::nullopt); }, writeSizeRead},
        {"diff", [&](CommandContext& c) { DiffPhone(c, dir); }, sizeRead},
    };
    for (const CommandCalls& command : commands) {
        for (const std::string& missing : command.calls) {
            SCOPED_TRACE(std::string(command.name) + " without " + missing);
            FakePhone phone;
            // Slot 18-9 holds 100 bytes so that a command which did read would find data.
            phone.setFile(18, 9, std::vector<uint8_t>(100, 0x20));
            phone.removeEntryPoint(missing);
            AppState state;
            ScriptedUi ui;
            CommandContext ctx{state, phone.link(), ui};
            // RunCommand reports the failure as false rather than throwing.
            EXPECT_FALSE(RunCommand(ctx, [&] { command.run(ctx); }));
            // Not even the session's own two entry points may have been called.
            EXPECT_EQ(phone.calls, Calls{});
            // The UI shows exactly one event: the error naming the missing entry point.
            EXPECT_EQ(ui.events, Calls{"message:ERROR:" + MissingEntryPointText(missing.c_str())});
            // The slot menu is enabled again after the failed command.
            EXPECT_TRUE(state.slotMenuEnabled);
        }
    }
}

} // namespace

#include "backup/BackupCommands.h"

#include "backup/BackupFolder.h"
#include "backup/BackupSlots.h"
#include "platform/LocalFiles.h"
#include "transfer/SlotScan.h"

namespace {

// True when the folder exists and holds something: CheckBackupTarget then
// refuses it unless it holds a backup that may be replaced.
bool HoldsAnything(const std::string& dir) {
    const auto entries = FolderEntries(FollowLinks(dir));
    return entries && !entries->empty();
}

} // namespace

void BackupActionExecute(CommandContext& ctx) {
    const auto dir = ctx.ui.chooseFolder(FolderDialog::Backup);
    if (!dir)
        return;
    bool replace = false;
    if (HoldsAnything(*dir)) {
        // Refuses a folder that holds anything but a backup, with its reason.
        CheckBackupTarget(*dir, true);
        if (!ctx.ui.confirm("The folder " + *dir + " already holds a backup. Replace it?"))
            return;
        replace = true;
    }
    BackupPhone(ctx, *dir, BackupSlotOrder(), replace);
}

void RestoreActionExecute(CommandContext& ctx) {
    const auto dir = ctx.ui.chooseFolder(FolderDialog::Restore);
    if (!dir)
        return;
    const auto outcome = RestorePhone(ctx, *dir, std::nullopt);
    if (outcome && (outcome->verified > 0 || !outcome->failed.empty()))
        Button1Click(ctx);
}

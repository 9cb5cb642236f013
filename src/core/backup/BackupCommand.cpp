/*
 * Reads the phone's slots in a given order and saves them, with a manifest, as a backup folder.
 * BackupPhone checks the target first, reads every slot in one session, and builds each manifest
 * entry from the slot's bytes through EntryFor. The manifest and the bytes go to WriteBackupFolder
 * only after the session is closed. Entries and contents are pushed together, so entry i describes
 * contents[i]; slots that gave no bytes appear only in the manifest's absent list.
 */
#include "backup/BackupCommands.h"

#include "backup/BackupFolder.h"
#include "backup/BackupTexts.h"
#include "common/Sha256.h"
#include "common/UtcTime.h"
#include "slots/FormatTagLabel.h"
#include "slots/SlotKindName.h"
#include "slots/SlotRecognition.h"
#include "transfer/SlotContentRead.h"

#include <array>

namespace {

constexpr size_t kHeaderBytes = 128;

// What a scan with headers shows for a slot of these bytes.
BackupEntry EntryFor(SlotAddress slot, const std::vector<uint8_t>& bytes) {
    // Empty bytes skip recognition. Otherwise the first bytes, up to 128, are copied into a zeroed
    // header, and `count` tells the recogniser how many are real: a 40-byte slot leaves header
    // bytes 40 to 127 at zero, with count 40.
    SlotRecord record;
    if (bytes.empty()) {
        record.Kind = SlotKind::Empty;
        record.Name = "< Empty >";
    } else {
        std::array<uint8_t, kHeaderBytes> header{};
        const size_t count = std::min(bytes.size(), header.size());
        std::copy_n(bytes.begin(), count, header.begin());
        RecogniseSlotHeader(record, header, count);
    }
    return {slot,
            BackupFileName(slot),
            static_cast<int32_t>(bytes.size()),
            Sha256Hex(bytes),
            SlotKindName(record.Kind),
            record.Name,
            record.Kind == SlotKind::Program ? FormatTagLabel(record.FormatTag) : std::string()};
}

} // namespace

std::optional<BackupSummary> BackupPhone(CommandContext& ctx, const std::string& dir,
                                         const std::vector<SlotAddress>& order, bool replace) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Size, LinkCall::Read});
    ctx.state.slotMenuEnabled = false;
    // A folder that cannot take the backup is refused before the phone is read.
    CheckBackupTarget(dir, replace);

    BackupManifest manifest{UtcNowText(), ctx.state.portNumber(), {}, {}};
    std::vector<std::vector<uint8_t>> contents;
    {
        // The session lives only in this block, so it is closed before anything is written to
        // disk.
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return std::nullopt;
        const int total = static_cast<int>(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            ctx.ui.setStatus(ProgressText("Backing up", order[i]));
            // A slot read that yields nothing is recorded as absent instead of stopping the
            // backup.
            if (auto bytes = ReadWholeSlot(*session, order[i])) {
                manifest.entries.push_back(EntryFor(order[i], *bytes));
                contents.push_back(std::move(*bytes));
            } else {
                manifest.absent.push_back(order[i]);
            }
            // Progress counts every slot, absent or not: the third of ten shows 3 of 10.
            ctx.ui.showProgress(static_cast<int>(i) + 1, total);
        }
    }
    WriteBackupFolder(dir, manifest, contents, replace);

    // `files` counts only the slots that were read, and their sizes are summed into `bytes`.
    BackupSummary summary{static_cast<int>(contents.size()), 0};
    for (const auto& bytes : contents)
        summary.bytes += static_cast<int64_t>(bytes.size());
    ctx.ui.setStatus("Backed up!");
    ctx.ui.showMessage("Backed up " + SlotCount(static_cast<size_t>(summary.files)) + " (" +
                           std::to_string(summary.bytes) + " bytes) to " + dir + ".",
                       MessageKind::Information);
    ctx.state.slotMenuEnabled = true;
    return summary;
}

/*
 * Compares a backup folder with what the phone holds and gives one SlotState per slot. DiffPhone
 * loads and checks the backup, and RecordedSlots merges its present and absent slots into reading
 * order. DiffPhone then opens one session and runs Compare on each slot in turn, updating status
 * and progress. The slot menu is turned off for the run and turned on again after a full
 * comparison.
 */
#include "backup/BackupCommands.h"

#include "backup/BackupFolder.h"
#include "backup/BackupSlots.h"
#include "backup/BackupTexts.h"
#include "common/SlotConstants.h"
#include "transfer/SlotContentRead.h"

#include <algorithm>
#include <array>

namespace {

// One slot the manifest names: its bytes, or nullopt when recorded absent.
struct RecordedSlot {
    SlotAddress slot;
    // Points into the LoadedBackup's contents, so the backup must outlive the list; null marks a
    // slot the manifest records as absent.
    const std::vector<uint8_t>* bytes;
};

// The position in BackupSlotOrder; ParseManifest ensures that every manifest slot is in that
// order.
size_t ReadingIndex(SlotAddress slot) {
    const auto& order = BackupSlotOrder();
    return static_cast<size_t>(std::find(order.begin(), order.end(), slot) - order.begin());
}

std::vector<RecordedSlot> RecordedSlots(const LoadedBackup& backup) {
    std::vector<RecordedSlot> slots;
    for (size_t i = 0; i < backup.manifest.entries.size(); ++i)
        slots.push_back({backup.manifest.entries[i].slot, &backup.contents[i]});
    for (SlotAddress slot : backup.manifest.absent)
        slots.push_back({slot, nullptr});
    // Present and absent slots are appended separately, and this sort interleaves them: an entry
    // 2-0 and an absent 18-5 come out as 18-5, 2-0.
    std::stable_sort(slots.begin(), slots.end(), [](const RecordedSlot& a, const RecordedSlot& b) {
        return ReadingIndex(a.slot) < ReadingIndex(b.slot);
    });
    return slots;
}

// The slot on the phone against its record; the bytes are read only when
// the sizes agree.
SlotState Compare(PhoneSession& session, const RecordedSlot& recorded) {
    // Asked first for every slot, so a slot recorded as absent is judged by the phone's answer
    // alone: Added if the phone has it, Same if not.
    const auto size = AskSlotSize(session, recorded.slot);
    if (!recorded.bytes)
        return size ? SlotState::Added : SlotState::Same;
    if (!size)
        return SlotState::Missing;
    if (static_cast<size_t>(*size) != recorded.bytes->size())
        return SlotState::Differs;
    // Equal sizes of zero need no read.
    if (*size == 0)
        return SlotState::Same;
    return ReadSlotContent(session, recorded.slot, size, kBigSlotLimit) == *recorded.bytes
               ? SlotState::Same
               : SlotState::Differs;
}

} // namespace

const char* SlotStateText(SlotState state) {
    switch (state) {
    case SlotState::Same:
        return "same";
    case SlotState::Differs:
        return "differs";
    case SlotState::Missing:
        return "missing";
    case SlotState::Added:
        return "added";
    }
    // Reached only for a value outside the listed enumerators.
    return "differs";
}

// Needs the link's size and read calls; a damaged backup throws from LoadBackup before any session
// opens.
std::optional<std::vector<SlotDifference>> DiffPhone(CommandContext& ctx, const std::string& dir) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Size, LinkCall::Read});
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Checking data...");
    const LoadedBackup backup = LoadBackup(dir);
    const std::vector<RecordedSlot> slots = RecordedSlots(backup);

    std::vector<SlotDifference> differences;
    {
        // The session lives only within this block and ends before the final status is set. If it
        // cannot be opened, the failure is reported there and no result is returned.
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return std::nullopt;
        const int total = static_cast<int>(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            ctx.ui.setStatus(ProgressText("Comparing", slots[i].slot));
            differences.push_back({slots[i].slot, Compare(*session, slots[i])});
            ctx.ui.showProgress(static_cast<int>(i) + 1, total);
        }
    }
    ctx.ui.setStatus("Compared!");
    ctx.state.slotMenuEnabled = true;
    return differences;
}

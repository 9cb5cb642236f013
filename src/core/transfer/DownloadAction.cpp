#include "transfer/TransferCommands.h"

#include "platform/AtomicSave.h"
#include "transfer/SlotContentRead.h"
#include "transfer/SlotTransfer.h"

#include <array>

void DownloadActionExecute(CommandContext& ctx, SlotAddress slot) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Size, LinkCall::Read});
    // A slot the buffer cannot take whole is refused: a cut copy would pass as the slot.
    const auto bytes = ReadSlotBytes(ctx, slot, kBigSlotLimit, [&](std::optional<int32_t> size) {
        RefuseSlotBiggerThanLimit(slot, size);
    });
    if (!bytes)
        return;
    // The phone is free again before the person is asked for a file name.
    ctx.state.slotMenuEnabled = true;
    if (const auto path = ctx.ui.chooseFile(FileDialog::Save1))
        WriteFileWhole(*path, *bytes);
    ctx.ui.setStatus("Downloaded!");
}

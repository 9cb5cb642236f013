#include "transfer/TransferCommands.h"

#include "transfer/SlotScan.h"

#include <array>

bool EraseSlot(CommandContext& ctx, SlotAddress slot) {
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Erasing section...");
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return false;
        const bool answeredFailure = session->clear(slot.section, slot.file) < 0;
        // The scan reports its own errors; a slot it still finds holding
        // something was not erased, whatever the erase answered, and an erase
        // the library called failed is not taken for done, whatever the scan finds.
        const int32_t size = ScanSlot(ctx, *session, slot.section, slot.file);
        if (size > 0 || answeredFailure) {
            session->end();
            ctx.ui.repaintGrid();
            ctx.ui.showMessage("Error erasing section " + SlotText(slot.section, slot.file),
                               MessageKind::Error);
            ctx.ui.setStatus("Erasing section...");
            return false;
        }
    }
    ctx.ui.setStatus("Erased!");
    ctx.ui.repaintGrid();
    ctx.state.slotMenuEnabled = true;
    return true;
}

void ClearActionExecute(CommandContext& ctx, SlotAddress slot) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Clear, LinkCall::Size, LinkCall::Read});
    EraseSlot(ctx, slot);
}

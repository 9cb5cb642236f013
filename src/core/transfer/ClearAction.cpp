#include "transfer/TransferCommands.h"

#include "transfer/SlotScan.h"

bool EraseSlot(CommandContext& ctx, SlotAddress slot) {
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Erasing section...");
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return false;
        session->clear(slot.section, slot.file);
        // The scan reports its own errors; a slot it still finds holding
        // something was not erased, whatever the erase answered.
        if (ScanSlot(ctx, *session, slot.section, slot.file) > 0) {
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
    EraseSlot(ctx, slot);
}

/*
 * Holds the steps that the transfer commands share: the size limit of a slot, one guarded read of
 * a slot's bytes, a write checked by a rescan, and the question about converting a UFIF 2.0 image.
 * ReadSlotBytes and WriteAndVerify open their own sessions through OpenSessionOrReport. When a
 * step fails, it shows the error and sets slotMenuEnabled again, so the calling command can just
 * return. WriteAndVerify keeps a fixed order: the write in one session, then ScanSlot and
 * SlotHoldsWritten in a new one.
 */
#include "transfer/SlotTransfer.h"

#include "appstate/InterruptHold.h"
#include "appstate/RecoveryStore.h"
#include "common/AppError.h"
#include "common/Texts.h"
#include "phonelink/WrittenSlotCheck.h"
#include "slots/ImageLayout.h"
#include "transfer/ConvertUfif20.h"
#include "transfer/SlotContentRead.h"
#include "transfer/SlotScan.h"

size_t SlotLimit(SlotAddress slot) {
    // Only the small section gets the small limit; any other section value gets the big one.
    return slot.section == kSmallSection ? kSmallSlotLimit : kBigSlotLimit;
}

std::optional<std::vector<uint8_t>>
ReadSlotBytes(CommandContext& ctx, SlotAddress slot, size_t capacity,
              const std::function<void(std::optional<int32_t> size)>& checkSize) {
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Downloading data...");
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return std::nullopt;
    try {
        const auto size = AskSlotSize(*session, slot);
        // An empty function skips the check. A check that throws AppError lands in the catch
        // below, before anything is read.
        if (checkSize)
            checkSize(size);
        return ReadSlotContent(*session, slot, size, capacity);
    } catch (const AppError& e) {
        // The command goes on to its own ending, so the failure is shown here.
        session->end();
        ctx.ui.showMessage(e.what(), MessageKind::Error);
        ctx.state.slotMenuEnabled = true;
        return std::nullopt;
    }
}

WriteOutcome WriteAndVerify(CommandContext& ctx, SlotAddress slot, std::span<const uint8_t> bytes,
                            const std::string& failureText) {
    // The hold lasts through both sessions, the repaint and the messages, until the function
    // returns.
    const InterruptHold hold;
    bool answeredFailure = false;
    {
        // Each session lives in its own block, so the write's session has ended before the rescan
        // opens another one.
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return WriteOutcome::NoSession;
        // A negative answer is only noted here. The rescan below still runs, so the grid shows the
        // slot as it really is.
        answeredFailure = session->write(slot.section, slot.file, bytes) < 0;
    }
    bool verified = false;
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return WriteOutcome::NoSession;
        const int32_t reported = ScanSlot(ctx, *session, slot.section, slot.file);
        // The check runs whatever the write answered: the scan shows the
        // slot as it is. A write the library called failed stays failed.
        verified = SlotHoldsWritten(*session, slot.section, slot.file, reported, bytes,
                                    ctx.state.verifyWrites) &&
                   !answeredFailure;
    }
    ctx.ui.repaintGrid();
    if (verified) {
        // The slot holds these bytes: a record of exactly them is done with.
        if (ctx.state.verifyWrites)
            DropRecordsHeldBy(slot, ctx.state.portNumber(), bytes);
        ctx.ui.showMessage(kUploadedText, MessageKind::Success);
        ctx.ui.setStatus(kUploadedStatusText);
    } else {
        ctx.ui.showMessage(failureText, MessageKind::Error);
        ctx.ui.setStatus(kUploadErrorStatusText);
    }
    ctx.state.slotMenuEnabled = true;
    // The NoSession returns above come before the repaint, the verdict message and the re-enabling
    // of the menu.
    return verified ? WriteOutcome::Verified : WriteOutcome::Mismatch;
}

bool AskAndConvert(CommandContext& ctx, std::span<uint8_t> image) {
    // Any other image goes on unchanged without a question.
    if (!IsUfif20Image(image))
        return true;
    switch (ctx.ui.askConversion()) {
    case ConversionAnswer::Cancel:
        // The caller returns at once on false, so the menu has to be enabled here.
        ctx.state.slotMenuEnabled = true;
        return false;
    case ConversionAnswer::No:
        return true;
    case ConversionAnswer::Yes:
        break;
    }
    MarkUfif21(image);
    // The report appears only for a positive count: a result of 0 shows nothing, but the image is
    // still marked and converted.
    if (ConvertUfif20(ctx, image) > 0)
        ctx.ui.showReport(ctx.state.reportLines);
    return true;
}

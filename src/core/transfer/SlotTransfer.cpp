#include "transfer/SlotTransfer.h"

#include "appstate/InterruptHold.h"
#include "appstate/RecoveryStore.h"
#include "common/Texts.h"
#include "phonelink/WrittenSlotCheck.h"
#include "slots/ImageLayout.h"
#include "transfer/ConvertUfif20.h"
#include "transfer/SlotScan.h"

#include <algorithm>

size_t SlotLimit(SlotAddress slot) {
    return slot.section == kSmallSection ? kSmallSlotLimit : kBigSlotLimit;
}

std::optional<std::vector<uint8_t>>
ReadSlotBytes(CommandContext& ctx, SlotAddress slot, size_t capacity,
              const std::function<bool(PhoneSession&, size_t count, int32_t size)>& whileOpen) {
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus("Downloading data...");
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return std::nullopt;
    auto endWith = [&](bool reportReadError) -> std::optional<std::vector<uint8_t>> {
        if (reportReadError)
            ctx.ui.showMessage(ErrorReadingSectionText(SlotText(slot.section, slot.file)),
                               MessageKind::Error);
        session->end();
        ctx.state.slotMenuEnabled = true;
        return std::nullopt;
    };
    // The size tells a short read from a whole slot.
    const int32_t size = session->size(slot.section, slot.file);
    std::vector<uint8_t> buffer(capacity);
    const int32_t n = session->read(slot.section, slot.file, buffer);
    if (n < 0)
        return endWith(true);
    if (size >= 0 && static_cast<size_t>(n) < std::min(static_cast<size_t>(size), capacity))
        return endWith(true);
    buffer.resize(static_cast<size_t>(n));
    if (whileOpen && !whileOpen(*session, buffer.size(), size))
        return endWith(false);
    return buffer;
}

WriteOutcome WriteAndVerify(CommandContext& ctx, SlotAddress slot, std::span<const uint8_t> bytes,
                            const std::string& failureText) {
    const InterruptHold hold;
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return WriteOutcome::NoSession;
        session->write(slot.section, slot.file, bytes);
    }
    bool verified = false;
    {
        auto session = OpenSessionOrReport(ctx);
        if (!session)
            return WriteOutcome::NoSession;
        const int32_t reported = ScanSlot(ctx, *session, slot.section, slot.file);
        verified = SlotHoldsWritten(*session, slot.section, slot.file, reported, bytes,
                                    ctx.state.verifyWrites);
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
    return verified ? WriteOutcome::Verified : WriteOutcome::Mismatch;
}

bool AskAndConvert(CommandContext& ctx, std::span<uint8_t> image) {
    if (!IsUfif20Image(image))
        return true;
    switch (ctx.ui.askConversion()) {
    case ConversionAnswer::Cancel:
        ctx.state.slotMenuEnabled = true;
        return false;
    case ConversionAnswer::No:
        return true;
    case ConversionAnswer::Yes:
        break;
    }
    MarkUfif21(image);
    if (ConvertUfif20(ctx, image) > 0)
        ctx.ui.showReport(ctx.state.reportLines);
    return true;
}

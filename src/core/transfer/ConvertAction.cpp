#include "transfer/TransferCommands.h"

#include "appstate/InterruptHold.h"
#include "appstate/RecoveryStore.h"
#include "common/AppError.h"
#include "common/Texts.h"
#include "platform/AtomicSave.h"
#include "slots/ImageLayout.h"
#include "transfer/ConvertUfif20.h"
#include "transfer/SlotTransfer.h"

#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kConvertedCopyText = "Converted program stored at temp.prg file!!!";
const std::string kConvertUploadFailedText =
    std::string("Section uploaded with error or out of memory!\nTry to upload again or free some "
                "NVM memory.\n") +
    kConvertedCopyText;

} // namespace

void ConvertActionExecute(CommandContext& ctx, SlotAddress slot) {
    RequireEntryPoints(ctx.link, kConvertCalls);
    // A program longer than the buffer would lose its tail when written
    // back: its size refuses it before it is read.
    auto wholeProgram = [](std::optional<int32_t> size) {
        if (size && static_cast<size_t>(*size) > kShortReadCapacity)
            throw AppError::message("Can't convert - program is bigger than 21504 bytes!");
    };
    auto read = ReadSlotBytes(ctx, slot, kShortReadCapacity, wholeProgram);
    if (!read)
        return;
    std::vector<uint8_t>& buffer = *read;
    ctx.ui.setStatus("Downloaded!");

    const std::vector<uint8_t> original = buffer;
    if (IsUfif20Image(buffer)) {
        MarkUfif21(buffer);
        if (ConvertUfif20(ctx, buffer) > 0)
            ctx.ui.showReport(ctx.state.reportLines);
    }
    try {
        WriteFileWhole("temp.prg", buffer);
    } catch (const AppError&) {
        // Nothing was converted: the status must not say it was.
        ctx.ui.setStatus("Converting data...");
        throw;
    }
    // temp.prg holds the converted program; the original goes to a recovery
    // record of this conversion alone, so no conversion ever overwrites or
    // drops another's copy. Nothing is erased when it cannot be kept.
    const std::string record = KeepRecoveryCopy(slot, ctx.state.portNumber(), original);

    // From the erase to the end of the write-back's check an interruption
    // would leave the slot lost: it waits.
    const InterruptHold hold;
    if (!EraseSlot(ctx, slot)) {
        // The slot was not erased: it still holds its original.
        DropRecoveryRecord(record);
        return;
    }

    ctx.ui.setStatus(kUploadingDataText);
    // The slot is empty now: when the program cannot be written back, the
    // person must learn where the converted copy is.
    const WriteOutcome outcome = WriteAndVerify(ctx, slot, buffer, kConvertUploadFailedText);
    if (outcome == WriteOutcome::NoSession)
        ctx.ui.showMessage(kConvertedCopyText, MessageKind::Error);
    // Only a write-back checked byte for byte lets the original go.
    if (outcome == WriteOutcome::Verified && ctx.state.verifyWrites)
        DropRecoveryRecord(record);
}

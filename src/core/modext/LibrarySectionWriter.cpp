/*
 * Uploads a file's image into one fixed slot and checks it. ChooseFileToWrite gets the file and
 * marks the upload busy, and WriteLibrarySection writes in one session. CheckUploadedSection then
 * reads the size in a second session, and the bytes when the sizes agree, before telling the
 * outcome.
 */
#include "modext/LibrarySectionWriter.h"

#include "appstate/InterruptHold.h"
#include "appstate/RecoveryStore.h"
#include "common/Texts.h"
#include "phonelink/WrittenSlotCheck.h"

#include <array>
#include <string>

std::optional<std::string> ChooseFileToWrite(CommandContext& ctx) {
    // The entry points are checked before the dialog, so a missing one throws before anything is
    // chosen or changed.
    RequireEntryPoints(ctx.link, std::array{LinkCall::Write, LinkCall::Size, LinkCall::Read});
    auto path = ctx.ui.chooseFile(FileDialog::Open1);
    if (!path)
        return std::nullopt;
    ctx.state.slotMenuEnabled = false;
    ctx.ui.setStatus(kUploadingDataText);
    return path;
}

void WriteLibrarySection(CommandContext& ctx, uint8_t section, uint8_t file,
                         std::span<const uint8_t> image) {
    // The hold lasts through the write and its check, so an interruption waits until both end.
    const InterruptHold hold;
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return;
    const bool answeredFailure = session->write(section, file, image) < 0;
    session->end();
    CheckUploadedSection(ctx, section, file, image, answeredFailure);
    ctx.state.slotMenuEnabled = true;
    ctx.ui.setStatus(kUploadedStatusText);
}

int32_t CheckUploadedSection(CommandContext& ctx, uint8_t section, uint8_t file,
                             std::span<const uint8_t> written, bool answeredFailure) {
    ctx.ui.setStatus("Checking data...");
    auto session = OpenSessionOrReport(ctx);
    if (!session)
        return -1;
    const int32_t size = session->size(section, file);
    const bool holds =
        SlotHoldsWritten(*session, section, file, size, written, ctx.state.verifyWrites) &&
        !answeredFailure;
    session->end();
    if (holds) {
        // The slot's recovery records are dropped only when verifyWrites made the check compare
        // the bytes read back.
        if (ctx.state.verifyWrites)
            DropRecordsHeldBy({section, file}, ctx.state.portNumber(), written);
        ctx.ui.showMessage("Section uploaded sucsessfully! Size: " + std::to_string(size) +
                               " bytes",
                           MessageKind::Success);
        return size;
    }
    ctx.ui.showMessage(kSectionUploadErrorText, MessageKind::Error);
    return -1;
}

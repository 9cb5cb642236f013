/*
 * Uploads a UFIF2 library into a slot. Button5Click fills ctx.state.prefs, asks for confirmation
 * of the section-file pair taken from the two edits, and passes them to UploadUfif2Library.
 * UploadUfif2Library picks a file, trims it, and refuses it when it is still too big. Otherwise it
 * hands the bytes to WriteLibrarySection.
 */
#include "modext/Ufif2LibraryUpload.h"

#include "common/IntegerText.h"
#include "common/Texts.h"
#include "modext/LibrarySectionWriter.h"
#include "modext/PrefActions.h"
#include "transfer/UploadFile.h"

#include <array>
#include <string>

void Button5Click(CommandContext& ctx) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Write, LinkCall::Size, LinkCall::Read});
    GetPrefActionExecute(ctx);
    const PrefControls& prefs = ctx.state.prefs;
    int32_t file = StrToInt(prefs.ssEdit);
    int32_t section = StrToInt(prefs.sEdit);
    if (!ctx.ui.confirm("Are you sure to upload library into section " + std::to_string(section) +
                        "-" + std::to_string(file) + "?"))
        return;
    // The edits are read again after the dialog, and these values are the slot that is written.
    // Each keeps only its low byte, so 258 becomes 2.
    file = StrToInt(prefs.ssEdit);
    section = StrToInt(prefs.sEdit);
    // The edits hold byte values of the record; the phone link takes one byte each.
    UploadUfif2Library(ctx, static_cast<uint8_t>(section), static_cast<uint8_t>(file));
}

void UploadUfif2Library(CommandContext& ctx, uint8_t section, uint8_t file) {
    const auto path = ChooseFileToWrite(ctx);
    if (!path)
        return;
    const TrimmedUpload upload = ReadTrimmedUpload(*path, kUfif2LibraryLimit);
    // A file that is too big is reported, nothing is written, and slotMenuEnabled is set.
    if (upload.tooBig) {
        ctx.ui.showMessage(kLibraryTooBigText, MessageKind::Error);
        ctx.state.slotMenuEnabled = true;
        return;
    }
    WriteLibrarySection(ctx, section, file, upload.bytes);
}

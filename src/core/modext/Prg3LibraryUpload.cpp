/*
 * Uploads a PRG3 library text into a fixed slot as its word table; Button6 uses section 2, file
 * 16.
 */
#include "modext/Prg3LibraryUpload.h"

#include "common/Texts.h"
#include "modext/LibrarySectionWriter.h"
#include "modext/Prg3LibraryText.h"
#include "modext/TextLines.h"

#include <array>

void Button6Click(CommandContext& ctx) {
    UploadPrg3Library(ctx, 2, 16);
}

void UploadPrg3Library(CommandContext& ctx, uint8_t section, uint8_t file) {
    const auto path = ChooseFileToWrite(ctx);
    if (!path)
        return;
    const auto text = ReadTextFile(*path, kPrg3TextLimit);
    std::vector<uint32_t> words;
    if (text)
        words = ParsePrg3LibraryText(*text);
    // No text from ReadTextFile and too many words get the same message. The slot menu is turned
    // back on here, since ChooseFileToWrite turned it off.
    if (!text || words.size() > kPrg3LibraryMaxWords) {
        ctx.ui.showMessage(kLibraryTooBigText, MessageKind::Error);
        ctx.state.slotMenuEnabled = true;
        return;
    }
    WriteLibrarySection(ctx, section, file, Prg3LibraryImage(words));
}

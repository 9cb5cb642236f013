/*
 * Downloads a GIF slot into temp.gif in the working directory and opens it in the desktop viewer.
 */
#include "transfer/TransferCommands.h"

#include "platform/AtomicSave.h"
#include "platform/Utf8Path.h"
#include "transfer/SlotTransfer.h"

#include <array>
#include <filesystem>

void PlayGIFActionExecute(CommandContext& ctx, SlotAddress slot) {
    RequireEntryPoints(ctx.link, std::array{LinkCall::Size, LinkCall::Read});
    const auto bytes = ReadSlotBytes(ctx, slot, kShortReadCapacity);
    if (!bytes)
        return;
    // The menu is enabled again before the file write, which can throw.
    ctx.state.slotMenuEnabled = true;
    ctx.ui.setStatus("Downloaded!");

    const std::string name = "temp.gif";
    WriteFileWhole(name, *bytes);
    // The viewer runs on its own; the desktop needs an absolute path.
    ctx.ui.openWithViewer(Utf8FromPath(std::filesystem::absolute(PathFromUtf8(name))));
}

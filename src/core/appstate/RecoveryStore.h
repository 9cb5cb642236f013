#pragma once

#include "slots/SlotTable.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Where a slot's original content waits while the slot is erased and not yet
// written back: $XDG_DATA_HOME/adeduze/recovery/ (an absolute XDG_DATA_HOME),
// else ~/.local/share/adeduze/recovery/. For slot S-F it holds "S-F.bin", the
// bytes as read, and "S-F.txt", a record of the slot, the port and the time.

std::filesystem::path RecoveryFolder();

// Keeps the original bytes and the record, each written whole, unless the
// slot already has both (the older content stays); throws the
// AppError "Cannot create file PATH" when either cannot be written, so that
// the caller erases nothing.
void KeepRecoveryCopy(SlotAddress slot, int32_t port, std::span<const uint8_t> original);

// Removes both files of the slot, if there are any: its content was rewritten.
void DropRecoveryCopy(SlotAddress slot);

// One text for each slot that has a record: which slot, where its old
// content is, and the command that puts it back.
std::vector<std::string> RecoveryNotices();

#pragma once

#include "appstate/RecoveryRecord.h"
#include "slots/SlotTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where a slot's original content waits while the slot is erased and not yet
// written back: $XDG_DATA_HOME/adeduze/recovery/ (an absolute XDG_DATA_HOME),
// else ~/.local/share/adeduze/recovery/. Each conversion keeps its own
// record, named by port, slot and time: "COM1-18-9-20261213T100000Z.bin", the
// bytes as read, and ".txt" beside it, the RecoveryRecord.

std::filesystem::path RecoveryFolder();

// One record as found in the folder.
struct RecoveryEntry {
    std::string name;                      // "COM1-18-9-20261213T100000Z"
    std::string copy;                      // the .bin's path (UTF-8)
    std::string record;                    // the .txt's path
    std::optional<RecoveryRecord> content; // nullopt when the .txt cannot be read
    // Why the copy may not be offered as the slot's content ("" when whole):
    // the record unreadable, the copy missing, of another length or digest.
    std::string damage;
};

// Keeps the original bytes and their record, each written whole, as a new
// record of this conversion, whatever older records there are; returns its
// name. Throws the AppError "Cannot create file PATH" when either file
// cannot be written, so that the caller erases nothing.
std::string KeepRecoveryCopy(SlotAddress slot, int32_t port, std::span<const uint8_t> original);

// Removes both files of the record of that name.
void DropRecoveryRecord(const std::string& name);

// A verified write put exactly `written` into the slot on that port: every
// whole record of that slot and port holding these bytes is done with.
void DropRecordsHeldBy(SlotAddress slot, int32_t port, std::span<const uint8_t> written);

// Every record in the folder (a .txt, a .bin, or both), by name.
std::vector<RecoveryEntry> RecoveryRecords();

// The record a FILE argument names: its .bin or .txt, with or without a
// folder, or its bare name; looked up in the recovery folder.
std::optional<RecoveryEntry> FindRecoveryRecord(const std::string& file);

// The bytes of a whole record's copy; nullopt when it cannot be read (or has
// changed since it was checked).
std::optional<std::vector<uint8_t>> RecoveryCopyBytes(const RecoveryEntry& entry);

// One text for each record: which slot on which port, where its old content
// is, and the commands that put it back or forget it; a damaged record is
// named as such and never offered as the slot's content.
std::vector<std::string> RecoveryNotices();

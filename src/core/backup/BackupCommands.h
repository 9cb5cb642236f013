#pragma once

#include "appstate/Command.h"
#include "slots/SlotTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Saving every slot of the phone to a folder, checking such a folder against
// the phone and writing it back. Each command clears SlotMenuEnabled when it
// starts and sets it again on every way out; failures throw AppError
// (caption "ERROR"), so they run inside RunCommand.

struct BackupSummary {
    int files = 0;     // slots saved
    int64_t bytes = 0; // their bytes together
};

// Reads the slots of `order`, in that order, in one session and writes the backup folder
// `dir` whole or not at all. A slot the phone reports absent (-153, -5) is
// recorded as absent; any other failed size or short read, or a slot larger
// than 65536 bytes, fails the backup and leaves `dir` as it was. An existing
// backup in `dir` is replaced only when `replace`. nullopt when no session
// could be opened (reported).
std::optional<BackupSummary> BackupPhone(CommandContext& ctx, const std::string& dir,
                                         const std::vector<SlotAddress>& order, bool replace);

// One write of a restore.
struct RestoreStep {
    SlotAddress slot;
    std::vector<uint8_t> bytes;
};

// The writes a restore of `dir` makes, in the manifest's order, limited to
// `only` when given; slots recorded as absent are never written. The backup
// is checked whole first (see LoadBackup); a slot of `only` that the
// manifest does not name throws. Makes no phone call.
std::vector<RestoreStep> PlanRestore(const std::string& dir,
                                     const std::optional<std::vector<SlotAddress>>& only);

// A restore's plan against the phone: the slots that differ from the backup,
// and those the phone already holds as backed up.
struct RestoreComparison {
    std::vector<RestoreStep> writes;
    std::vector<SlotAddress> unchanged;
};

// Compares each step of `plan` with the phone in one session and only reads:
// the slot's size is asked and, when it equals the backup's, the slot is read
// whole (a 65536-byte buffer) and compared. A size the phone cannot give
// ("Error getting section S-F size") or a read that disagrees with the size
// ("Error reading section S-F") throws, before anything is written. nullopt
// when no session could be opened (reported).
std::optional<RestoreComparison> CompareWithPhone(CommandContext& ctx,
                                                  std::vector<RestoreStep> plan);

struct RestoreOutcome {
    int planned = 0; // slots that differed, to be written
    int verified = 0;
    std::vector<SlotAddress> failed;
    std::vector<SlotAddress> unchanged; // already as backed up: not written
};

// Checks the backup, compares it with the phone (CompareWithPhone), asks for
// confirmation naming the number of slots that differ, then writes each of
// them in its own session and verifies it byte for byte in a second one; a
// slot the phone already holds as backed up is not written, and the result
// names it unchanged. A slot that fails is reported at the end with the
// upload's error text; the others still go. nullopt when nothing was written
// (a damaged backup, no slot to write or none that differs, the confirmation
// cancelled).
std::optional<RestoreOutcome> RestorePhone(CommandContext& ctx, const std::string& dir,
                                           const std::optional<std::vector<SlotAddress>>& only);

enum class SlotState { Same, Differs, Missing, Added };

// "same", "differs", "missing" (in the backup, absent on the phone), "added"
// (absent in the backup, present on the phone).
const char* SlotStateText(SlotState state);

struct SlotDifference {
    SlotAddress slot;
    SlotState state;
};

// Each slot of the manifest, in reading order, against the phone, in one
// session. nullopt when no session could be opened (reported).
std::optional<std::vector<SlotDifference>> DiffPhone(CommandContext& ctx, const std::string& dir);

// "Back up phone..." of the grid's context menu: a folder dialog, then every
// slot of BackupSlotOrder() into that folder. A folder that already holds a
// backup is replaced after confirmation.
void BackupActionExecute(CommandContext& ctx);

// "Restore phone...": a folder dialog, the check, the confirmation, the
// writes and their result, then a full refresh when anything was written.
void RestoreActionExecute(CommandContext& ctx);

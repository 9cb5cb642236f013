#pragma once

#include <cstdint>
#include <span>
#include <string>

// Putting a folder written beside its target into place, so that the target
// is at every moment either the old folder or the new one. Paths are UTF-8.

// Writes a new file (none may be there) and flushes it to disk; false when
// it cannot be created or written.
bool WriteNewFileSynced(const std::string& path, std::span<const uint8_t> bytes);

// Flushes a folder's list of names to disk, so that the files created in it
// survive a crash; true where the system has no such flush.
bool SyncFolder(const std::string& folder);

enum class RenameOutcome { Done, TargetExists, Failed };

// Renames a folder to `to` only while nothing is there: a folder that
// appears at `to` meanwhile is never replaced (TargetExists).
RenameOutcome RenameFolderNoReplace(const std::string& from, const std::string& to);

// Swaps two folders in one step: afterwards `a` holds what `b` held and the
// other way round. Where the system cannot swap in one step, `b` steps aside
// first and `a` takes its place, so a crash between leaves `b` missing with
// the old folder beside it. False when they were not swapped.
bool ExchangeFolders(const std::string& a, const std::string& b);

#pragma once

#include "backup/BackupManifest.h"

#include <cstdint>
#include <string>
#include <vector>

// A backup as it is on disk, checked: contents[i] holds the bytes of
// manifest.entries[i], which match its size and digest.
struct LoadedBackup {
    BackupManifest manifest;
    std::vector<std::vector<uint8_t>> contents;
};

// Throws AppError (caption "ERROR") when a backup may not be written to
// `dir`: it is something other than a folder, or a folder that is not empty
// and, unless `replace`, any such folder. A folder that holds something
// other than a backup is never replaced. Nothing is changed.
void CheckBackupTarget(const std::string& dir, bool replace);

// Writes the slots' files and the manifest into a new folder beside `dir`
// and renames it to `dir` (replacing an earlier backup there when
// `replace`), so `dir` holds the whole backup or stays as it was.
// `contents` is parallel to manifest.entries. Throws AppError on failure.
void WriteBackupFolder(const std::string& dir, const BackupManifest& manifest,
                       const std::vector<std::vector<uint8_t>>& contents, bool replace);

// Reads the manifest and every slot's file and checks them: a missing,
// damaged or unknown file throws "The backup in DIR is damaged: NAME"
// (caption "ERROR"). Reads at most 65536 bytes of any file.
LoadedBackup LoadBackup(const std::string& dir);

// The text of a damaged backup.
std::string DamagedBackupText(const std::string& dir, const std::string& name);

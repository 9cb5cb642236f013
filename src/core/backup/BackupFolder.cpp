#include "backup/BackupFolder.h"

#include "common/AppError.h"
#include "common/DecimalDigits.h"
#include "common/PrintableName.h"
#include "common/Sha256.h"
#include "platform/FolderAccess.h"
#include "platform/FolderSwap.h"
#include "platform/Interrupts.h"
#include "platform/LocalFiles.h"
#include "platform/Processes.h"
#include "platform/Utf8Path.h"

#include <atomic>
#include <set>

namespace {

// Bigger than any slot, so that a manifest that grew by mistake still reads.
constexpr size_t kLargestManifest = 1 << 20;

AppError Error(const std::string& text) {
    return AppError::message(text);
}

std::string Join(const std::string& folder, const std::string& name) {
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name));
}

std::string ParentOf(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).parent_path());
}

std::string NameOf(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

// Reads a regular file of at most `limit` bytes; nullopt when it is missing,
// not a regular file, larger or unreadable.
std::optional<std::vector<uint8_t>> ReadSmallFile(const std::string& path, size_t limit) {
    WholeFile file = ReadFileWhole(path, limit);
    if (file.problem != ReadProblem::None)
        return std::nullopt;
    return std::move(file.bytes);
}

std::string_view Text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

enum class FolderHolds { Nothing, Backup, BackupAndMore, SomethingElse };

// A backup is manifest.json of this program's format and the slot files it
// names, nothing else.
FolderHolds WhatFolderHolds(const std::string& folder) {
    const auto entries = FolderEntries(folder);
    if (!entries)
        return FolderHolds::SomethingElse;
    if (entries->empty())
        return FolderHolds::Nothing;
    const auto text = ReadSmallFile(Join(folder, kManifestName), kLargestManifest);
    const auto named = text ? ManifestFileNames(Text(*text)) : std::nullopt;
    if (!named)
        return FolderHolds::SomethingElse;
    for (const std::string& entry : *entries) {
        if (entry == kManifestName)
            continue;
        if (!named->contains(entry) || KindOfPath(Join(folder, entry)) != PathKind::File)
            return FolderHolds::BackupAndMore;
    }
    return FolderHolds::Backup;
}

// Hidden folders beside the target: ".NAME.partial-PID-N" while a backup is
// written, ".NAME.old-PID-N" (and, where folders cannot be swapped in one
// step, a staging folder's ".aside") while one is replaced.
bool IsLeftoverOf(const std::string& entry, const std::string& name) {
    for (const char* kind : {".partial-", ".old-"}) {
        if (entry.starts_with("." + name + kind))
            return true;
    }
    return false;
}

// The process a leftover's name tells of, or 0.
int MakerOf(const std::string& entry, const std::string& name) {
    const size_t start = entry.find('-', name.size() + 1) + 1;
    const size_t end = entry.find('-', start);
    if (start == 0 || end == std::string::npos)
        return 0;
    const auto pid =
        ParseDecimalDigits(std::string_view(entry).substr(start, end - start), 0x7FFFFFFF);
    return pid ? static_cast<int>(*pid) : 0;
}

std::vector<std::string> LeftoversOf(const std::string& target) {
    std::vector<std::string> found;
    const std::string name = NameOf(target);
    for (const std::string& entry :
         FolderEntries(ParentOf(target)).value_or(std::vector<std::string>{}))
        if (IsLeftoverOf(entry, name))
            found.push_back(entry);
    return found;
}

// Leftovers of backups that were killed: their process is gone. A backup
// still under way keeps its own.
void RemoveLeftovers(const std::string& target) {
    for (const std::string& entry : LeftoversOf(target))
        if (!ProcessIsRunning(MakerOf(entry, NameOf(target))))
            RemoveTree(Join(ParentOf(target), entry));
}

// A new hidden folder beside `target`, named after it and this process.
std::string NewSiblingFolder(const std::string& target, const std::string& kind) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            Join(ParentOf(target), "." + NameOf(target) + "." + kind + "-" +
                                       std::to_string(CurrentProcessId()) + "-" +
                                       std::to_string(++counter));
        if (CreateFolder(candidate))
            return candidate;
    }
    throw AppError::cannotCreateFile(target);
}

// Where the backup named `dir` goes: a symbolic link's target, absolute.
std::string TargetOf(const std::string& dir) {
    return AbsolutePath(FollowLinks(dir));
}

// Puts the written folder in the target's place: into a place that is free,
// never over a folder that appeared meanwhile, or, when `replace`, swapped
// with the earlier backup in one step.
void PutInPlace(const std::string& staging, const std::string& target, const std::string& dir,
                bool replace) {
    if (KindOfPath(target) == PathKind::Folder && FolderEntries(target) &&
        FolderEntries(target)->empty())
        RemoveFile(target);
    switch (RenameFolderNoReplace(staging, target)) {
    case RenameOutcome::Done:
        return;
    case RenameOutcome::Failed:
        throw AppError::cannotCreateFile(dir);
    case RenameOutcome::TargetExists:
        break;
    }
    // Something came in meanwhile: it is judged as a target afresh.
    CheckBackupTarget(dir, replace);
    if (!replace)
        throw AppError::cannotCreateFile(dir);
    if (!ExchangeFolders(staging, target))
        throw AppError::cannotCreateFile(dir);
}

} // namespace

std::string DamagedBackupText(const std::string& dir, const std::string& name) {
    return "The backup in " + dir + " is damaged: " + PrintableName(name);
}

void CheckBackupTarget(const std::string& dir, bool replace) {
    if (dir.empty())
        throw Error("No backup folder was given; nothing was written.");
    const std::string target = TargetOf(dir);
    // Every backup into DIR clears what killed ones left beside it, even one
    // that goes on to refuse DIR.
    RemoveLeftovers(target);
    switch (KindOfPath(target)) {
    case PathKind::Missing:
        break;
    case PathKind::File:
    case PathKind::Other:
        throw Error(dir + " is not a folder; nothing was written.");
    case PathKind::Folder:
        switch (WhatFolderHolds(target)) {
        case FolderHolds::Nothing:
            break;
        case FolderHolds::SomethingElse:
            throw Error("The folder " + dir +
                        " is not empty and holds no backup; choose a new or empty folder.");
        case FolderHolds::BackupAndMore:
            throw Error("The folder " + dir +
                        " holds files that are not part of a backup; nothing was changed.");
        case FolderHolds::Backup:
            if (!replace)
                throw Error("The folder " + dir +
                            " already holds a backup; add --force to replace it.");
            break;
        }
        break;
    }
    // The backup is written beside its target and renamed into place.
    const std::string parent = ParentOf(target);
    if (KindOfPath(parent) != PathKind::Folder || !FolderIsWritable(parent))
        throw AppError::cannotCreateFile(dir);
}

void WriteBackupFolder(const std::string& dir, const BackupManifest& manifest,
                       const std::vector<std::vector<uint8_t>>& contents, bool replace) {
    CheckBackupTarget(dir, replace);
    const std::string target = TargetOf(dir);
    // An interruption waits until the hidden folder is in place or removed.
    const LocalSaveInProgress saving;
    const std::string staging = NewSiblingFolder(target, "partial");
    try {
        auto write = [&](const std::string& name, std::span<const uint8_t> bytes) {
            if (!WriteNewFileSynced(Join(staging, name), bytes))
                throw AppError::cannotCreateFile(Join(dir, name));
        };
        for (size_t i = 0; i < manifest.entries.size(); ++i)
            write(manifest.entries[i].file, contents[i]);
        const std::string text = ManifestText(manifest);
        write(kManifestName, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        if (!SyncFolder(staging))
            throw AppError::cannotCreateFile(dir);
        PutInPlace(staging, target, dir, replace);
    } catch (...) {
        RemoveTree(staging);
        throw;
    }
    // After a swap the staging name holds the earlier backup.
    RemoveTree(staging);
    SyncFolder(ParentOf(target));
}

LoadedBackup LoadBackup(const std::string& dir) {
    if (KindOfPath(dir) == PathKind::Missing) {
        std::string text = "There is no backup in " + dir + ".";
        const auto leftovers = LeftoversOf(AbsolutePath(dir));
        if (!leftovers.empty()) {
            text += "\nAn interrupted backup left beside it:";
            for (const std::string& entry : leftovers)
                text += " " + PrintableName(entry);
        }
        throw Error(text);
    }
    const auto text = ReadSmallFile(Join(dir, kManifestName), kLargestManifest);
    const auto manifest = text ? ParseManifest(Text(*text)) : std::nullopt;
    if (!manifest)
        throw Error(DamagedBackupText(dir, kManifestName));

    LoadedBackup backup{*manifest, {}};
    std::set<std::string> known{kManifestName};
    for (const BackupEntry& entry : manifest->entries) {
        auto bytes = ReadSmallFile(Join(dir, entry.file), static_cast<size_t>(entry.size));
        if (!bytes || bytes->size() != static_cast<size_t>(entry.size) ||
            Sha256Hex(*bytes) != entry.sha256)
            throw Error(DamagedBackupText(dir, entry.file));
        backup.contents.push_back(std::move(*bytes));
        known.insert(entry.file);
    }
    const auto entries = FolderEntries(dir);
    if (!entries)
        throw AppError::cannotOpenFile(dir);
    for (const std::string& name : *entries)
        if (!known.contains(name))
            throw Error(DamagedBackupText(dir, name));
    return backup;
}

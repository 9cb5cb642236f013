#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The local files and folders the manager reads, lists and removes. Every
// path is UTF-8.

// What a path names, a symbolic link followed to its target.
enum class PathKind { Missing, File, Folder, Other };
PathKind KindOfPath(const std::string& path);

// The path itself, or, when it is a symbolic link (or a chain of them), the
// path its last link names, made absolute; the target need not exist.
std::string FollowLinks(const std::string& path);

// The path made absolute against the current directory, with "." and ".."
// resolved and no trailing separator.
std::string AbsolutePath(const std::string& path);

// The names in a folder ("." and ".." left out), sorted; nullopt when it
// cannot be listed (missing, not a folder, no permission).
std::optional<std::vector<std::string>> FolderEntries(const std::string& folder);

// A new folder; false when something is already there or it cannot be made.
bool CreateFolder(const std::string& path);

// A folder and the folders above it that are missing; true when it is there.
bool CreateFolders(const std::string& path);

// Removes a file (a symbolic link itself, never its target); true when it
// is gone afterwards.
bool RemoveFile(const std::string& path);

// Removes a folder with everything in it; what cannot be removed stays.
void RemoveTree(const std::string& path);

// A regular file read whole when it holds at most `limit` bytes.
enum class ReadProblem { None, Missing, NotRegular, TooLarge, Unreadable };
struct WholeFile {
    std::vector<uint8_t> bytes;
    ReadProblem problem = ReadProblem::None;
    std::string reason; // the system's words when Unreadable
};
WholeFile ReadFileWhole(const std::string& path, size_t limit);

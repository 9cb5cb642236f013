#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes a local file whole or not at all: a temporary file in the same
// folder, flushed to disk and renamed over the target once everything is
// written; on POSIX the folder is flushed after the rename. A file that cannot be created or
// written throws AppError::cannotCreateFile(path) and leaves any earlier file of that name as it
// was. Only a regular file is replaced: a folder, device, FIFO or socket there is refused the same
// way without being opened. A symbolic link is written through to its target, which keeps its
// permissions. The path is UTF-8.
void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes);

#include "backup/BackupFolder.h"

#include "common/AppError.h"
#include "common/Sha256.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// Bigger than any slot, so that a manifest that grew by mistake still reads.
constexpr uintmax_t kLargestManifest = 1 << 20;

AppError Error(const std::string& text) {
    return AppError::message(text);
}

// Reads a regular file of at most `limit` bytes; nullopt when it is missing,
// not a regular file, larger or unreadable.
std::optional<std::vector<uint8_t>> ReadSmallFile(const fs::path& path, uintmax_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in || in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt;
    return bytes;
}

bool HoldsBackup(const fs::path& dir) {
    const auto text = ReadSmallFile(dir / kManifestName, kLargestManifest);
    return text && LooksLikeManifest(
                       std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
}

void WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw AppError::cannotCreateFile(path.string());
}

// A new folder beside `dir` named after it, e.g. ".phone.partial-1a2b3c".
fs::path NewSiblingFolder(const fs::path& dir, const std::string& kind) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = dir.parent_path() / ("." + dir.filename().string() + "." + kind + "-" +
                                                  std::to_string(random() % 1000000));
        std::error_code ec;
        if (fs::create_directory(candidate, ec))
            return candidate;
    }
    throw AppError::cannotCreateFile(dir.string());
}

void RemoveQuietly(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

std::string DamagedBackupText(const std::string& dir, const std::string& name) {
    return "The backup in " + dir + " is damaged: " + name;
}

void CheckBackupTarget(const std::string& dir, bool replace) {
    const fs::path path(dir);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return;
    if (!fs::is_directory(status))
        throw Error(dir + " is not a folder; nothing was written.");
    if (fs::is_empty(path, ec) && !ec)
        return;
    if (!HoldsBackup(path))
        throw Error("The folder " + dir +
                    " is not empty and holds no backup; choose a new or empty folder.");
    if (!replace)
        throw Error("The folder " + dir + " already holds a backup; add --force to replace it.");
}

void WriteBackupFolder(const std::string& dir, const BackupManifest& manifest,
                       const std::vector<std::vector<uint8_t>>& contents, bool replace) {
    CheckBackupTarget(dir, replace);
    const fs::path target = fs::absolute(fs::path(dir)).lexically_normal();
    const fs::path finalTarget = target.filename().empty() ? target.parent_path() : target;
    const fs::path staging = NewSiblingFolder(finalTarget, "partial");
    try {
        for (size_t i = 0; i < manifest.entries.size(); ++i)
            WriteFile(staging / manifest.entries[i].file, contents[i]);
        const std::string text = ManifestText(manifest);
        WriteFile(staging / kManifestName,
                  {reinterpret_cast<const uint8_t*>(text.data()), text.size()});

        std::error_code ec;
        if (fs::exists(finalTarget, ec) && fs::is_empty(finalTarget, ec)) {
            fs::remove(finalTarget, ec);
        }
        if (!fs::exists(finalTarget, ec)) {
            fs::rename(staging, finalTarget, ec);
            if (ec)
                throw AppError::cannotCreateFile(dir);
            return;
        }
        // The earlier backup steps aside until the new one is in its place.
        const fs::path aside = NewSiblingFolder(finalTarget, "old");
        fs::remove(aside, ec);
        fs::rename(finalTarget, aside, ec);
        if (ec)
            throw AppError::cannotCreateFile(dir);
        fs::rename(staging, finalTarget, ec);
        if (ec) {
            fs::rename(aside, finalTarget, ec);
            throw AppError::cannotCreateFile(dir);
        }
        RemoveQuietly(aside);
    } catch (...) {
        RemoveQuietly(staging);
        throw;
    }
}

LoadedBackup LoadBackup(const std::string& dir) {
    const fs::path path(dir);
    const auto text = ReadSmallFile(path / kManifestName, kLargestManifest);
    const auto manifest = text ? ParseManifest(std::string_view(
                                     reinterpret_cast<const char*>(text->data()), text->size()))
                               : std::nullopt;
    if (!manifest)
        throw Error(DamagedBackupText(dir, kManifestName));

    LoadedBackup backup{*manifest, {}};
    std::set<std::string> known{kManifestName};
    for (const BackupEntry& entry : manifest->entries) {
        auto bytes = ReadSmallFile(path / entry.file, static_cast<uintmax_t>(entry.size));
        if (!bytes || bytes->size() != static_cast<size_t>(entry.size) ||
            Sha256Hex(*bytes) != entry.sha256)
            throw Error(DamagedBackupText(dir, entry.file));
        backup.contents.push_back(std::move(*bytes));
        known.insert(entry.file);
    }
    std::error_code ec;
    for (const fs::directory_entry& item : fs::directory_iterator(path, ec)) {
        const std::string name = item.path().filename().string();
        if (!known.contains(name))
            throw Error(DamagedBackupText(dir, name));
    }
    if (ec)
        throw AppError::cannotOpenFile(dir);
    return backup;
}

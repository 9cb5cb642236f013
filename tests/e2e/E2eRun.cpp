/*
 * Holds the shared helpers of the end-to-end runs. Snapshots map folder contents by relative path
 * so that two states compare with a single equality. The manifest time is blanked so that backups
 * compare equal. Standard error is scanned for sanitizer output. A repeatable program image serves
 * as input data.
 */
#include "E2eRun.h"

#include <regex>

namespace fs = std::filesystem;

std::map<std::string, Bytes> Snapshot(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    std::error_code ec;
    // A missing folder gives an empty map, and the error code keeps the check from throwing.
    if (!fs::is_directory(folder, ec))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The filter looks only at a file's own name, so a regular file inside a dot-named folder
        // is still kept.
        if (!entry.is_regular_file() || name.starts_with('.'))
            continue;
        files[fs::relative(entry.path(), folder).string()] = *ReadBytes(entry.path());
    }
    return files;
}

std::map<std::string, Bytes> SnapshotBesideTime(const fs::path& folder) {
    // This matches "created": with any spaces and its quoted value, only in files named
    // manifest.json.
    static const std::regex created(R"("created": *"[^"]*")");
    auto files = Snapshot(folder);
    for (auto& [name, bytes] : files) {
        if (fs::path(name).filename() != "manifest.json")
            continue;
        const std::string text = std::regex_replace(std::string(bytes.begin(), bytes.end()),
                                                    created, R"("created": "")");
        bytes.assign(text.begin(), text.end());
    }
    return files;
}

std::string SanitizerReport(const std::string& err) {
    for (const char* marker :
         {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"}) {
        const size_t at = err.find(marker);
        if (at != std::string::npos)
            return err.substr(at > 200 ? at - 200 : 0, 2000);
    }
    return {};
}

Bytes ProgramImage(uint32_t tag, const std::string& name, size_t size, uint8_t seed) {
    Bytes image(size);
    for (size_t i = 0; i < size; ++i)
        image[i] = static_cast<uint8_t>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    for (size_t i = 0; i < 4 && i < size; ++i)
        image[i] = static_cast<uint8_t>(tag >> (8 * i));
    for (size_t i = 0; i < 16 && 4 + i < size; ++i)
        image[4 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    if (size >= 2)
        image[size - 1] = 0x11; // never a trailing no-op
    return image;
}

#pragma once

#include "slots/SlotTable.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kManifestName = "manifest.json";

// One slot a backup holds: its bytes are in `file`, beside the manifest.
// kind, name and fw are what a scan with headers shows for it.
struct BackupEntry {
    SlotAddress slot;
    std::string file;
    int32_t size = 0;
    std::string sha256;
    std::string kind;
    std::string name;
    std::string fw;

    bool operator==(const BackupEntry&) const = default;
};

// The record of a backup: the slots present, in reading order, and the
// slots that were absent on the phone.
struct BackupManifest {
    std::string created; // UTC, "2026-12-12T15:00:00Z"
    int32_t port = 1;
    std::vector<BackupEntry> entries; // "slots" in the file
    std::vector<SlotAddress> absent;

    bool operator==(const BackupManifest&) const = default;
};

// "18-9.bin": the only name a slot's file may have.
std::string BackupFileName(SlotAddress slot);

std::string ManifestText(const BackupManifest& manifest);

// nullopt when the text is not a manifest this program writes: not JSON,
// another format or version, a field missing or of the wrong type, a slot
// named twice or outside BackupSlotOrder() (in "slots" or "absent"), a file name other than
// BackupFileName, a size outside 0..65536 or a digest that is not 64 lowercase hexadecimal digits.
std::optional<BackupManifest> ParseManifest(std::string_view text);

// True when the text is a manifest of this program's format, damaged or not
// (its "format" field), so that a folder holding one may be replaced.
bool LooksLikeManifest(std::string_view text);

// The slot files a manifest of this program's format names ("18-9.bin"),
// read as far as it can be; nullopt when the text is no such manifest.
std::optional<std::set<std::string>> ManifestFileNames(std::string_view text);

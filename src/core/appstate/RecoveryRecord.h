#pragma once

#include "slots/SlotTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text file beside a recovery copy: which slot on which port the copy
// came from, when, and its length and SHA-256 digest, one "key=value" line
// each:
//   slot=18-9
//   port=1
//   time=2026-12-13T10:00:00Z
//   length=12000
//   sha256=<64 lowercase hexadecimal digits>
// Records of earlier versions say "bytes=" for the length and have no digest;
// their copies are checked by length alone.
struct RecoveryRecord {
    SlotAddress slot;
    int32_t port = 1;
    std::string time;
    int32_t length = 0;
    std::string sha256; // empty in a record of an earlier version

    bool operator==(const RecoveryRecord&) const = default;
};

std::string RecoveryRecordText(const RecoveryRecord& record);

// nullopt for anything else than the lines above: a key missing, unknown or
// given twice, a slot not in the form "S-F", a port outside 1..4, a time not
// in the form above, a length outside 0..65536, a malformed digest.
std::optional<RecoveryRecord> ParseRecoveryRecord(std::string_view text);

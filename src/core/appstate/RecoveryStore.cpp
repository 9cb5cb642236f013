/*
 * Keeps a slot's original bytes as a pair of files in the recovery folder: a .bin copy and a .txt
 * record of slot, port, time, length and SHA-256 digest. KeepRecoveryCopy writes a new pair under
 * a name built from port, slot and second. Examine judges one pair and fills `damage` when either
 * file is missing, unreadable or disagrees with the other. RecoveryRecords, FindRecoveryRecord,
 * DropRecordsHeldBy and RecoveryNotices all rely on that verdict. RecoveryCopyBytes reads and
 * checks the copy again before handing its bytes out.
 */
#include "appstate/RecoveryStore.h"

#include "appstate/WindowTrace.h"
#include "common/PrintableName.h"
#include "common/Sha256.h"
#include "common/SlotConstants.h"
#include "common/UtcTime.h"
#include "platform/AtomicSave.h"
#include "platform/LocalFiles.h"
#include "platform/Utf8Path.h"

#include <chrono>
#include <set>

namespace fs = std::filesystem;

namespace {

// A record is a few short lines.
constexpr size_t kLargestRecord = 1024;

// Views the string's characters as bytes without copying, so the span is valid only while `text`
// lives unchanged.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Joins a bare file name to the recovery folder and gives the path back as UTF-8.
std::string InFolder(const std::string& name) {
    return Utf8FromPath(RecoveryFolder() / PathFromUtf8(name));
}

// "2026-12-13T10:00:00Z" to "20261213T100000Z".
std::string CompactTime(const std::string& time) {
    // Any character other than '-' and ':' is kept in order, so a text without them comes back
    // unchanged.
    std::string compact;
    for (char c : time)
        if (c != '-' && c != ':')
            compact += c;
    return compact;
}

// Port 3 gives a name starting "COM3-", then SlotText's form of the slot, then the compact time,
// joined by '-'.
std::string RecordName(SlotAddress slot, int32_t port, const std::string& time) {
    return "COM" + std::to_string(port) + "-" + SlotText(slot.section, slot.file) + "-" +
           CompactTime(time);
}

// The checks run in order and stop at the first failure, so `damage` holds one reason. Whenever
// `damage` is empty, `content` is set, which is what callers rely on before dereferencing it.
RecoveryEntry Examine(const std::string& name) {
    RecoveryEntry entry{name, InFolder(name + ".bin"), InFolder(name + ".txt"), {}, {}};
    // The 1024-byte limit makes an oversized .txt a read problem, not a missing record.
    const WholeFile text = ReadFileWhole(entry.record, kLargestRecord);
    if (text.problem == ReadProblem::Missing) {
        entry.damage = "it has no record " + name + ".txt";
        return entry;
    }
    entry.content = ParseRecoveryRecord(
        std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()));
    // A read problem other than Missing, or text that does not parse, clears `content`, so only a
    // readable record keeps it.
    if (text.problem != ReadProblem::None || !entry.content) {
        entry.content.reset();
        entry.damage = "its record " + name + ".txt cannot be read";
        return entry;
    }
    // Here the record is good, so `content` stays set even when the copy turns out damaged.
    const WholeFile copy = ReadFileWhole(entry.copy, kBigSlotLimit);
    // An empty digest in the record skips the digest check, leaving only the length comparison.
    if (copy.problem == ReadProblem::Missing)
        entry.damage = "its copy " + name + ".bin is missing";
    else if (copy.problem != ReadProblem::None)
        entry.damage = "its copy " + name + ".bin cannot be read";
    else if (copy.bytes.size() != static_cast<size_t>(entry.content->length))
        entry.damage = "its copy holds " + std::to_string(copy.bytes.size()) +
                       " bytes, its record says " + std::to_string(entry.content->length);
    else if (!entry.content->sha256.empty() && Sha256Hex(copy.bytes) != entry.content->sha256)
        entry.damage = "its copy's SHA-256 digest is not the one its record names";
    return entry;
}

// The name a FILE argument gives: its last part without ".bin" or ".txt".
std::string NameOf(const std::string& file) {
    // filename() drops any folder, so a path to NAME.bin and the bare NAME give the same name. At
    // most one suffix is stripped, and 4 is the length of each.
    std::string name = Utf8FromPath(PathFromUtf8(file).filename());
    for (const char* suffix : {".bin", ".txt"})
        if (name.ends_with(suffix))
            return name.substr(0, name.size() - 4);
    return name;
}

} // namespace

fs::path RecoveryFolder() {
    return UserDataFolder() / "recovery";
}

// The folder is created first, and the name is stepped forward until neither file of the pair
// exists.
std::string KeepRecoveryCopy(SlotAddress slot, int32_t port, std::span<const uint8_t> original) {
    CreateFolders(Utf8FromPath(RecoveryFolder()));
    // Names go to the second: a conversion of the same slot within the same
    // second takes the next free second, so no record is ever replaced.
    auto time = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string name = RecordName(slot, port, UtcTimeText(time));
    while (KindOfPath(InFolder(name + ".txt")) != PathKind::Missing ||
           KindOfPath(InFolder(name + ".bin")) != PathKind::Missing) {
        // If the names for seconds 00 and 01 are both taken, second 02 is used.
        time += std::chrono::seconds(1);
        name = RecordName(slot, port, UtcTimeText(time));
    }
    // The record carries the name's time, which may be later than the clock after stepping.
    const RecoveryRecord record{slot, port, UtcTimeText(time),
                                static_cast<int32_t>(original.size()), Sha256Hex(original)};
    // The copy is written before its record, so a failed record write leaves a .bin that Examine
    // reports as having no record.
    WriteFileWhole(InFolder(name + ".bin"), original);
    WriteFileWhole(InFolder(name + ".txt"), Bytes(RecoveryRecordText(record)));
    // Returns the bare stem, the form DropRecoveryRecord and Examine take.
    return name;
}

void DropRecoveryRecord(const std::string& name) {
    RemoveFile(InFolder(name + ".txt"));
    RemoveFile(InFolder(name + ".bin"));
}

// The digest of `written` is computed once. Cheap checks on slot, port and length come before any
// copy is read, and damaged entries are skipped before `content` is dereferenced.
void DropRecordsHeldBy(SlotAddress slot, int32_t port, std::span<const uint8_t> written) {
    const std::string digest = Sha256Hex(written);
    for (const RecoveryEntry& entry : RecoveryRecords()) {
        if (!entry.damage.empty() || entry.content->slot != slot || entry.content->port != port ||
            entry.content->length != static_cast<int32_t>(written.size()))
            continue;
        // The copy is read and verified afresh, so only a record whose copy is byte for byte what
        // was written is dropped.
        const auto bytes = RecoveryCopyBytes(entry);
        if (bytes && Sha256Hex(*bytes) == digest)
            DropRecoveryRecord(entry.name);
    }
}

std::vector<RecoveryEntry> RecoveryRecords() {
    std::vector<RecoveryEntry> entries;
    // A missing or unreadable folder yields an empty list rather than an error.
    const auto names = FolderEntries(Utf8FromPath(RecoveryFolder()));
    if (!names)
        return entries;
    // The set merges a .bin and a .txt of one stem into one entry and orders the entries by name.
    std::set<std::string> stems;
    for (const std::string& file : *names)
        if (file.ends_with(".bin") || file.ends_with(".txt"))
            stems.insert(file.substr(0, file.size() - 4));
    for (const std::string& name : stems)
        entries.push_back(Examine(name));
    return entries;
}

std::optional<RecoveryEntry> FindRecoveryRecord(const std::string& file) {
    const std::string name = NameOf(file);
    // An empty name, "." or ".." would name the folder itself or its parent, not a record.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    // If either file exists, Examine runs and reports the other's absence as damage.
    if (KindOfPath(InFolder(name + ".txt")) == PathKind::Missing &&
        KindOfPath(InFolder(name + ".bin")) == PathKind::Missing)
        return std::nullopt;
    return Examine(name);
}

std::optional<std::vector<uint8_t>> RecoveryCopyBytes(const RecoveryEntry& entry) {
    if (!entry.damage.empty())
        return std::nullopt;
    // The copy is reread rather than trusted from Examine, because the file may have changed since
    // it was checked.
    WholeFile copy = ReadFileWhole(entry.copy, kBigSlotLimit);
    if (copy.problem != ReadProblem::None ||
        copy.bytes.size() != static_cast<size_t>(entry.content->length) ||
        (!entry.content->sha256.empty() && Sha256Hex(copy.bytes) != entry.content->sha256))
        return std::nullopt;
    return std::move(copy.bytes);
}

// A damaged entry gets only the command that forgets it. A whole one also gets the restore
// command, and every name passes through PrintableName.
std::vector<std::string> RecoveryNotices() {
    std::vector<std::string> notices;
    for (const RecoveryEntry& entry : RecoveryRecords()) {
        const std::string copy = PrintableName(entry.copy);
        const std::string forget = "adeduze-cli recovery forget " + copy;
        if (!entry.damage.empty()) {
            notices.push_back("The recovery record " + PrintableName(entry.name) +
                              " is damaged: " + PrintableName(entry.damage) +
                              ". It is not offered as a slot's content; to remove "
                              "it: " +
                              forget);
            continue;
        }
        const RecoveryRecord& record = *entry.content;
        notices.push_back("Slot " + SlotText(record.slot.section, record.slot.file) + " on COM" +
                          std::to_string(record.port) +
                          " was erased and may not hold its old content: a conversion was "
                          "interrupted. The old content is kept in " +
                          copy + "; to put it back: adeduze-cli recovery restore " + copy +
                          "; to drop it: " + forget);
    }
    return notices;
}

/*
 * Writes and reads the recovery record's key=value text. ParseRecoveryRecord splits the text into
 * a map of lines and uses its keys and field count to tell the current form (length and sha256)
 * from the earlier one (bytes, no sha256). It then checks each value, and any failure yields
 * nullopt.
 */
#include "appstate/RecoveryRecord.h"

#include "common/DecimalDigits.h"
#include "common/SlotConstants.h"

#include <algorithm>
#include <map>

namespace {

bool IsDigest(std::string_view text) {
    // Only lowercase hexadecimal is accepted, so a digest in uppercase fails.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// "2026-12-13T10:00:00Z": digits where the pattern has 'd'.
bool IsUtcTime(std::string_view text) {
    // Separators must match exactly, while digits are checked for form only, not range, so any two
    // digits pass as a month.
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

} // namespace

std::string RecoveryRecordText(const RecoveryRecord& record) {
    return "slot=" + SlotText(record.slot.section, record.slot.file) +
           "\nport=" + std::to_string(record.port) + "\ntime=" + record.time +
           "\nlength=" + std::to_string(record.length) + "\nsha256=" + record.sha256 + "\n";
}

std::optional<RecoveryRecord> ParseRecoveryRecord(std::string_view text) {
    std::map<std::string_view, std::string_view> fields;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // every line ends with its newline
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const size_t equals = line.find('=');
        // A line without '=' fails, and so does a repeated key, because emplace keeps the first
        // value and reports false. An empty line has no '=' and therefore fails too.
        if (equals == std::string_view::npos ||
            !fields.emplace(line.substr(0, equals), line.substr(equals + 1)).second)
            return std::nullopt;
    }
    // Example: slot, port, time, length and sha256 make the current form at 5 fields, and slot,
    // port, time and bytes make the earlier form at 4.
    const bool current = fields.contains("length") && fields.contains("sha256");
    const bool earlier = fields.contains("bytes") && !fields.contains("sha256");
    if (fields.size() != 5 && !(earlier && fields.size() == 4))
        return std::nullopt;
    if (!fields.contains("slot") || !fields.contains("port") || !fields.contains("time") ||
        !(current || earlier))
        return std::nullopt;

    RecoveryRecord record;
    const auto slot = ParseSlotText(fields["slot"]);
    // The text must equal what SlotText writes for the parsed slot, so a form that parses but
    // would be written back differently is refused.
    if (!slot || SlotText(slot->section, slot->file) != fields["slot"])
        return std::nullopt;
    record.slot = *slot;
    const auto port = ParseDecimalDigits(fields["port"], 4);
    // The earlier form's bytes value is taken as the length and parsed under the same limit.
    const auto length =
        ParseDecimalDigits(current ? fields["length"] : fields["bytes"], kBigSlotLimit);
    if (!port || *port < 1 || !length || !IsUtcTime(fields["time"]))
        return std::nullopt;
    record.port = static_cast<int32_t>(*port);
    record.length = static_cast<int32_t>(*length);
    record.time = std::string(fields["time"]);
    // Only the current form sets sha256, so an earlier record keeps it empty.
    if (current) {
        if (!IsDigest(fields["sha256"]))
            return std::nullopt;
        record.sha256 = std::string(fields["sha256"]);
    }
    return record;
}

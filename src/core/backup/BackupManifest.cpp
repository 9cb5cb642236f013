/*
 * Turns a BackupManifest into the JSON text of a backup's manifest and reads such text back,
 * refusing anything this program would not have written. Parsing goes through Field, which checks
 * that a key is present and has the right type. StringField, IntegerField and SlotField build on
 * Field, ParseEntry applies them to one element of "slots", and ParseManifest checks the whole
 * document while tracking the slots it has already seen. LooksLikeManifest and ManifestFileNames
 * read the same format tag more leniently, for text that may be damaged.
 */
#include "backup/BackupManifest.h"

#include "backup/BackupSlots.h"
#include "common/SlotConstants.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// Written into every manifest and required on reading: ParseManifest refuses any other format tag
// or version.
constexpr const char* kFormat = "adeduze-backup";
constexpr int kVersion = 1;

// Accepts exactly 64 characters of 0-9 and a-f, so a digest written in uppercase hexadecimal is
// refused.
bool IsDigest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Null both when the key is missing and when it holds another JSON type, so callers treat the two
// cases alike.
const Json* Field(const Json& object, const char* name, Json::value_t type) {
    const auto it = object.find(name);
    if (it == object.end())
        return nullptr;
    // Whole numbers may arrive signed or unsigned.
    const bool number = type == Json::value_t::number_integer && it->is_number_integer();
    // nlohmann stores parsed non-negative integers as number_unsigned, so a request for
    // number_integer takes those too; a float such as 12.0 is still refused.
    return number || it->type() == type ? &*it : nullptr;
}

std::optional<std::string> StringField(const Json& object, const char* name) {
    const Json* field = Field(object, name, Json::value_t::string);
    return field ? std::optional(field->get<std::string>()) : std::nullopt;
}

std::optional<int64_t> IntegerField(const Json& object, const char* name) {
    const Json* field = Field(object, name, Json::value_t::number_integer);
    return field ? std::optional(field->get<int64_t>()) : std::nullopt;
}

std::optional<SlotAddress> SlotField(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    // The parsed slot is turned back into text and compared with the original, so a spelling such
    // as "18-09" is refused even if ParseSlotText reads it.
    const auto slot = ParseSlotText(value.get<std::string>());
    // Only the form this program writes (no leading zeros), and only a slot a
    // backup holds: a restore must never write anywhere else.
    if (!slot || SlotText(slot->section, slot->file) != value.get<std::string>())
        return std::nullopt;
    // A well-formed slot outside the list, such as 17-0, is refused here.
    const auto& order = BackupSlotOrder();
    if (std::find(order.begin(), order.end(), *slot) == order.end())
        return std::nullopt;
    return slot;
}

// All seven fields must be present with their types. The file name must be the one BackupFileName
// derives from the slot, the size must lie within 0..kBigSlotLimit, and the digest must be
// lowercase hexadecimal.
std::optional<BackupEntry> ParseEntry(const Json& item) {
    if (!item.is_object())
        return std::nullopt;
    const auto slotField = item.find("slot");
    // A missing "slot" key leaves slot empty, so it fails the check below like any other missing
    // field.
    const auto slot = slotField == item.end() ? std::nullopt : SlotField(*slotField);
    const auto file = StringField(item, "file");
    const auto size = IntegerField(item, "size");
    const auto sha256 = StringField(item, "sha256");
    const auto kind = StringField(item, "kind");
    const auto name = StringField(item, "name");
    const auto fw = StringField(item, "fw");
    if (!slot || !file || !size || !sha256 || !kind || !name || !fw)
        return std::nullopt;
    if (*file != BackupFileName(*slot) || *size < 0 || static_cast<size_t>(*size) > kBigSlotLimit ||
        !IsDigest(*sha256))
        return std::nullopt;
    // The size range check above keeps this narrowing to int32_t in range.
    return BackupEntry{*slot, *file, static_cast<int32_t>(*size), *sha256, *kind, *name, *fw};
}

} // namespace

std::string BackupFileName(SlotAddress slot) {
    return SlotText(slot.section, slot.file) + ".bin";
}

// ordered_json keeps insertion order, so the file lists format, version, created, port, slots and
// absent in that order, with the entries in manifest order.
std::string ManifestText(const BackupManifest& manifest) {
    Json slots = Json::array();
    for (const BackupEntry& e : manifest.entries) {
        slots.push_back({{"slot", SlotText(e.slot.section, e.slot.file)},
                         {"file", e.file},
                         {"size", e.size},
                         {"sha256", e.sha256},
                         {"kind", e.kind},
                         {"name", e.name},
                         {"fw", e.fw}});
    }
    // Absent slots are written as bare slot texts, not objects, which is the form SlotField
    // expects back.
    Json absent = Json::array();
    for (SlotAddress slot : manifest.absent)
        absent.push_back(SlotText(slot.section, slot.file));
    // created and port are written as they stand; on reading, ParseManifest accepts only ports 1
    // to 4.
    const Json json{{"format", kFormat},     {"version", kVersion}, {"created", manifest.created},
                    {"port", manifest.port}, {"slots", slots},      {"absent", absent}};
    // Names come from the phone; a byte that is not UTF-8 must not end the backup.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<BackupManifest> ParseManifest(std::string_view text) {
    // With exceptions off, text that is not JSON gives a discarded value, which is not an object
    // and so returns nullopt.
    const Json json = Json::parse(text, nullptr, false);
    // An empty optional never equals a value, so a missing or mistyped format or version fails as
    // well.
    if (!json.is_object() || StringField(json, "format") != kFormat ||
        IntegerField(json, "version") != kVersion)
        return std::nullopt;
    const auto created = StringField(json, "created");
    const auto port = IntegerField(json, "port");
    const Json* slots = Field(json, "slots", Json::value_t::array);
    const Json* absent = Field(json, "absent", Json::value_t::array);
    if (!created || !port || *port < 1 || *port > 4 || !slots || !absent)
        return std::nullopt;

    BackupManifest manifest{*created, static_cast<int32_t>(*port), {}, {}};
    std::vector<SlotAddress> seen;
    // Both loops share this list, so a slot named twice in "slots", twice in "absent", or once in
    // each makes the whole manifest invalid.
    auto firstTime = [&seen](SlotAddress slot) {
        if (std::find(seen.begin(), seen.end(), slot) != seen.end())
            return false;
        seen.push_back(slot);
        return true;
    };
    // One bad element discards the whole manifest; there is no partial result.
    for (const Json& item : *slots) {
        const auto entry = ParseEntry(item);
        if (!entry || !firstTime(entry->slot))
            return std::nullopt;
        manifest.entries.push_back(*entry);
    }
    for (const Json& item : *absent) {
        const auto slot = SlotField(item);
        if (!slot || !firstTime(*slot))
            return std::nullopt;
        manifest.absent.push_back(*slot);
    }
    return manifest;
}

// Only the format tag is read, so a manifest with a wrong version or broken entries still counts.
bool LooksLikeManifest(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    return json.is_object() && StringField(json, "format") == kFormat;
}

std::optional<std::set<std::string>> ManifestFileNames(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object() || StringField(json, "format") != kFormat)
        return std::nullopt;
    std::set<std::string> names;
    const Json* slots = Field(json, "slots", Json::value_t::array);
    // A manifest with no "slots" array still has this format, so it gets an empty set rather than
    // nullopt.
    if (!slots)
        return names;
    for (const Json& item : *slots) {
        // Elements that are not objects are skipped, and so are file names that match no slot of
        // BackupSlotOrder. A "file" of "18-9.bin" is kept whatever the element's "slot" says.
        const auto file = item.is_object() ? StringField(item, "file") : std::nullopt;
        for (SlotAddress slot : BackupSlotOrder())
            if (file && *file == BackupFileName(slot))
                names.insert(*file);
    }
    return names;
}

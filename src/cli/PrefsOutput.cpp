/*
 * Formats the preference dialog's state for output. It gives the menu mode from byte 4 of the last
 * read record, the library slot from its two edits, and the autorun slot only when its check box
 * is set. PrefsText and PrefsJson share these helpers, so the text and the JSON agree, with JSON
 * null standing where the text says "not read" or "off".
 */
#include "cli/PrefsOutput.h"

#include "modext/PrefRecord.h"

#include <array>
#include <cstdio>
#include <optional>

namespace {

constexpr size_t kMenuModeOffset = 4;

std::optional<uint8_t> MenuMode(const PrefControls& prefs) {
    // Returns nullopt when nothing has been read yet, or when the read returned 4 bytes or fewer.
    if (!prefs.lastRead || prefs.lastRead->size() <= kMenuModeOffset)
        return std::nullopt;
    return (*prefs.lastRead)[kMenuModeOffset];
}

// The texts of the dialog's radio group, for the codes it has an item for.
std::string MenuModeText(std::optional<uint8_t> code) {
    if (!code)
        return "not read";
    // kNames is sized to kMenuModeCodes, so names pair with codes by index and must follow that
    // array's order.
    static constexpr std::array<const char*, kMenuModeCodes.size()> kNames{
        "Only programs", "Progs and data", "Show all"};
    for (size_t i = 0; i < kMenuModeCodes.size(); ++i) {
        if (kMenuModeCodes[i] == *code)
            return kNames[i];
    }
    // A code with no item prints in hexadecimal, so 0x0A gives "unknown (0x0A)", which fits well
    // within 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "unknown (0x%02X)", *code);
    return text;
}

std::string LibrarySlot(const PrefControls& prefs) {
    return prefs.sEdit + "-" + prefs.ssEdit;
}

std::optional<std::string> AutorunSlot(const PrefControls& prefs) {
    if (!prefs.ACheckBox)
        return std::nullopt;
    return prefs.AsEdit + "-" + prefs.AssEdit;
}

} // namespace

std::string PrefsText(const PrefControls& prefs) {
    return "Menu mode: " + MenuModeText(MenuMode(prefs)) + "\nLibrary slot: " + LibrarySlot(prefs) +
           "\nAutorun slot: " + AutorunSlot(prefs).value_or("off") + "\n";
}

nlohmann::ordered_json PrefsJson(const PrefControls& prefs) {
    nlohmann::ordered_json json;
    // The length is 0 both when nothing has been read and when the read returned no bytes.
    json["length"] = prefs.lastRead ? prefs.lastRead->size() : 0;
    const auto mode = MenuMode(prefs);
    json["menuMode"] = mode ? nlohmann::ordered_json(*mode) : nlohmann::ordered_json(nullptr);
    json["library"] = LibrarySlot(prefs);
    const auto autorun = AutorunSlot(prefs);
    json["autorun"] = autorun ? nlohmann::ordered_json(*autorun) : nlohmann::ordered_json(nullptr);
    return json;
}
